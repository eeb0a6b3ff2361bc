/*
 * Runs the selection screen: it loads a layout for the current style, wires its tabs and menu, and
 * swaps the content node when a tab is chosen. Wbody() resolves the layout's nodes first and calls
 * selectLayer() last, because that call uses the content parent and highlight found before it. Tab
 * touches go through onSelectEvt() to the same selectLayer(), which replaces content_ by way of
 * buildContent() and stores the tab in SceneManager, where the next screen reads it. Missing
 * layout nodes are tolerated by null checks or by falling back to root_.
 */
#include "select/SelectScene.h"

#include <utility>

#include "Base/CircleTips.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "data/PlayerTypes.h"
#include "engine/base/log.h"
#include "engine/ui/armature/armature.h"
#include "engine/ui/armature/armature_data_manager.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout/layout_reader.h"
#include "engine/ui/layout/layout_reader_lookup.h"
#include "engine/ui/text.h"
#include "select/DekronLayer.h"
#include "select/SongListPages.h"

namespace {

// Measured from the button's lower left corner, since the badge is its child: a button of 200 by
// 60 gets the badge at (160, 48).
constexpr float kBadgeOnButton = 0.8f;     // of the marked button's size
constexpr float kBadgeBesideMore = 0.3f;   // of the more button's size, from its position

// The tab highlight's movements.
const char* const kHighlightOff = "bianan";
const char* const kHighlightOn = "bianliang";

struct MenuText {
    int tag;
    int textId;
};
constexpr MenuText kMenuTexts[] = {
    {SelectScene::TAG_HOME_TEXT, 109},
    {SelectScene::TAG_INSTRUMENT_TEXT, 160},
    {SelectScene::TAG_ACHIEVEMENT_TEXT, 111},
    {SelectScene::TAG_SETTINGS_TEXT, 174},
};

// The armature files the layout of `style` registers.
std::pair<const char*, const char*> armatureFiles(int style) {
    if (style == STYLE_CLASSIC) {
        return {"style_classic_ui/jiemiananniu.ExportJson",
                "style_classic_ui/anniuqiehuan.ExportJson"};
    }
    return {"Animation/jiemiananniu.ExportJson", "Animation/anniuqiehuan.ExportJson"};
}

}  // namespace

SelectScene* SelectScene::create() {
    return eng::createAutoreleased<SelectScene>([](SelectScene& screen) { return screen.init(); });
}

SelectScene::~SelectScene() {
    // style_ must still hold the value the layout was loaded with, or the other style's files
    // would be unregistered and these left behind.
    const auto files = armatureFiles(style_);
    eng::ui::ArmatureDataManager::instance().removeArmatureFileInfo(files.first);
    eng::ui::ArmatureDataManager::instance().removeArmatureFileInfo(files.second);
}

bool SelectScene::init() {
    if (!BaseScene::init()) {
        return false;
    }
    // Stored before Wbody(), which picks the layout file by it.
    style_ = DataManager::getInstance()->getStyle();
    Wbody();

    // Lets every touch through; one ending outside the more panel closes the menu.
    eng::ui::Layout* catcher = eng::ui::Layout::create();
    catcher->setContentSize(winSize_);
    catcher->setTouchEnabled(true);
    // The catcher is added after the layout and covers the window, so swallowing touches would
    // keep them from the tabs and buttons beneath.
    catcher->setSwallowTouches(false);
    catcher->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
        onMoreOut(sender, type);
    });
    addChild(catcher);
    return true;
}

// Searches the direct children of root_ only. The result may be null, and callers have to allow
// for that.
eng::Node* SelectScene::layoutChild(int tag) const {
    eng::Node* child = root_->getChildByTag(tag);
    if (child == nullptr) {
        eng::log("SelectScene: the layout has no child %d", tag);
    }
    return child;
}

// Null both for a missing child and for one that is not a widget; only the missing one is logged.
eng::ui::Widget* SelectScene::layoutWidget(int tag) const {
    return dynamic_cast<eng::ui::Widget*>(layoutChild(tag));
}

