/*
 * Builds the single game-server client and works out the local day number that decides whether the
 * picture counter starts over. The constructor fills in the built-in networks, then compares today
 * with the stored day. Dropping the client means that the next getInstance() goes through all of
 * this again.
 */
#include "net/Http.h"

#include "BridgeAd.h"
#include "data/DataManager.h"
#include "engine/platform/key_value_store.h"
#include "net/ServerSettings.h"

namespace {

Http* g_instance = nullptr;

// The game server's script, on the primary and the fallback host alike.
constexpr const char* kServerPath = "/lumenward/Network.php";

constexpr long long kSecondsPerDay = 86400;
// The Gregorian calendar repeats every 400 years.
constexpr long long kDaysPer400Years = 146097;

bool isLeapYear(long long year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Floor division, so that seconds before 1970 fall on the day before.
long long floorDiv(long long a, long long b) {
    // C++ division truncates towards zero, so one is taken off when there is a remainder and the
    // signs differ: -1 / 86400 gives 0, corrected to -1.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Day of the year (0..365) of local seconds since 1970.
int dayOfYear(long long localSeconds) {
    long long days = floorDiv(localSeconds, kSecondsPerDay);
    const long long cycles = floorDiv(days, kDaysPer400Years);
    long long year = 1970 + 400 * cycles;
    days -= kDaysPer400Years * cycles;
    // Whole cycles are already taken out, so at most 400 years are walked: day -1 becomes day
    // 146096 counted from 1570 and ends as 364, 31 December 1969.
    for (;;) {
        const long long length = isLeapYear(year) ? 366 : 365;
        if (days < length)
            return static_cast<int>(days);
        days -= length;
        ++year;
    }
}

}  // namespace

Http* Http::getInstance() {
    if (g_instance == nullptr)
        g_instance = new Http();
    return g_instance;
}

void Http::release() {
    if (g_instance == nullptr)
        return;
    Http* client = g_instance;
    // Cleared first, so that a getInstance() call during destruction cannot return the dying
    // object.
    g_instance = nullptr;
    client->Ref::release();
}

Http::Http()
    : packageName_(BridgeAd::getPackageName()),
      currentUrl_(net::gameServerHost() + kServerPath),
      fallbackUrl_(net::gameServerFallbackHost() + kServerPath) {
    awardVedioList_ = {
        {"1", "ChartBoost", "0", "0"},
        {"2", "Vungle", "1", "2"},
        {"3", "UnityAds", "2", "1"},
    };
    restartPictureCounterOnNewDay();
}

void Http::restartPictureCounterOnNewDay() {
    eng::KeyValueStore& store = eng::KeyValueStore::instance();
    const int today = dayOfYear(DataManager::getInstance()->getCurSystemTime());
    if (today == store.getIntegerForKey(kDayKey, 0))
        return;
    store.setIntegerForKey(kPictureKey, -1);
    store.setIntegerForKey(kDayKey, today);
}
