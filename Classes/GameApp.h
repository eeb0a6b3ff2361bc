#pragma once

#include "engine/platform/device.h"

// The application object: the hosts reach the game through it at three
// moments: the start-up once the surface exists (did-finish-launching), going
// to the background and coming back.
// Exactly one exists; it registers itself with the host's life-cycle events
// when constructed (the native start-up entry in GameStart.h makes it) and
// lives until the host deletes it, which stops and deletes the global tick.
class GameApp {
  public:
    // The host's window title.
    static constexpr const char* kViewTitle = "My Game";
    static constexpr float kDesignWidth = 640;
    static constexpr float kDesignHeight = 1136;
    static constexpr const char* kStartEffect = "music/CanonPiano.mp3";

    // Registers with `lifecycle` (the host's, unless a test passes its own).
    explicit GameApp(eng::AppLifecycle& lifecycle = eng::AppLifecycle::instance());
    virtual ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // The application object; null before one is made and after it is deleted.
    static GameApp* getInstance();

    // Start-up on the GL thread, once: design resolution 640 x 1136, 60
    // frames a second, the logo scene, the stored sound switch, the start
    // effect preloaded, an interstitial cached, the bridge's notices cleared,
    // the analytics account and the global tick. Always true.
    virtual bool applicationDidFinishLaunching();
    // Pauses a running game, schedules the two local notifications, stops
    // the frame loop.
    virtual void applicationDidEnterBackground();
    // Starts the frame loop again; scheduled notifications stay scheduled.
    virtual void applicationWillEnterForeground();

    // The local notification "hearts full" (text 166) while hearts are missing
    // and come back with time.
    void notificationsHp();
    // The local notification "free gift ready" (text 167) while its timer runs.
    void notificationsGift();
    // No notification of events on this platform.
    void notificationsActivities() {}

  private:
    eng::AppLifecycle& lifecycle_;
    eng::AppLifecycle::ListenerId listeners_[3] = {};
};
