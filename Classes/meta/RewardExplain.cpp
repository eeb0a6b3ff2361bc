/*
 * Builds three reward tables through one shared routine. Each factory passes its init method to
 * createWith, and that method hands initTable a pair of layouts, a row count, a first record id
 * and the kind of content. initTable walks the rows by index, derives the row tag, record id and
 * box id from it, and gives box rows a touch listener. From then on touches drive onExplainEvt,
 * which keeps no pointer to the tooltip: the child of root_ tagged TAG_TIPS is the record of one
 * being shown.
 */
#include "meta/RewardExplain.h"

#include <string>

#include "Base/ExplainTips.h"
#include "data/JsonManager.h"
#include "data/MusicTableRecords.h"
#include "data/PlayerTypes.h"
#include "engine/base/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace {

constexpr int kSpeedRows = 6;
constexpr int kErrorRows = 8;
constexpr int kStarRows = 6;
constexpr int kFirstSpeedId = 101;
constexpr int kFirstErrorId = 201;
constexpr int kFirstStarId = 301;

void setText(eng::Node* parent, int tag, const std::string& text) {
    if (auto* label = dynamic_cast<eng::ui::Text*>(parent->getChildByTag(tag))) {
        label->setString(text);
    }
}

// Null stands for an id the table lacks; the caller then skips the row's texts and goes on with
// the next step.
const DataRewardExplain* lineOf(int id) {
    const RecordMap<DataRewardExplain>& lines = JsonManager::getInstance()->getRewardExplain();
    const auto found = lines.find(id);
    if (found == lines.end()) {
        eng::log("RewardExplain: no DekaronReward.json line %d", id);
        return nullptr;
    }
    return found->second;
}

// Takes the init routine as a member pointer, so the three factories differ in nothing but the
// routine they name.
template <class Init>
RewardExplain* createWith(Init init) {
    return eng::createAutoreleased<RewardExplain>(
        [init](RewardExplain& win) { return (win.*init)(); });
}

}  // namespace

RewardExplain* RewardExplain::createExplainSpeed() {
    return createWith(&RewardExplain::initExplainSpeed);
}

RewardExplain* RewardExplain::createExplainError() {
    return createWith(&RewardExplain::initExplainError);
}

RewardExplain* RewardExplain::createExplainStar() {
    return createWith(&RewardExplain::initExplainStar);
}

bool RewardExplain::initExplainSpeed() {
    return initTable("ui_file/Reward_Info_Speed.csb", "ui_file/CReward_Info_Speed.csb", kSpeedRows,
                     kFirstSpeedId, RowContent::Amount);
}

bool RewardExplain::initExplainError() {
    return initTable("ui_file/Reward_Info_Error.csb", "ui_file/CReward_Info_Error.csb", kErrorRows,
                     kFirstErrorId, RowContent::Amount);
}

bool RewardExplain::initExplainStar() {
    return initTable("ui_file/Reward_Info_Star.csb", "ui_file/CReward_Info_Star.csb", kStarRows,
                     kFirstStarId, RowContent::Box);
}

bool RewardExplain::initTable(const char* fineLayout, const char* classicLayout, int rows,
                              int firstId, RowContent content) {
    if (!BaseWin::init()) {
        return false;
    }
    const char* layout = style_ == STYLE_CLASSIC ? classicLayout : fineLayout;
    eng::Node* root = addCentredLayout(layout);
    if (root == nullptr) {
        return false;
    }
    // Checked before any text or row is filled, so a layout without the button fails the build
    // early instead of yielding a window that lacks it.
    if (root->getChildByTag(TAG_CLOSE_BUTTON) == nullptr) {
        eng::log("RewardExplain: layout %s has no close button %d", layout, TAG_CLOSE_BUTTON);
        return false;
    }
    setText(root, TAG_TITLE, JsonManager::getInstance()->getTextString(kTitleText));

    for (int index = 0; index < rows; ++index) {
        const int tag = TAG_FIRST_ROW + index;
        eng::Node* row = root->getChildByTag(tag);
        if (row == nullptr) {
            eng::log("RewardExplain: layout %s has no row %d", layout, tag);
            continue;
        }
        // Tag and id advance together: in the eight-row table index 7 is the row tagged 108 and
        // reads id 208.
        if (const DataRewardExplain* line = lineOf(firstId + index)) {
            setText(row, TAG_RANK, line->Rank);
            if (content == RowContent::Amount) {
                setText(row, TAG_REWARD, std::to_string(line->Reward));
            }
        }
        // Kept outside the lookup above, so a row whose ranking line is missing still gets its
        // box. Box ids run downwards: index 0 gives 106 and index 5 gives 101.
        if (content == RowContent::Box) {
            showBox(row, kBestBox - index);
        }
    }
    createClose();
    createBeginAni();
    addOutsideTapClose();
    return true;
}

void RewardExplain::showBox(eng::Node* row, int boxId) {
    auto* button = dynamic_cast<eng::ui::Button*>(row->getChildByTag(TAG_BOX));
    if (button == nullptr) {
        eng::log("RewardExplain: row %d has no box button %d", row->getTag(), TAG_BOX);
        return;
    }
    // A missing record costs the button its picture but not its listener, so a press still asks
    // for the tooltip of that id.
    if (const DataRewardBox* box = JsonManager::getInstance()->getBoxWithID(boxId)) {
        button->loadTextureNormal(box->Icon);
    } else {
        eng::log("RewardExplain: no Box.json row %d", boxId);
    }
    button->addTouchEventListener(
        [this, boxId](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            onExplainEvt(sender, type, boxId);
        });
}

void RewardExplain::onExplainEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type,
                                 int boxId) {
    using Type = eng::ui::Widget::TouchEventType;
    switch (type) {
        case Type::Began: {
            if (root_->getChildByTag(TAG_TIPS) != nullptr) {
                return;
            }
            ExplainTips* tips = ExplainTips::createBoxTips(boxId);
            if (tips == nullptr) {
                eng::log("RewardExplain: box %d has no tooltip", boxId);
                return;
            }
            auto* button = static_cast<eng::ui::Widget*>(sender);
            const eng::Vec2 finger = root_->convertToNodeSpace(button->getTouchBeganPosition());
            const eng::Size size = tips->getContentSize();
            // Puts the nearest corner 20 left of and 30 above the finger. A 200x100 tooltip with
            // the finger at (300, 400) is centred at (180, 480), so it spans x 80 to 280 and y 430
            // to 530.
            tips->setPosition(eng::Vec2(finger.x - size.width / 2 - kTipsLeft,
                                        finger.y + size.height / 2 + kTipsUp));
            tips->setTag(TAG_TIPS);
            root_->addChild(tips);
            return;
        }
        // Cancelled shares this branch because a touch that is cancelled sends no Ended, and the
        // tooltip would otherwise stay up and block the next one.
        case Type::Ended:
        case Type::Cancelled:
            if (eng::Node* tips = root_->getChildByTag(TAG_TIPS)) {
                tips->removeFromParentAndCleanup(true);
            }
            return;
        case Type::Moved:
            return;
    }
}
