/*
 * Answers the game's questions about language, web links and local time from the process
 * environment and the engine clock, and delivers life-cycle events to registered callbacks. The
 * language comes from the first source that answers: the pin, then TILES_LANG, then the locale.
 * Both time queries go through one helper, so they agree on the zone and on the fallback to UTC.
 * Events work from a snapshot of listener ids, which lets callbacks change the list while it is
 * being served.
 */
#include "engine/platform/device.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#include "engine/base/clock.h"
#include "engine/base/log.h"

namespace eng {
namespace {

std::optional<Language> g_pinnedLanguage;

// An empty variable counts as unset, so LC_ALL="" falls through to LC_MESSAGES.
const char* environment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::optional<Language> languageFromTilesLang() {
    const char* chosen = environment("TILES_LANG");
    if (!chosen) {
        return std::nullopt;
    }
    if (std::strcmp(chosen, "zh") == 0) {
        return Language::Chinese;
    }
    if (std::strcmp(chosen, "en") == 0) {
        return Language::English;
    }
    log("Device: TILES_LANG=%s is neither zh nor en; using the locale", chosen);
    return std::nullopt;
}

// POSIX order: LC_ALL overrides LC_MESSAGES, which overrides LANG.
Language languageFromLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* locale = environment(name)) {
            // The first variable that is set decides alone: LC_ALL=C with LANG=zh_CN.UTF-8 gives
            // English. Two letters are compared, so zh_CN and zh_TW are both Chinese.
            return std::strncmp(locale, "zh", 2) == 0 ? Language::Chinese : Language::English;
        }
    }
    return Language::English;
}

// A web address: the scheme (any case) and something after it.
bool isWebUrl(const std::string& url) {
    for (const char* scheme : {"http://", "https://"}) {
        size_t length = std::strlen(scheme);
        if (url.size() > length && strncasecmp(url.c_str(), scheme, length) == 0) {
            return true;
        }
    }
    return false;
}

// False (logged) when the zone cannot convert `when`; `local` is then UTC.
bool localTime(std::tm* local) {
    std::time_t when = static_cast<std::time_t>(clock().wallSeconds());
    // localtime_r need not notice a changed TZ by itself.
    tzset();
    if (localtime_r(&when, local)) {
        return true;
    }
    log("Device: no local time for %lld; using UTC", static_cast<long long>(when));
    gmtime_r(&when, local);
    return false;
}

}  // namespace

Language Device::getLanguage() {
    if (g_pinnedLanguage) {
        return *g_pinnedLanguage;
    }
    if (std::optional<Language> chosen = languageFromTilesLang()) {
        return *chosen;
    }
    return languageFromLocale();
}

std::optional<Language> Device::overrideLanguage(std::optional<Language> language) {
    // Stores the new pin and hands back the old one in one step, so nested scopes can restore in
    // reverse order.
    return std::exchange(g_pinnedLanguage, language);
}

bool Device::openUrl(const std::string& url) {
    if (!isWebUrl(url)) {
        log("Device: refused to open \"%s\": only http and https", url.c_str());
        return false;
    }
    log("Device: open URL %s", url.c_str());
    return true;
}

Device::TimeOfDay Device::localTimeOfDay() {
    std::tm local{};
    localTime(&local);
    TimeOfDay time;
    time.hour = local.tm_hour;
    time.minute = local.tm_min;
    time.second = local.tm_sec;
    return time;
}

long Device::timeZoneOffsetSeconds() {
    std::tm local{};
    // tm_gmtoff is positive east of UTC: a zone at UTC+8 gives 28800. The fallback's 0 matches the
    // UTC time that localTimeOfDay() reports in the same case.
    return localTime(&local) ? local.tm_gmtoff : 0;
}

AppLifecycle& AppLifecycle::instance() {
    static AppLifecycle lifecycle;
    return lifecycle;
}

AppLifecycle::ListenerId AppLifecycle::addListener(AppEvent event, std::function<void()> callback) {
    // Incremented before use, so the first id is 1 and 0 stays free. Appending keeps the list in
    // the order of registration, which trigger() relies on.
    listeners_.push_back({++lastId_, event, std::move(callback)});
    return lastId_;
}

void AppLifecycle::removeListener(ListenerId id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [id](const Listener& l) { return l.id == id; }),
                     listeners_.end());
}

void AppLifecycle::trigger(AppEvent event) {
    // Ids rather than iterators or pointers: a callback that adds or removes listeners may move
    // the vector's elements. Listeners added during the loop are not in this list and wait for the
    // next trigger.
    std::vector<ListenerId> due;
    for (const Listener& listener : listeners_) {
        if (listener.event == event) {
            due.push_back(listener.id);
        }
    }
    for (ListenerId id : due) {
        // Looked up afresh for each id, since an earlier callback may have removed this listener.
        auto found = std::find_if(listeners_.begin(), listeners_.end(),
                                  [id](const Listener& l) { return l.id == id; });
        if (found == listeners_.end()) {
            continue;
        }
        // A copy: the listener may remove itself while it runs.
        std::function<void()> callback = found->callback;
        callback();
    }
}

}  // namespace eng
