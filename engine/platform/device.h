#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

enum class Language { Chinese, English };

// What the game asks of the device it runs on: the player's language, opening
// a web page, the local time. GL thread only.
class Device {
  public:
    // The language a test pinned, else TILES_LANG ("zh" or "en"), else the
    // locale (the first set of LC_ALL, LC_MESSAGES, LANG; "zh..." is Chinese),
    // else English. An unknown TILES_LANG logs and is ignored. Read on each call.
    static Language getLanguage();
    // Pins the language (tests); nullopt goes back to the environment.
    // Returns the pin before, so a scope can put it back.
    static std::optional<Language> overrideLanguage(std::optional<Language> language);

    // Opens `url` in the browser; the desktop only logs it. Only http and https
    // URLs with something after the scheme are accepted; anything else logs
    // the refusal and returns false.
    static bool openUrl(const std::string& url);

    struct TimeOfDay {
        int hour = 0;    // 0..23
        int minute = 0;  // 0..59
        int second = 0;  // 0..60 (a leap second)
    };
    // The local time of day at eng::clock().wallSeconds(), in the time zone
    // that TZ names (the system's when unset), read on each call.
    static TimeOfDay localTimeOfDay();
    // Seconds east of UTC of that zone at that moment, daylight saving included.
    static long timeZoneOffsetSeconds();
};

enum class AppEvent { DidFinishLaunching, EnterBackground, EnterForeground };

// The application's life-cycle hooks: the game registers callbacks, the host
// triggers the events (after launch, when the window or activity goes to the
// background and comes back). GL thread only.
class AppLifecycle {
  public:
    using ListenerId = int;

    // The one the hosts trigger; tests make their own.
    static AppLifecycle& instance();

    // Ids are never reused; 0 is never an id.
    ListenerId addListener(AppEvent event, std::function<void()> callback);
    // An unknown or already removed id does nothing.
    void removeListener(ListenerId id);

    // Calls the listeners of `event` in the order they were added. A listener
    // may add and remove listeners, itself included: a removed one that has
    // not run yet is skipped, an added one first runs on the next trigger.
    void trigger(AppEvent event);

  private:
    struct Listener {
        ListenerId id;
        AppEvent event;
        std::function<void()> callback;
    };
    std::vector<Listener> listeners_;
    ListenerId lastId_ = 0;
};

}  // namespace eng
