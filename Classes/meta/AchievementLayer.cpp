// The achievements screen's frame: both bodies with their counters and back
// control, filling the list, claims and the way back.
#include "meta/AchievementLayer.h"

#include <vector>

#include "Base/CListView.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/sprite.h"
#include "engine/scene/transition.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"

namespace {

// Fine body.
const char* const kBackdropImage = "ui/Sp_QLBg_XuanZeBg.png";
const char* const kTopBarImage = "image/Sp_QL_ShangDi02.png";
const char* const kCounterImage = "ui/Bt_QL_ShangDi.png";
const char* const kGemImage = "image/Sp_QL_HuoBi01.png";
const char* const kGoldImage = "image/Sp_QL_HuoBi02.png";
const char* const kBottomBarImage = "image/Sp_QL_XiaDi01.png";
const char* const kBackImage = "image/Bt_QL_Back.png";
constexpr float kGemCounterInset = 250;  // counter centres from the right edge
constexpr float kGoldCounterInset = 96;
constexpr float kCounterDrop = 50;  // counter centres below the top edge
constexpr float kGemIconScale = 0.7f;
constexpr float kGoldIconScale = 0.8f;
constexpr float kCounterIconX = 30;
constexpr float kCounterTextX = 92;
constexpr float kCounterFontSize = 24;
constexpr float kFineListHeight = 920;
// List height and bottom are fixed and do not follow the window: the list ends at 115 + 920 =
// 1035, which leaves 101 above it in a window 1136 high.
constexpr float kFineListBottom = 115;
constexpr float kFineItemMargin = 5;

// Classic body.
const char* const kClassicBackImage = "style_classic_res/Bt_QL_zt_f03.png";
const char* const kClassicGemImage = "style_classic_res/Sp_QL_HuoBi01.png";
const char* const kClassicGoldImage = "style_classic_res/Sp_QL_HuoBi02.png";
const char* const kClassicBuyImage = "style_classic_ui/Bt_QL_gm.png";
constexpr float kClassicBarHeight = 100;
constexpr float kClassicCounterWidth = 170;
constexpr float kClassicGemCounterInset = 180;
constexpr float kClassicIconX = 36;
constexpr float kClassicTextX = 103;
constexpr float kClassicBuyX = 151;
constexpr float kClassicFontSize = 26;

// The scroll indicator of both bodies.
constexpr float kIndicatorWidth = 11;
const eng::Color4B kIndicatorTrack(219, 196, 255, 77);
const eng::Color4B kIndicatorBar(0, 0, 0, 77);

// Filled by bindCounters; BaseScene keeps them up to date.
eng::ui::Text* addPurseText(eng::Node* parent, float fontSize, eng::Vec2 at) {
    // Created empty because bindCounters fills it later. The parent owns the text; the returned
    // pointer is only for updating it, and is null when creation failed.
    eng::ui::Text* text = eng::ui::Text::create("", "Arial", fontSize);
    if (text != nullptr) {
        text->setPosition(at);
        parent->addChild(text);
    }
    return text;
}

// Decoration only: a picture that cannot be loaded is left out and the rest of the screen is still
// built.
void addSprite(eng::Node* parent, const char* path, eng::Vec2 at, float scale = 1) {
    if (eng::Sprite* sprite = eng::Sprite::create(path)) {
        sprite->setScale(scale);
        sprite->setPosition(at);
        parent->addChild(sprite);
    }
}

}  // namespace

AchievementLayer* AchievementLayer::create() {
    return eng::createAutoreleased<AchievementLayer>(
        [](AchievementLayer& layer) { return layer.init(); });
}

bool AchievementLayer::init() {
    // The base goes first, because both bodies place everything by winSize_ and hand their texts
    // to the counters that the base updates.
    if (!BaseScene::init()) {
        return false;
    }
    // The style is read once and decides which body is built; a change made later does not rebuild
    // a screen that is already open.
    style_ = DataManager::getInstance()->getStyle();
    if (style_ == STYLE_CLASSIC) {
        CWbody();
    } else {
        Wbody();
    }
    return true;
}

