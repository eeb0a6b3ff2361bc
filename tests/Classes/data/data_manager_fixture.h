#pragma once

// Shared by the DataManager suites: a fresh in-memory store, the tables of
// tests/fixtures/player/<set>/, English, a manual clock and a fixed time zone.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "engine/base/clock.h"
#include "engine/platform/analytics.h"
#include "engine/platform/device.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/test_support.h"

class DataManagerFixture : public ::testing::Test {
  public:
    // 2026-01-01 00:00:00 UTC, where every test starts.
    static constexpr int kStartUtc = 1767225600;

  protected:
    void SetUp() override {
        useTables("rules");
        eng::Device::overrideLanguage(eng::Language::English);
        eng::KeyValueStore::setInstance(eng::KeyValueStore::createInMemory());
        clock_.setWallSeconds(kStartUtc);
        eng::setClock(&clock_);
        eng::Analytics::instance().clearEvents();
        resetSingletons();
    }

    void TearDown() override {
        resetSingletons();
        eng::setClock(nullptr);
        eng::KeyValueStore::setInstance(nullptr);
        eng::Device::overrideLanguage(std::nullopt);
        eng::FileUtils::instance().setSearchPaths({});  // back to the defaults
    }

    // Loads the tables of tests/fixtures/player/<set>/ at the next use.
    void useTables(const std::string& set) {
        resetSingletons();
        eng::FileUtils::instance().setSearchPaths(
            {std::string(TILES_SOURCE_DIR) + "/tests/fixtures/player/" + set + "/"});
    }

    // Builds DataManager afresh from the stored state, as a restart does.
    DataManager& restart() {
        DataManager::release();
        return dm();
    }

    DataManager& dm() { return *DataManager::getInstance(); }
    eng::KeyValueStore& store() { return eng::KeyValueStore::instance(); }
    eng::ManualClock& clock() { return clock_; }

    // Moves the clock so that now is `local` seconds in local time.
    void setLocalNow(int local) {
        clock_.setWallSeconds(local - eng::Device::timeZoneOffsetSeconds());
    }
    void advance(int seconds) { clock_.advance(seconds); }

    const std::vector<eng::AnalyticsEvent>& events() { return eng::Analytics::instance().events(); }

    ScopedEnv timeZone_{"TZ", "UTC0"};
    LogCapture logs_;

  private:
    static void resetSingletons() {
        DataManager::release();
        DekaronDataManager::release();
        JsonManager::destroyInstance();
    }

    eng::ManualClock clock_;
};
