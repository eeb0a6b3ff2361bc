/*
 * Checks the device queries for language, URL opening and local time, and the list of application
 * lifecycle listeners. Language and time depend on process-wide state: environment variables, an
 * override and a replaceable clock. Tests set that state for a limited scope and undo it, so that
 * later tests do not inherit it. The lifecycle tests use a local object and need no such care.
 */
#include "engine/platform/device.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "engine/base/clock.h"
#include "test_support.h"

namespace {

using eng::AppEvent;
using eng::AppLifecycle;
using eng::Device;
using eng::Language;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class DeviceLanguage : public ::testing::Test {
  protected:
    // The override is global and would otherwise decide the language in the next test too.
    void TearDown() override { Device::overrideLanguage(std::nullopt); }
};

TEST_F(DeviceLanguage, ComesFromTilesLangThenTheLocale) {
    // The first variable with a non-empty value decides, in the order of the fields. With LC_ALL
    // en_GB and LANG zh_CN the answer is English; with LC_ALL empty and LC_MESSAGES zh_TW it is
    // Chinese, even though LANG says en_US. With nothing set, or with "C", it is English.
    struct Case {
        const char* tilesLang;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        Language expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, Language::English},
        {nullptr, nullptr, nullptr, "zh_CN.UTF-8", Language::Chinese},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", Language::English},
        {nullptr, nullptr, nullptr, "C", Language::English},
        {nullptr, "en_GB.UTF-8", nullptr, "zh_CN.UTF-8", Language::English},
        {nullptr, "", "zh_TW.UTF-8", "en_US.UTF-8", Language::Chinese},
        {nullptr, "", "", "zh", Language::Chinese},
        {"zh", "en_US.UTF-8", nullptr, nullptr, Language::Chinese},
        {"en", nullptr, nullptr, "zh_CN.UTF-8", Language::English},
    };
    LogCapture logs;
    for (const Case& c : cases) {
        // Null entries are replaced by a dash, because appending a null pointer to a std::string
        // is undefined.
        SCOPED_TRACE(std::string("TILES_LANG=") + (c.tilesLang ? c.tilesLang : "-") +
                     " LC_ALL=" + (c.lcAll ? c.lcAll : "-") + " LC_MESSAGES=" +
                     (c.lcMessages ? c.lcMessages : "-") + " LANG=" + (c.lang ? c.lang : "-"));
        // These must be named variables: a temporary would end with its own statement, before
        // getLanguage() is called.
        ScopedEnv tilesLang("TILES_LANG", c.tilesLang);
        ScopedEnv lcAll("LC_ALL", c.lcAll);
        ScopedEnv lcMessages("LC_MESSAGES", c.lcMessages);
        ScopedEnv lang("LANG", c.lang);
        EXPECT_EQ(Device::getLanguage(), c.expected);
    }
    // Covers all rows at once: falling back to English or skipping an empty variable is normal and
    // logs nothing.
    EXPECT_THAT(logs.lines(), IsEmpty());
}

TEST_F(DeviceLanguage, UnknownTilesLangLogsAndFallsBackToTheLocale) {
    ScopedEnv tilesLang("TILES_LANG", "fr");
    // Chinese is not the default, so getting it proves that the locale was consulted after the bad
    // value.
    ScopedEnv lcAll("LC_ALL", "zh_CN.UTF-8");
    LogCapture logs;
    EXPECT_EQ(Device::getLanguage(), Language::Chinese);
    EXPECT_THAT(logs.lines(), ElementsAre(HasSubstr("TILES_LANG=fr is neither zh nor en")));
}

TEST_F(DeviceLanguage, OverrideWinsUntilCleared) {
    // The opposite of the override, so the two results below cannot be confused.
    ScopedEnv tilesLang("TILES_LANG", "en");
    Device::overrideLanguage(Language::Chinese);
    EXPECT_EQ(Device::getLanguage(), Language::Chinese);
    Device::overrideLanguage(std::nullopt);
    EXPECT_EQ(Device::getLanguage(), Language::English);
}

TEST(DeviceOpenUrl, OnlyWebAddressesAreOpened) {
    LogCapture logs;
    // The upper-case entry shows that the scheme is matched regardless of case, and that the
    // logged URL keeps its spelling.
    for (const char* url : {"http://example.org", "https://example.org/a?b=c", "HTTPS://X.ORG"}) {
        SCOPED_TRACE(url);
        EXPECT_TRUE(Device::openUrl(url));
        EXPECT_THAT(logs.take(), ElementsAre(HasSubstr(std::string("open URL ") + url)));
    }
    for (const char* url : {"", "http://", "ftp://example.org", "file:///etc/passwd",
                            "javascript:alert(1)", "example.org", " https://example.org"}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(Device::openUrl(url));
        // take() also empties the capture, so each URL must produce exactly one line of its own.
        EXPECT_THAT(logs.take(),
                    ElementsAre(HasSubstr(std::string("refused to open \"") + url + "\"")));
    }
}