// Both pointers are stored before updateData runs, so the empty texts get their first values at
// once and not at the next change of the purse.
void AchievementLayer::bindCounters(eng::ui::Text* gems, eng::ui::Text* gold) {
    gemsText_ = gems;
    goldText_ = gold;
    updateData();
}

// Builds the body for every style but the classic one. Children are added from back to front:
// backdrop, top bar, counters, list, then the bottom bar with its picture. The list has to exist
// before addRows, which pushes straight into it.
void AchievementLayer::Wbody() {
    const float w = winSize_.width;
    const float h = winSize_.height;
    if (eng::Sprite* backdrop = eng::Sprite::create(kBackdropImage)) {
        const eng::Size picture = backdrop->getContentSize();
        // Each axis gets its own factor, so the picture covers the window exactly but may be
        // stretched: 320 wide in a window of 640 is scaled by 2, whatever the height needs.
        backdrop->setScaleX(w / picture.width);
        backdrop->setScaleY(h / picture.height);
        backdrop->setPosition(w / 2, h / 2);
        addChild(backdrop);
    }
    if (eng::Sprite* topBar = eng::Sprite::create(kTopBarImage)) {
        // A sprite is placed by its centre, so half its height below the window's top puts the bar
        // flush with the edge.
        topBar->setPosition(w / 2, h - topBar->getContentSize().height / 2);
        addChild(topBar);
    }

    // Index 0 is gems and index 1 gold, in step with the counters table; swapping entries in one
    // place only would show each amount beside the other's icon.
    eng::ui::Text* counterTexts[2] = {nullptr, nullptr};
    struct Counter {
        float inset;
        const char* icon;
        float iconScale;
        void (BaseScene::*handler)(eng::Ref*, eng::ui::Widget::TouchEventType);
    };
    const Counter counters[2] = {
        {kGemCounterInset, kGemImage, kGemIconScale, &BaseScene::onHonorEvt},
        {kGoldCounterInset, kGoldImage, kGoldIconScale, &BaseScene::onJewelEvt},
    };
    for (int i = 0; i < 2; ++i) {
        const Counter& c = counters[i];
        eng::ui::ImageView* panel = eng::ui::ImageView::create(kCounterImage);
        panel->setTouchEnabled(true);
        panel->setPosition(eng::Vec2(w - c.inset, h - kCounterDrop));
        // Taken by value, since c refers to an array that is gone when the listener runs.
        auto handler = c.handler;
        panel->addTouchEventListener(
            [this, handler](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                (this->*handler)(sender, type);
            });
        addChild(panel);
        // The icon and the text are children of the panel, so their positions count from the
        // panel's lower left corner and not from the window's.
        const float middle = panel->getContentSize().height / 2;
        addSprite(panel, c.icon, eng::Vec2(kCounterIconX, middle), c.iconScale);
        counterTexts[i] = addPurseText(panel, kCounterFontSize, eng::Vec2(kCounterTextX, middle));
    }
    bindCounters(counterTexts[0], counterTexts[1]);

    list_ = CListView::create();
    list_->setTag(TAG_LIST);
    // Anchored at its lower right corner and placed at x = w; being w wide, the list still spans
    // the window from edge to edge.
    list_->setAnchorPoint(eng::Vec2(1, 0));
    list_->setContentSize(eng::Size(w, kFineListHeight));
    list_->setPosition(eng::Vec2(w, kFineListBottom));
    list_->setBounceEnabled(true);
    addChild(list_);

    // The whole bottom bar is the back control.
    eng::ui::ImageView* bottomBar = eng::ui::ImageView::create(kBottomBarImage);
    bottomBar->setTag(TAG_BACK_BUTTON);
    bottomBar->setPosition(eng::Vec2(w / 2, bottomBar->getContentSize().height / 2));
    bottomBar->setTouchEnabled(true);
    bottomBar->addTouchEventListener(
        [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            onBackEvt(sender, type);
        });
    addChild(bottomBar);
    // This picture has no listener of its own. It is added to the screen after the bar, at the
    // bar's centre, so it is drawn on top while the bar handles the touch.
    addSprite(this, kBackImage, bottomBar->getPosition());

    // The rows go in before initProgress sets up the scroll indicator, the same order as in the
    // classic body.
    addRows();
    list_->setItemsMargin(kFineItemMargin);
    list_->initProgress(eng::Size(kIndicatorWidth, list_->getContentSize().height), kIndicatorTrack,
                        kIndicatorBar);
}

