/*
 * Builds a window of portrait buttons from a layout picked by style, and lets the player preview
 * portraits before settling on one. The init step loads the layout, wires Cancel and OK, and has
 * buildGrid fill the list with a fixed grid of cells. A tap on a cell passes its id to
 * onPortraitEvt, which previews it on the parent card and keeps it in chosenImageId_. The window
 * writes the id held by DekaronDataManager only on OK, so Cancel can read that id back to undo the
 * preview. The touch handlers act on the Ended event alone.
 */
#include "meta/UserHeadLayer.h"

#include <string>

#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "data/PlayerTypes.h"
#include "engine/base/log.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/scale9_sprite.h"
#include "meta/PlayerLayer.h"

namespace {

const char* const kFineLayout = "ui_file/UserHeadLayer.csb";
const char* const kClassicLayout = "ui_file/CUserHeadLayer.csb";
const char* const kFinePortraits = "Icon/";
const char* const kFineFrames = "image/";
// Classic portraits and frames share this folder while the fine style splits them over two, so
// buildGrid picks the two prefixes separately.
const char* const kClassicFolder = "style_classic_res/";
const char* const kFrame = "Sp_QL_touxiang02.png";
const char* const kEnglishCancel = "ui/Bt_QL_cancel.png";
const char* const kEnglishOk = "ui/Bt_QL_ok.png";

}  // namespace

UserHeadLayer* UserHeadLayer::create() {
    return eng::createAutoreleased<UserHeadLayer>([](UserHeadLayer& win) { return win.init(); });
}

bool UserHeadLayer::init() {
    if (!BaseWin::init()) {
        return false;
    }
    // The card around the window stays bright and takes the touches.
    overlay_->removeFromParent();
    // Removal from the parent can free the node, so the member is cleared rather than left
    // pointing at it.
    overlay_ = nullptr;
    const bool classic = style_ == STYLE_CLASSIC;
    const char* layout = classic ? kClassicLayout : kFineLayout;
    eng::Node* root = addCentredLayout(layout);
    if (root == nullptr) {
        return false;
    }
    // The cast gives null both for a missing child and for one of another type, so the check below
    // covers both.
    auto* list = dynamic_cast<eng::ui::ListView*>(root->getChildByTag(TAG_LIST));
    if (list == nullptr) {
        eng::log("UserHeadLayer: layout %s has no list %d", layout, TAG_LIST);
        return false;
    }
    // Starting from the stored id means that OK without any tap on a portrait stores the same id
    // again.
    chosenImageId_ = DekaronDataManager::getInstance()->getHeadImageID();
    const bool english = !DataManager::getInstance()->isChinese();
    struct Choice {
        int tag;
        const char* caption;
        const char* image;
        void (UserHeadLayer::*listener)(eng::Ref*, eng::ui::Widget::TouchEventType);
    };
    const Choice choices[] = {{TAG_CANCEL, "Cancel", kEnglishCancel, &UserHeadLayer::onCancelEvt},
                              {TAG_OK, "Ok", kEnglishOk, &UserHeadLayer::onOkEvt}};
    // A missing button is logged and skipped instead of failing init, so the window can still open
    // with only one of the two.
    for (const Choice& choice : choices) {
        auto* button = dynamic_cast<eng::ui::Button*>(root->getChildByTag(choice.tag));
        if (button == nullptr) {
            eng::log("UserHeadLayer: layout %s has no button %d", layout, choice.tag);
            continue;
        }
        // English text reaches the buttons in two ways: classic buttons get a title, fine ones get
        // another picture. In Chinese the buttons stay as the layout has them.
        if (english && classic) {
            button->setTitleText(choice.caption);
        } else if (english) {
            button->loadTextureNormal(choice.image);
        }
        // Copied into a local so that the lambda holds the member pointer by value; the choices
        // array is gone once init returns, long before a tap.
        const auto listener = choice.listener;
        button->addTouchEventListener(
            [this, listener](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                (this->*listener)(sender, type);
            });
    }
    buildGrid(list);
    list->setBounceEnabled(true);
    createBeginAni();
    return true;
}