void SelectScene::Wbody() {
    const char* file = style_ == STYLE_CLASSIC ? kClassicLayoutFile : kLayoutFile;
    root_ = eng::ui::LayoutReader::createNode(file);
    if (root_ == nullptr) {
        // The reader logged why; the screen still works, without widgets.
        root_ = eng::Node::create();
    }
    addChild(root_);

    // Without the containers the content and the badges go on the root.
    contentParent_ = layoutChild(TAG_CONTENT);
    if (contentParent_ == nullptr) {
        contentParent_ = root_;
    }
    childParent_ = layoutChild(TAG_POPUP_PARENT);
    if (childParent_ == nullptr) {
        childParent_ = root_;
    }
    morePanel_ = layoutChild(TAG_MORE_PANEL);
    moreArmature_ = dynamic_cast<eng::ui::Armature*>(layoutChild(TAG_MORE_ARMATURE));

    const std::pair<int, eLayer> tabs[] = {
        {TAG_COMMON_TAB, LAYER_COMMON}, {TAG_RARE_TAB, LAYER_RARE}, {TAG_CHALLENGE_TAB, LAYER_DEKARON}};
    // The tab is captured as tab = tab because a structured binding cannot be captured by its
    // plain name before C++20. The copy also keeps each listener's own value after the loop.
    for (const auto& [tag, tab] : tabs) {
        if (eng::ui::Widget* button = layoutWidget(tag)) {
            button->addTouchEventListener(
                [this, tab = tab](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                    onSelectEvt(sender, type, tab);
                });
        }
    }
    if (DekaronDataManager::getInstance()->isCanGetDekaronReward()) {
        addBadge(layoutChild(TAG_CHALLENGE_TAB));
    }

    // Resolved before the dots are checked, because addMoreButtonBadge() takes its position from
    // this button and does nothing without it.
    moreButton_ = layoutWidget(TAG_MORE_BUTTON);
    if (moreButton_ != nullptr) {
        moreButton_->addTouchEventListener(
            [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { onMoreEvt(sender, type); });
    }

    DataManager* data = DataManager::getInstance();
    achievementDot_ = data->isFinishAchievement();
    instrumentDot_ = data->isUpdateInstrumentVersion(kInstrumentVersion);
    settingsDot_ = data->isUpdateSetVersion(kSettingsVersion);
    // The three conditions share one badge by the more button; the separate flags keep which of
    // them applies.
    if (achievementDot_ || instrumentDot_ || settingsDot_) {
        addMoreButtonBadge();
    }

    for (const MenuText& text : kMenuTexts) {
        if (auto* label = dynamic_cast<eng::ui::Text*>(eng::ui::findChildByTag(root_, text.tag))) {
            label->setString(JsonManager::getInstance()->getTextString(text.textId));
        }
    }

    initHp();
    initPlayer();
    initJewel();
    initHonor();
    initMore();
    highlight_ = dynamic_cast<eng::ui::Armature*>(layoutChild(TAG_HIGHLIGHT));
    // Opens the tab stored by the previous selectLayer() call, so a rebuilt screen returns to
    // where the player was.
    selectLayer(SceneManager::getInstance()->getSelectSceneType());
}

void SelectScene::addBadge(eng::Node* button) {
    if (button == nullptr) {
        return;
    }
    if (CircleTips* badge = CircleTips::create(0)) {
        const eng::Size size = button->getContentSize();
        badge->setPosition(eng::Vec2(size.width * kBadgeOnButton, size.height * kBadgeOnButton));
        // onGetDekaronRewardListener() finds the badge by this tag when it has to be removed.
        badge->setTag(TAG_BADGE);
        button->addChild(badge);
    }
}

void SelectScene::addMoreButtonBadge() {
    if (moreButton_ == nullptr) {
        return;
    }
    if (CircleTips* badge = CircleTips::create(0)) {
        const eng::Size size = moreButton_->getContentSize();
        // The badge is a sibling-style marker and not a child of the button, so the button's
        // position is added: at (600, 40) with size 100 by 80 it lands at (630, 64). This presumes
        // that childParent_ and the button's parent share an origin.
        badge->setPosition(moreButton_->getPosition() +
                           eng::Vec2(size.width * kBadgeBesideMore, size.height * kBadgeBesideMore));
        badge->setTag(TAG_BADGE);
        childParent_->addChild(badge);
    }
}

void SelectScene::onSelectEvt(eng::Ref*, eng::ui::Widget::TouchEventType type, eLayer tab) {
    if (type != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    MusicManager::getInstance()->playButton();
    selectLayer(tab);
}

// Returns a node without a parent, or null for a value outside the three tabs or when creation
// fails. Every tab case resets showWinType_, so a pending window is used at most once and does not
// pop up on a later visit to the challenge tab.
eng::Node* SelectScene::buildContent(eLayer tab) {
    const bool classic = style_ == STYLE_CLASSIC;
    switch (tab) {
        case LAYER_COMMON:
            showWinType_ = 0;
            // The two classes are unrelated types to the conditional operator, so one side is cast
            // to the common base.
            return classic ? static_cast<eng::Node*>(CMusicCommon::create()) : MusicCommon::create();
        case LAYER_RARE:
            showWinType_ = 0;
            return classic ? static_cast<eng::Node*>(CMusicRare::create()) : MusicRare::create();
        case LAYER_DEKARON: {
            DekronLayer* challenges = DekronLayer::create();
            if (challenges != nullptr) {
                // Attached before a pending window is shown, so a reward taken there can already
                // clear the badge on the tab.
                challenges->addGetRewardListener([this] { onGetDekaronRewardListener(); });
                challenges->showWinWithType(showWinType_);
            }
            showWinType_ = 0;
            return challenges;
        }
    }
    return nullptr;
}

void SelectScene::selectLayer(eLayer tab) {
    // A stored value of 0 names no tab and opens the common one.
    if (tab == 0) {
        tab = LAYER_COMMON;
    }
    if (tab == tab_) {
        // A pending window still reaches the challenge tab shown (the way back from a result).
        if (auto* challenges = dynamic_cast<DekronLayer*>(content_); challenges && showWinType_) {
            challenges->showWinWithType(showWinType_);
            showWinType_ = 0;
        }
        return;
    }
    tab_ = tab;
    // Two highlights take turns. On the first call otherHighlight_ is null, so highlight_ just
    // moves and lights up. On the second call they swap: the idle one moves to the new tab and
    // lights up, while the former one stays at the old tab and plays its fade. If the layout has
    // no second highlight, the single one moves every time.
    if (otherHighlight_ != nullptr) {
        std::swap(highlight_, otherHighlight_);
    }
    // The range check guards the index: tabX_ starts at LAYER_COMMON, so that tab reads entry 0.
    if (highlight_ != nullptr && tab >= LAYER_COMMON && tab <= LAYER_DEKARON) {
        highlight_->setPositionX(tabX_[tab - LAYER_COMMON]);
    }
    // The old content goes before the new is built, and the pointer is cleared so that a failed
    // build does not leave it dangling.
    if (content_ != nullptr) {
        content_->removeFromParentAndCleanup(true);
        content_ = nullptr;
    }
    content_ = buildContent(tab);
    if (content_ != nullptr) {
        inMoreWidget();
        contentParent_->addChild(content_);
    }
    if (otherHighlight_ != nullptr) {
        otherHighlight_->getAnimation()->play(kHighlightOff);
    } else {
        // Looked up only after the first selection, which keeps the swap above from happening
        // while no tab has been left yet.
        otherHighlight_ = dynamic_cast<eng::ui::Armature*>(layoutChild(TAG_OTHER_HIGHLIGHT));
    }
    if (highlight_ != nullptr) {
        highlight_->getAnimation()->play(kHighlightOn);
    }
    SceneManager::getInstance()->setSelectSceneType(tab);
}

void SelectScene::onGetDekaronRewardListener() {
    // Another reward is still waiting, so the badge stays until the last one is taken.
    if (DekaronDataManager::getInstance()->isCanGetDekaronReward()) {
        return;
    }
    if (eng::Node* tabButton = root_->getChildByTag(TAG_CHALLENGE_TAB)) {
        // The badge exists only if a reward was waiting when the screen was built, and an earlier
        // call may have removed it, so finding none is normal.
        if (eng::Node* badge = tabButton->getChildByTag(TAG_BADGE)) {
            badge->removeFromParent();
        }
    }
}