// Builds the classic body: a black ground, a strip 100 high along the top with the back button and
// both counters, and a list that fills everything below. Unlike the other body, its list grows
// with the window.
void AchievementLayer::CWbody() {
    const float w = winSize_.width;
    const float h = winSize_.height;
    // The z-order of -1 keeps the black ground behind everything that is added at the default
    // order.
    addChild(eng::LayerColor::create(eng::Color4B(0, 0, 0, 255), w, h), -1);

    eng::ui::Button* back = eng::ui::Button::create(kClassicBackImage);
    back->setTag(TAG_BACK_BUTTON);
    back->setTouchEnabled(true);
    // Anchored at the middle of its left edge, the button touches the window's left side and is
    // centred in the top strip whatever the size of its picture.
    back->setAnchorPoint(eng::Vec2(0, 0.5f));
    back->setPosition(eng::Vec2(0, h - kClassicBarHeight / 2));
    back->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
        onBackEvt(sender, type);
    });
    addChild(back);

    eng::ui::Text* counterTexts[2] = {nullptr, nullptr};
    struct Counter {
        float inset;
        const char* icon;
        void (BaseScene::*handler)(eng::Ref*, eng::ui::Widget::TouchEventType);
    };
    // The insets are measured to a panel's right edge. Each panel is 170 wide, so gold covers w -
    // 170 to w and gems w - 350 to w - 180, which leaves a gap of 10 between them.
    const Counter counters[2] = {
        {kClassicGemCounterInset, kClassicGemImage, &BaseScene::onHonorEvt},
        {0, kClassicGoldImage, &BaseScene::onJewelEvt},
    };
    const float middle = kClassicBarHeight / 2;
    for (int i = 0; i < 2; ++i) {
        const Counter& c = counters[i];
        eng::ui::Layout* panel = eng::ui::Layout::create();
        panel->setContentSize(eng::Size(kClassicCounterWidth, kClassicBarHeight));
        panel->setTouchEnabled(true);
        panel->setAnchorPoint(eng::Vec2(1, 0.5f));
        panel->setPosition(eng::Vec2(w - c.inset, h - kClassicBarHeight / 2));
        // Copied for the same reason as in Wbody: the table is local and the listener stays with
        // the panel.
        auto handler = c.handler;
        panel->addTouchEventListener(
            [this, handler](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                (this->*handler)(sender, type);
            });
        addChild(panel);
        addSprite(panel, c.icon, eng::Vec2(kClassicIconX, middle));
        counterTexts[i] = addPurseText(panel, kClassicFontSize, eng::Vec2(kClassicTextX, middle));
        // The buy picture is plain decoration inside the panel; a touch on it is handled by the
        // panel's listener, like one anywhere else on the counter.
        addSprite(panel, kClassicBuyImage, eng::Vec2(kClassicBuyX, middle));
    }
    bindCounters(counterTexts[0], counterTexts[1]);

    list_ = CListView::create();
    list_->setTag(TAG_LIST);
    list_->setAnchorPoint(eng::Vec2(0, 0));
    // In a window 1136 high the list is 1036 high and ends exactly where the top strip begins.
    list_->setContentSize(eng::Size(w, h - kClassicBarHeight));
    list_->setPosition(eng::Vec2(0, 0));
    list_->setBounceEnabled(true);
    list_->setItemsMargin(0);
    addChild(list_);

    addRows();
    list_->initProgress(eng::Size(kIndicatorWidth, list_->getContentSize().height), kIndicatorTrack,
                        kIndicatorBar);
}