// Takes a plain Node and casts it without a check, so the caller must pass a ListView; init has
// already proved the type with its dynamic_cast.
void UserHeadLayer::buildGrid(eng::Node* listNode) {
    auto* list = static_cast<eng::ui::ListView*>(listNode);
    const bool classic = style_ == STYLE_CLASSIC;
    const std::string frame = std::string(classic ? kClassicFolder : kFineFrames) + kFrame;
    const std::string portraits = classic ? kClassicFolder : kFinePortraits;
    // Each row takes an equal share of the list's height, so the kRows rows together are as high
    // as the list.
    const eng::Size rowSize(list->getContentSize().width, list->getContentSize().height / kRows);
    for (int row = 0; row < kRows; ++row) {
        eng::ui::Layout* line = eng::ui::Layout::create();
        line->setContentSize(rowSize);
        line->setPosition(eng::Vec2(rowSize.width / 2, rowSize.height / 2));
        for (int i = 0; i < kCellsPerRow; ++i) {
            // Ids run on from row to row: the last cell of the second row is 101 + 1 * 3 + 2 =
            // 106, so the grid covers 101 to 106.
            const int imageId = kFirstPortrait + row * kCellsPerRow + i;
            eng::ui::Button* cell = eng::ui::Button::create(frame);
            // Centres the cells in thirds of the row: a width of 600 puts them at x = 100, 300 and
            // 500. The 6 and 3 assume three cells per row and must change along with kCellsPerRow.
            cell->setPosition(eng::Vec2(rowSize.width / 6 + i * rowSize.width / 3,
                                        rowSize.height / 2));
            line->addChild(cell);
            const std::string& icon = JsonManager::getInstance()->getUserHeadImageWithID(imageId);
            if (icon.empty()) {
                cell->setTouchEnabled(false);
                continue;
            }
            cell->setTouchEnabled(true);
            // The portrait becomes a child of the button's normal renderer, so its position is
            // relative to the frame picture and half of that picture's size centres it.
            eng::Node* image = cell->getRendererNormal();
            eng::Sprite* portrait = eng::Sprite::create(portraits + icon);
            if (portrait != nullptr) {
                portrait->setScale(kPortraitScale);
                portrait->setPosition(eng::Vec2(image->getContentSize().width / 2,
                                                image->getContentSize().height / 2));
                image->addChild(portrait);
            }
            // The id is captured by value, so each cell keeps its own after the loop has moved on.
            cell->addTouchEventListener(
                [this, imageId](eng::Ref*, eng::ui::Widget::TouchEventType type) {
                    onPortraitEvt(imageId, type);
                });
        }
        list->pushBackCustomItem(line);
    }
}

// Changes only what the card shows and leaves chosenImageId_ and the stored id alone. With no
// parent, or a parent of another type, the cast is null and nothing happens.
void UserHeadLayer::showOnCard(int imageId) {
    if (auto* card = dynamic_cast<PlayerLayer*>(getParent())) {
        card->updateUserHead(imageId);
    }
}

void UserHeadLayer::onCancelEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    MusicManager::getInstance()->playButton();
    // Portrait taps never write the stored id, so it is still the one from before the preview.
    showOnCard(DekaronDataManager::getInstance()->getHeadImageID());
    createCloseAni();
}

void UserHeadLayer::onOkEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    MusicManager::getInstance()->playButton();
    // The card needs no update here, because the last portrait tap has already shown this id on
    // it.
    DekaronDataManager::getInstance()->setHeadImageID(chosenImageId_);
    createCloseAni();
}

void UserHeadLayer::onPortraitEvt(int imageId, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    showOnCard(imageId);
    chosenImageId_ = imageId;
}
