// The song-selection screen's more menu: opening and closing it, and its
// four entries.
#include <string>
#include <utility>

#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/MusicManager.h"
#include "engine/action/interval_actions.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/scene/transition.h"
#include "engine/ui/armature/armature.h"
#include "meta/InstrucmentLayer.h"
#include "meta/SettingLayer.h"
#include "select/SelectScene.h"

namespace {

// Both are movement names looked up in the more armature's data; playMoreMovement logs a name that
// is absent there and makes the menu ready at once.
const char* const kPopOut = "tanchu";
const char* const kDrawBack = "shouhui";
constexpr float kMoreSpeed = 2;
constexpr float kTurnSeconds = 0.5f;
constexpr float kTurnDegrees = 180;
const char* const kMoreWaitKey = "SelectScene::moreWait";

// The more panel's button of an entry: 701 for 101, and so on.
int entryButtonTag(int entry) {
    return entry + 600;
}

// Swaps the running scene for a transition that carries the given one; a null scene leaves the
// current screen in place.
void showScene(eng::Scene* scene, eng::TransitionScene::Kind kind) {
    if (scene != nullptr) {
        eng::Director::getInstance()->replaceScene(
            eng::TransitionScene::create(kind, eng::TransitionScene::kDefaultDuration, scene));
    }
}

}  // namespace

// The dot flags are copied into the table below, so they must be set before this runs. Without the
// panel it returns before the armature's listener is set, and only the wait limit then ends a
// movement.
void SelectScene::initMore() {
    if (morePanel_ == nullptr) {
        return;
    }
    const std::pair<int, bool> entries[] = {{MORE_HOME, false},
                                            {MORE_INSTRUMENTS, instrumentDot_},
                                            {MORE_ACHIEVEMENTS, achievementDot_},
                                            {MORE_SETTINGS, settingsDot_}};
    for (const auto& [entry, dot] : entries) {
        const int tag = entryButtonTag(entry);
        if (auto* button = dynamic_cast<eng::ui::Widget*>(morePanel_->getChildByTag(tag))) {
            // The init-capture gives the listener its own copy of the entry, because the loop
            // variable is gone by the time a touch arrives and C++17 does not let a structured
            // binding be captured directly.
            button->addTouchEventListener(
                [this, entry = entry](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                    onMoreButtonEvt(sender, type, entry);
                });
            if (dot) {
                addBadge(button);
            }
        } else {
            eng::log("SelectScene: the more panel has no button %d", tag);
        }
    }
    if (moreArmature_ != nullptr) {
        moreArmature_->getAnimation()->setMovementEventCallback(
            [this](eng::ui::Armature* armature, eng::ui::MovementEventType type,
                   const std::string& movement) { onAnimation(armature, type, movement); });
    }
}

// The turn is relative, so each opening turn of 180 must be matched by a closing turn of -180 for
// the button to come back to its starting angle.
void SelectScene::turnMoreButton(float degrees) {
    if (moreButton_ != nullptr) {
        moreButton_->runAction(eng::RotateBy::create(kTurnSeconds, degrees));
    }
}

void SelectScene::playMoreMovement(const char* movement) {
    // Blocks further opening and closing until finishMoreMovement sets it again. The two early
    // exits below call that at once, so a missing armature or movement does not lock the menu.
    moreReady_ = false;
    if (moreArmature_ == nullptr) {
        finishMoreMovement();
        return;
    }
    eng::ui::ArmatureAnimation* animation = moreArmature_->getAnimation();
    animation->stop();
    animation->setSpeedScale(kMoreSpeed);
    if (moreArmature_->getArmatureData().findMovement(movement) == nullptr) {
        eng::log("SelectScene: the more menu has no movement \"%s\"", movement);
        finishMoreMovement();
        return;
    }
    animation->play(movement);
    // A fallback only: a completion event normally arrives first, and finishMoreMovement then
    // cancels this timer.
    scheduleOnce([this](float) { finishMoreMovement(); }, kMoreWaitLimit, kMoreWaitKey);
}

void SelectScene::finishMoreMovement() {
    // The key is shared by both movements. A timer left over from the pop-out would otherwise fire
    // during a later draw-back and report it finished too early.
    unschedule(kMoreWaitKey);
    moreReady_ = true;
    // The panel appears only once the pop-out has ended. After a draw-back moreOpen_ is already
    // false, so the same code leaves the panel hidden.
    if (moreOpen_ && morePanel_ != nullptr) {
        morePanel_->setVisible(true);
    }
}