// Fills the list in the order DataManager sorts the achievements and stops after kMaxRows entries,
// even if more are listed.
void AchievementLayer::addRows() {
    // A copy: claims change DataManager's list while the rows are built.
    const std::vector<AchievementSortData> entries =
        DataManager::getInstance()->getAchievementSortData();
    for (size_t i = 0; i < entries.size() && i < static_cast<size_t>(kMaxRows); ++i) {
        // The null second argument asks for a fresh row, whereas a claim passes the row it was
        // made on. An entry for which no row comes back is skipped and takes no place in the list.
        if (eng::ui::Widget* row = buildRow(entries[i], nullptr)) {
            list_->pushBackCustomItem(row);
        }
    }
}

// Handles a claim on one row. The row is removed when its achievement is finished and otherwise
// gets the content of the entry at the current sort position; the reward is paid in both cases.
// Data is read from DataManager again here, because the entries used to build the rows may be
// outdated by now.
void AchievementLayer::onGetRewardEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type,
                                      int achievementId, eng::ui::Widget* row) {
    // A release while the list refuses touches is dropped completely: no sound, no change to the
    // row and no reward.
    if (type != eng::ui::Widget::TouchEventType::Ended || !list_->canTouch()) {
        return;
    }
    MusicManager::getInstance()->playButton();
    DataManager* data = DataManager::getInstance();
    // Looked up by the widget at the time of the tap, because earlier removals shift the rows and
    // an index stored when the row was built could point at another one.
    const int index = static_cast<int>(list_->getIndex(row));
    // Asked before the sort position and the reward index are read. Keep this order, since all
    // three depend on DataManager's state and a claim changes it.
    if (data->isFinishAchievement(achievementId)) {
        list_->actRemoveItemByIndex(index);
    } else {
        const std::vector<AchievementSortData> entries = data->getAchievementSortData();
        const int position = data->getCurAchievementSort();
        // A position outside the list, or a row that cannot be built, leaves the old content in
        // place; the payment below does not depend on it.
        if (position >= 0 && position < static_cast<int>(entries.size())) {
            if (eng::ui::Widget* content = buildRow(entries[position], row)) {
                list_->actChangeItemByIndex(index, content);
            }
        }
    }
    payStage(achievementId, data->getCurAtRewardIndex());
    if (auto* button = dynamic_cast<eng::ui::Widget*>(sender)) {
        // The tapped button takes no further touches, so a second tap on it cannot start another
        // claim.
        button->setTouchEnabled(false);
    }
}

void AchievementLayer::payStage(int achievementId, int stageIndex) {
    // Only the stage the claim recorded: none for an achievement no longer
    // listed or one past its last stage.
    const DataAchievement* record = JsonManager::getInstance()->getAchievementWithID(achievementId);
    // The record is tested for null before its stages are counted. With three stages, indexes 0 to
    // 2 are paid, while -1 and 3 pay nothing.
    if (record == nullptr || stageIndex < 0 ||
        stageIndex >= static_cast<int>(record->stages.size())) {
        return;
    }
    const RewardData& stage = record->stages[stageIndex];
    updateReward(stage.Reward_type, stage.Reward);
}

// Returns to the screen the player came from, which the scene manager remembers. Touch events
// before the release are ignored, so one tap plays one sound and starts one change of scene.
void AchievementLayer::onBackEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    MusicManager::getInstance()->playButton();
    SceneManager* scenes = SceneManager::getInstance();
    eng::Scene* scene = nullptr;
    switch (scenes->getPreSceneType()) {
        case SceneManager::SCENE_SELECT:
            scene = scenes->getScene(SceneManager::SCENE_SELECT, true);
            break;
        case SceneManager::SCENE_OVER:
            scene = scenes->getScene(SceneManager::SCENE_OVER, false);
            break;
        default:
            // From any other previous screen the tap is heard but nothing is replaced, and the
            // achievements stay open.
            return;
    }
    // When the scene manager returns no scene, this screen stays as it is and the player can tap
    // again.
    if (scene != nullptr) {
        eng::Director::getInstance()->replaceScene(
            eng::TransitionScene::create(eng::TransitionScene::Kind::SlideInFromLeft,
                                         eng::TransitionScene::kDefaultDuration, scene));
    }
}
