/*
 * Builds what the result screens have in common and takes the player out of them. A screen starts
 * in create(), which picks the subclass; init() then runs the checks that do not depend on the
 * body, and initWidget() loads a fine layout and binds its buttons. Both ways out lay a touch
 * panel first, ask SceneManager for the next scene and pass it to leaveFor(), which starts the
 * transition or lifts the panel again. Sharing runs in two steps, a screenshot and then a delayed
 * platform request.
 */
#include "over/BaseOver.h"

#include "Base/TouchBlocker.h"
#include "BridgeAd.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/MusicManager.h"
#include "data/MusicOpern.h"
#include "engine/action/interval_actions.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/scene/transition.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout/layout_reader.h"
#include "over/CommonOver.h"
#include "over/HandSpeedOver.h"
#include "over/StarChallengeOver.h"
#include "over/ZeroErrorOver.h"
#include "select/SelectScene.h"

namespace {

// Over everything the screens add, pop-up windows included.
constexpr int kInputBlockerZOrder = 30000;
constexpr float kShareSlideSeconds = 0.1f;
constexpr float kShareHeightShare = 0.63f;  // of the window height
constexpr float kPressZoom = 0.02f;

// The window type the song list reopens on the way back: only a challenge
// window, only on the challenge tab, and ZeroError or StarChallenge only while
// their period runs.
int windowTypeToReopen(int type, int tab) {
    if (tab != SelectScene::LAYER_DEKARON)
        return 0;
    const bool closes = type == static_cast<int>(GameType::ZeroError) ||
                        type == static_cast<int>(GameType::StarChallenge);
    // Only these two types are checked for an ended period. On the challenge tab a HandSpeed type
    // therefore comes back unchanged, while ZeroError turns into 0 once isEndActiveWithID()
    // reports its end.
    if (closes && DekaronDataManager::getInstance()->isEndActiveWithID(type))
        return 0;
    return type;
}

}  // namespace

BaseOver* BaseOver::create() {
    const GameType type = DekaronDataManager::getInstance()->getGameType();
    switch (type) {
        case GameType::Classic:
            return CommonOver::create();
        case GameType::HandSpeed:
            return HandSpeedOver::create();
        case GameType::ZeroError:
            return ZeroErrorOver::create();
        case GameType::StarChallenge:
            return StarChallengeOver::create();
    }
    // Reached only by a type without a case above, so a new game type needs its own case here or
    // callers get null.
    eng::log("BaseOver: no result screen for game type %d", static_cast<int>(type));
    return nullptr;
}

bool BaseOver::init() {
    if (!eng::Layer::init())
        return false;
    DataManager* data = DataManager::getInstance();
    // Window size, style and the animation flag are read once, before a subclass builds its body;
    // later changes in DataManager do not reach a screen already built.
    winSize_ = eng::Director::getInstance()->getWinSize();
    style_ = data->getStyle();
    overAni_ = data->isOverAni();
    PingFenON();
    // The game's end made it due; leaving the screen clears it, so a rebuild
    // from the achievements shows none.
    if (!data->isRemoveAds() && data->isAds())
        BridgeAd::showInterstritial();
    // While a trial is on, the loaded notes are left alone; otherwise the map is rebuilt only when
    // the notes ask for it.
    MusicOpern* notes = MusicOpern::GetInstance();
    if (!data->isTryInstrument() && notes->isAfreshLoadingInstrument())
        notes->infoMusicMap();
    return true;
}

bool BaseOver::initWidget(const std::string& layoutFile) {
    layoutRoot_ = eng::ui::LayoutReader::createNode(layoutFile);
    if (layoutRoot_ == nullptr)
        return false;  // the reader logged the path
    addChild(layoutRoot_);
    const struct {
        int tag;
        bool required;  // a layout may go without the second share button
        void (BaseOver::*handler)(eng::Ref*, eng::ui::Widget::TouchEventType);
    } buttons[] = {
        {TAG_BACK_BUTTON, true, &BaseOver::onBackEvt},
        {TAG_SHARE_SLOT, false, &BaseOver::onShareEvt},
    };
    for (const auto& button : buttons) {
        // The cast gives null both for a missing child and for one that is not a widget, so both
        // cases take the same path below.
        auto* widget = dynamic_cast<eng::ui::Widget*>(layoutRoot_->getChildByTag(button.tag));
        if (widget == nullptr) {
            if (button.required)
                eng::log("BaseOver: layout %s has no button %d", layoutFile.c_str(), button.tag);
            continue;
        }
        // The lambda outlives this function, so it needs its own copy of the member pointer; the
        // table and the loop's reference are gone after the return. Calling through that pointer
        // still dispatches virtually, so a subclass's override of onBackEvt() or onShareEvt() is
        // the one that runs.
        const auto handler = button.handler;
        widget->addTouchEventListener(
            [this, handler](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                (this->*handler)(sender, type);
            });
    }
    return true;
}

