/*
 * Polls the notices that BridgeAd holds and applies them to the dialog, the player data and the
 * director. Two paths run side by side: the scheduled tick handles the back key and purchases,
 * while an after-draw listener follows the rewarded video. Both callbacks capture the instance, so
 * the destructor detaches both.
 */
#include "GlobalSchedule.h"

#include <string>

#include "BridgeAd.h"
#include "DebugAssert.h"
#include "DialogueTipForAndroid.h"
#include "data/DataManager.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/core/scheduler.h"
#include "engine/scene/scene.h"

namespace {
GlobalSchedule* g_scheduleInstance = nullptr;
const std::string kTickKey = "GlobalSchedule::globalUpdate";
}  // namespace

GlobalSchedule* GlobalSchedule::getInstance() {
    if (g_scheduleInstance == nullptr) {
        g_scheduleInstance = new GlobalSchedule();
    }
    return g_scheduleInstance;
}

void GlobalSchedule::start(float interval, float delay) {
    eng::Director* director = eng::Director::getInstance();
    // The target `this` together with kTickKey identifies the tick; the destructor needs the same
    // pair to unschedule it.
    director->getScheduler()->schedule([this](float dt) { globalUpdate(dt); }, this, interval,
                                       eng::Scheduler::kRepeatForever, delay, false, kTickKey);
    // A repeated start() must not hook a second listener: its id would overwrite the first, which
    // could then no longer be removed.
    if (afterDrawListener_ == 0) {
        afterDrawListener_ = director->addAfterDrawListener([this] { checkVideoFinished(); });
    }
}

void GlobalSchedule::stop() {
    eng::log("GlobalSchedule().clean()");
    debugAssert(g_scheduleInstance != nullptr, "未定义");
    // This deletes the object the method runs on, so no member may be touched after it.
    destroyInstance();
}

void GlobalSchedule::destroyInstance() {
    if (g_scheduleInstance != nullptr) {
        g_scheduleInstance->release();
        g_scheduleInstance = nullptr;
    }
}

GlobalSchedule::~GlobalSchedule() {
    eng::log("GlobalSchedule().~()");
    eng::Director* director = eng::Director::getInstance();
    director->getScheduler()->unschedule(kTickKey, this);
    if (afterDrawListener_ != 0) {
        director->removeAfterDrawListener(afterDrawListener_);
    }
}

void GlobalSchedule::pause() {
    eng::log("GlobalSchedule().pause()");
    debugAssert(g_scheduleInstance != nullptr, "为定义");
    if (g_scheduleInstance != nullptr) {
        eng::Director::getInstance()->getScheduler()->pauseTarget(this);
    }
}

void GlobalSchedule::resume() {
    eng::log("GlobalSchedule().resume()");
    debugAssert(g_scheduleInstance != nullptr, " 未定义");
    if (g_scheduleInstance != nullptr) {
        eng::Director::getInstance()->getScheduler()->resumeTarget(this);
    }
}

void GlobalSchedule::globalUpdate(float) {
    if (BridgeAd::NeedShowBackDialog()) {
        BridgeAd::AdsPicture picture = BridgeAd::getAdsPicture();
        DialogueTipForAndroid::addTip(picture.imageFile, picture.url);
    }
    for (const std::string& productId : BridgeAd::GetBoughtItems()) {
        DataManager::getInstance()->updateShopData(productId);
        // The store has answered, whatever the report credited.
        removeStoreBlocker();
    }
    if (BridgeAd::NeedBuyFailed()) {
        DataManager::getInstance()->purchaseFailed();
        removeStoreBlocker();
    }
}

void GlobalSchedule::removeStoreBlocker() {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    if (running != nullptr && running->getChildByTag(kTagStoreBlocker) != nullptr) {
        running->removeChildByTag(kTagStoreBlocker, true);
    }
}

void GlobalSchedule::checkVideoFinished() {
    // A report is looked at before the watchdog, so one that arrives in the frame where time runs
    // out still earns the reward.
    if (BridgeAd::NeedVideoFinished()) {
        endVideo(true);
        return;
    }
    if (!DataManager::getInstance()->isPlayingVedio()) {
        // Without a playing video the watch is reset, so the next video gets the full waiting
        // time.
        videoWatched_ = false;
        return;
    }
    double now = eng::clock().monotonicSeconds();
    // The first frame that sees the flag only notes the time. Noted at 50 s, the video is given up
    // in the first frame at or after 170 s. The monotonic clock keeps changes of the system time
    // out of this.
    if (!videoWatched_) {
        videoWatched_ = true;
        videoStartSeconds_ = now;
    } else if (now - videoStartSeconds_ >= kVideoWatchdogSeconds) {
        eng::log("GlobalSchedule: no report from the rewarded video after %.0f s; given up",
                 kVideoWatchdogSeconds);
        endVideo(false);
    }
}

// Shared end of both outcomes. The playing flag has to be cleared along with the watch, or the
// next frame would begin another wait for the same video.
void GlobalSchedule::endVideo(bool rewardDue) {
    videoWatched_ = false;
    videoRewardDue_ = rewardDue;
    eng::Director::getInstance()->resume();
    DataManager::getInstance()->setPlayingVedio(false);
}
