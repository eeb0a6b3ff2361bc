#pragma once

#include "engine/base/ref.h"

// The global tick: takes up, on the GL thread, what the Java part handed over
// through BridgeAd, plus a per-frame check for a finished rewarded video that
// runs even while the director is paused (a paused director runs no schedule).
// One instance, created on first use; start() once at start-up; stop()
// deletes it (the application's destructor).
class GlobalSchedule : public eng::Ref {
  public:
    // A rewarded video that never reports back is given up after this long.
    static constexpr double kVideoWatchdogSeconds = 120;

    static GlobalSchedule* getInstance();

    // Schedules globalUpdate every `interval` seconds after `delay`, forever,
    // and hooks checkVideoFinished to every drawn frame.
    void start(float interval, float delay);
    // Deletes the instance (asserts that there is one): `this` is gone when
    // it returns, and getInstance() then makes a new, unstarted one.
    void stop();
    // Deletes the instance if there is one (a tick a test left behind).
    static void destroyInstance();
    // Pause and resume the tick (not the per-frame check); nothing calls them.
    void pause();
    void resume();

    // The tick, in this order: a back key shows or hides the exit dialog with
    // the ad picture; every purchase reported since the last tick, oldest
    // first, goes to DataManager::updateShopData and then removes the store
    // blocker (tag 999) from the running scene, credited or not; a failed
    // purchase goes to DataManager::purchaseFailed and removes the blocker.
    void globalUpdate(float dt);
    // Once per drawn frame, paused or not: a finished video resumes the
    // director and clears DataManager's video-playing flag. A video playing
    // for kVideoWatchdogSeconds of real time without a report is given up the
    // same way, but isVideoRewardDue() then stays false.
    void checkVideoFinished();

    // Whether the video that ended last was reported finished (the result
    // screen pays its reward only then); false after a give-up.
    bool isVideoRewardDue() const { return videoRewardDue_; }

  private:
    static constexpr int kTagStoreBlocker = 999;

    GlobalSchedule() = default;
    ~GlobalSchedule() override;

    void endVideo(bool rewardDue);
    static void removeStoreBlocker();

    int afterDrawListener_ = 0;  // 0: not hooked
    bool videoWatched_ = false;  // the flag was seen set since the video started
    double videoStartSeconds_ = 0;
    bool videoRewardDue_ = false;
};