void BaseOver::onBackEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::Ended)
        return;
    MusicManager::getInstance()->playButton();
    DataManager::getInstance()->setIsAds(false);
    back();
}

bool BaseOver::leaveFor(eng::Scene* scene, bool fromTheLeft) {
    if (scene == nullptr) {
        eng::log("BaseOver: the next screen could not be built; the results stay");
        // The caller laid the panel before the scene was built; left in place it would keep
        // swallowing touches on a screen that stays.
        removeChildByTag(TAG_INPUT_BLOCKER);
        return false;
    }
    eng::Director::getInstance()->replaceScene(
        eng::TransitionScene::create(fromTheLeft ? eng::TransitionScene::Kind::SlideInFromLeft
                                                 : eng::TransitionScene::Kind::SlideInFromRight,
                                     eng::TransitionScene::kDefaultDuration, scene));
    return true;
}

void BaseOver::back() {
    // Laid before the next scene is built, so that a second tap cannot start another way out
    // during the build or the slide.
    addChild(createTouchBlocker(winSize_), kInputBlockerZOrder, TAG_INPUT_BLOCKER);
    SceneManager* scenes = SceneManager::getInstance();
    if (!leaveFor(scenes->getScene(SceneManager::SCENE_SELECT, true), true))
        return;
    // By now the transition has already been handed to the director. If the current layer is not a
    // song list, only the tab and window are left unset; the change of scene still goes ahead.
    auto* list = dynamic_cast<SelectScene*>(scenes->getCurSceneLayer());
    if (list == nullptr)
        return;
    const SelectScene::eLayer tab = scenes->getSelectSceneType();
    // The window type is stored first, so it is already in place when selectLayer() runs.
    list->setShowWinType(windowTypeToReopen(showWinType_, tab));
    list->selectLayer(tab);
}

void BaseOver::goToAchievements() {
    MusicManager::getInstance()->playButton();
    addChild(createTouchBlocker(winSize_), kInputBlockerZOrder, TAG_INPUT_BLOCKER);
    // This path does not pass through onBackEvt(), so it plays the sound and clears the
    // interstitial flag itself.
    DataManager::getInstance()->setIsAds(false);
    leaveFor(SceneManager::getInstance()->getScene(SceneManager::SCENE_ACHIEVEMENT, true), false);
}

void BaseOver::createShare() {
    const char* image =
        DataManager::getInstance()->isChinese() ? kShareWeChatImage : kShareOtherImage;
    eng::ui::Button* share = eng::ui::Button::create(image);
    share->setPressedActionEnabled(true);
    share->setZoomScale(kPressZoom);
    share->setAnchorPoint(eng::Vec2(0, 0.5f));
    // With the anchor on its left edge, the button starts just outside the window. In a window 640
    // wide, a button 100 wide starts at 640 to 740, and the move by -100 brings it to 540 to 640,
    // flush with the right edge.
    share->setPosition(eng::Vec2(winSize_.width, winSize_.height * kShareHeightShare));
    share->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
        onShareEvt(sender, type);
    });
    addChild(share, 0, TAG_SHARE_BUTTON);
    share->runAction(
        eng::MoveBy::create(kShareSlideSeconds, eng::Vec2(-share->getContentSize().width, 0)));
}

void BaseOver::onShareEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::Ended)
        return;
    MusicManager::getInstance()->playButton();
    // The callback only logs the path; the returned flag alone decides whether sharing goes on.
    const bool saved = eng::Director::getInstance()->saveScreenshot(
        kShareFile, [](bool ok, const std::string& fullPath) {
            if (ok)
                eng::log("%s", fullPath.c_str());
        });
    // A stale or missing picture must not be shared.
    if (!saved) {
        eng::log("BaseOver: the screenshot was not saved; nothing is shared");
        return;
    }
    scheduleOnce([this](float dt) { onSharePicture(dt); }, kShareDelay, "share");
}

void BaseOver::onSharePicture(float) {
    // Tests the same language flag as createShare(), so the service asked here matches the icon on
    // that button; change both together.
    if (DataManager::getInstance()->isChinese())
        BridgeAd::shareWeChat(0);
    else
        BridgeAd::shareDefault(0);
}