void SelectScene::onAnimation(eng::ui::Armature* armature, eng::ui::MovementEventType type,
                              const std::string&) {
    // A looping movement never completes: the end of its first lap counts.
    const bool ended = type == eng::ui::MovementEventType::COMPLETE ||
                       type == eng::ui::MovementEventType::LOOP_COMPLETE;
    // Events are dropped when another armature sends them or when the wait has already ended, for
    // example through the time limit.
    if (armature == moreArmature_ && ended && !moreReady_) {
        finishMoreMovement();
    }
}

void SelectScene::onMoreEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    // The sound answers every finished tap, even one that is ignored because a movement is still
    // running.
    MusicManager::getInstance()->playButton();
    if (!moreReady_) {
        return;
    }
    if (moreOpen_) {
        if (morePanel_ != nullptr) {
            morePanel_->setVisible(false);
        }
        // Changed before the movement starts, because playMoreMovement may finish within the call
        // and finishMoreMovement reads this flag to decide whether to show the panel.
        moreOpen_ = false;
        turnMoreButton(-kTurnDegrees);
        playMoreMovement(kDrawBack);
    } else {
        moreOpen_ = true;
        turnMoreButton(kTurnDegrees);
        playMoreMovement(kPopOut);
    }
}

// Unlike the more button this plays no sound and can only close. A touch during a running movement
// is ignored, not remembered.
void SelectScene::inMoreWidget() {
    if (!moreOpen_ || !moreReady_) {
        return;
    }
    if (morePanel_ != nullptr) {
        morePanel_->setVisible(false);
    }
    moreOpen_ = false;
    turnMoreButton(-kTurnDegrees);
    playMoreMovement(kDrawBack);
}

void SelectScene::onMoreOut(eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    // The touch position is in world coordinates while the panel's bounding box is in its
    // parent's, so the point is converted through the parent before the test. The sender must be a
    // Widget.
    const eng::Vec2 end = static_cast<eng::ui::Widget*>(sender)->getTouchEndPosition();
    if (morePanel_ != nullptr && morePanel_->getParent() != nullptr &&
        morePanel_->getBoundingBox().containsPoint(morePanel_->getParent()->convertToNodeSpace(end))) {
        return;
    }
    inMoreWidget();
}

// Both windows share one tag, so while either is open a request for the other does nothing. Window
// needs a static create(), and a null result from it leaves the screen unchanged.
template <class Window>
void SelectScene::openSelectPopup() {
    if (getChildByTag(TAG_SELECT_POPUP) != nullptr) {
        return;
    }
    if (Window* window = Window::create()) {
        window->setTag(TAG_SELECT_POPUP);
        addChild(window);
    }
}

// Clears a what's-new dot: the entry's badge goes, and the more button's once
// no other dot is left.
void SelectScene::clearMoreDot(bool& dot, int entry) {
    // The reference must be to one of the three flags, so that the test below already sees it
    // cleared. With instruments and settings both waiting, the first call leaves the more button's
    // badge and the second removes it, provided achievements has none.
    dot = false;
    if (!achievementDot_ && !instrumentDot_ && !settingsDot_) {
        if (eng::Node* badge = childParent_->getChildByTag(TAG_BADGE)) {
            badge->removeFromParent();
        }
    }
    if (morePanel_ != nullptr) {
        if (eng::Node* button = morePanel_->getChildByTag(entryButtonTag(entry))) {
            if (eng::Node* badge = button->getChildByTag(TAG_BADGE)) {
                badge->removeFromParent();
            }
        }
    }
}

void SelectScene::onMoreButtonEvt(eng::Ref*, eng::ui::Widget::TouchEventType type, int entry) {
    if (type != eng::ui::Widget::TouchEventType::Began) {
        return;
    }
    MusicManager::getInstance()->playButton();
    SceneManager* scenes = SceneManager::getInstance();
    DataManager* data = DataManager::getInstance();
    switch (entry) {
        case MORE_HOME:
            showScene(scenes->getScene(SceneManager::SCENE_START, true),
                      eng::TransitionScene::Kind::SlideInFromLeft);
            scenes->setSelectSceneType(static_cast<eLayer>(tab_));
            break;
        case MORE_INSTRUMENTS:
            // The marker is stored only when the dot was set, so opening the window again writes
            // nothing; settings works the same way.
            if (instrumentDot_) {
                clearMoreDot(instrumentDot_, entry);
                data->setUdateInstrumentversion(kInstrumentVersion);
            }
            openSelectPopup<InstrucmentLayer>();
            break;
        case MORE_ACHIEVEMENTS:
            showScene(scenes->getScene(SceneManager::SCENE_ACHIEVEMENT, true),
                      eng::TransitionScene::Kind::SlideInFromRight);
            break;
        case MORE_SETTINGS:
            if (settingsDot_) {
                clearMoreDot(settingsDot_, entry);
                data->setUpdateSetVersion(kSettingsVersion);
            }
            openSelectPopup<SettingLayer>();
            break;
        default:
            break;
    }
}