class DeviceTime : public ::testing::Test {
  protected:
    void SetUp() override { eng::setClock(&clock); }
    void TearDown() override {
        eng::setClock(nullptr);
        // The test body's TZ settings have ended by now; this makes the C library read the zone
        // again instead of keeping the last one tested.
        tzset();
    }

    eng::ManualClock clock;
};

TEST_F(DeviceTime, TimeOfDayAndOffsetFollowTheZoneAndItsDaylightSaving) {
    const int64_t january = 1767229323;  // 2026-01-01 01:02:03 UTC
    const int64_t july = 1782867723;     // 2026-07-01 01:02:03 UTC
    // In these TZ strings the number is what must be added to local time to reach UTC, so its sign
    // is the reverse of the offset: "CST-8" is 8 hours ahead, or 28800 seconds. From 01:02:03 UTC,
    // "IST-5:30" gives 06:32:03. "EST5EDT" gives 20:02:03 of the day before in January and
    // 21:02:03 in July, when daylight saving adds an hour. The New Zealand row has its summer in
    // January, hence 13 hours.
    struct Case {
        const char* tz;
        int64_t wall;
        int hour, minute, second;
        long offset;
    } cases[] = {
        {"UTC0", january, 1, 2, 3, 0},
        {"CST-8", january, 9, 2, 3, 8 * 3600},
        {"IST-5:30", january, 6, 32, 3, 5 * 3600 + 1800},
        {"EST5EDT,M3.2.0,M11.1.0", january, 20, 2, 3, -5 * 3600},
        {"EST5EDT,M3.2.0,M11.1.0", july, 21, 2, 3, -4 * 3600},
        {"NZST-12NZDT,M9.5.0,M4.1.0/3", january, 14, 2, 3, 13 * 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tz) + " at " + std::to_string(c.wall));
        ScopedEnv tz("TZ", c.tz);
        clock.setWallSeconds(c.wall);
        Device::TimeOfDay time = Device::localTimeOfDay();
        EXPECT_EQ(time.hour, c.hour);
        EXPECT_EQ(time.minute, c.minute);
        EXPECT_EQ(time.second, c.second);
        EXPECT_EQ(Device::timeZoneOffsetSeconds(), c.offset);
    }
}

TEST(AppLifecycle, TriggerCallsThatEventsListenersInOrder) {
    AppLifecycle lifecycle;
    std::vector<std::string> calls;
    AppLifecycle::ListenerId first =
        lifecycle.addListener(AppEvent::EnterForeground, [&] { calls.push_back("first"); });
    lifecycle.addListener(AppEvent::EnterBackground, [&] { calls.push_back("background"); });
    lifecycle.addListener(AppEvent::EnterForeground, [&] { calls.push_back("second"); });

    lifecycle.trigger(AppEvent::EnterForeground);
    // No listener is registered for this event, so the call list stays as it was.
    lifecycle.trigger(AppEvent::DidFinishLaunching);
    EXPECT_THAT(calls, ElementsAre("first", "second"));

    lifecycle.removeListener(first);
    // Removing an id twice, or one that is not in the list, changes nothing for the remaining
    // listeners.
    lifecycle.removeListener(first);
    lifecycle.removeListener(12345);
    calls.clear();
    lifecycle.trigger(AppEvent::EnterForeground);
    lifecycle.trigger(AppEvent::EnterBackground);
    EXPECT_THAT(calls, ElementsAre("second", "background"));
}

TEST(AppLifecycle, ListenersMayChangeTheListWhileItRuns) {
    AppLifecycle lifecycle;
    std::vector<std::string> calls;
    // Both ids are declared ahead and captured by reference, since addListener() returns an id
    // only after the lambda has been built.
    AppLifecycle::ListenerId self = 0;
    AppLifecycle::ListenerId doomed = 0;
    self = lifecycle.addListener(AppEvent::EnterBackground, [&] {
        calls.push_back("self");
        // The next line still uses this lambda's captures, so trigger() must keep a running
        // listener alive after its removal.
        lifecycle.removeListener(self);
        lifecycle.removeListener(doomed);
    });
    lifecycle.addListener(AppEvent::EnterBackground, [&] {
        calls.push_back("adder");
        lifecycle.addListener(AppEvent::EnterBackground, [&] { calls.push_back("added"); });
    });
    doomed = lifecycle.addListener(AppEvent::EnterBackground, [&] { calls.push_back("doomed"); });

    lifecycle.trigger(AppEvent::EnterBackground);
    // "doomed" was removed before its turn came, and "added" joined too late for this pass.
    EXPECT_THAT(calls, ElementsAre("self", "adder"));
    calls.clear();
    lifecycle.trigger(AppEvent::EnterBackground);
    // "adder" registers another listener in this pass too, but that one has to wait, so "added"
    // appears once.
    EXPECT_THAT(calls, ElementsAre("adder", "added"));
}

}  // namespace
