#pragma once

// Shared by the DataManager suites: a fresh in-memory store, the tables of
// tests/fixtures/player/<set>/, English, a manual clock and a fixed time zone.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GameSingletons.h"
#include "data/DataManager.h"
#include "engine/backend/headless/headless_environment.h"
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
        eng::HeadlessEnvironment::Options options;
        options.manualClock = true;
        options.store = eng::KeyValueStore::createInMemory();
        options.language = eng::Language::English;
        options.searchPaths = {tablesOf("rules")};
        environment_.emplace(std::move(options));
        clock().setWallSeconds(kStartUtc);
        eng::Analytics::instance().clearEvents();
        releaseGameSingletons();
    }

    void TearDown() override {
        releaseGameSingletons();
        environment_.reset();
    }

    // Loads the tables of tests/fixtures/player/<set>/ at the next use.
    void useTables(const std::string& set) {
        releaseGameSingletons();
        eng::FileUtils::instance().setSearchPaths({tablesOf(set)});
    }

    // Builds DataManager afresh from the stored state, as a restart does.
    DataManager& restart() {
        DataManager::release();
        return dm();
    }

    DataManager& dm() { return *DataManager::getInstance(); }
    eng::KeyValueStore& store() { return eng::KeyValueStore::instance(); }
    eng::ManualClock& clock() { return environment_->clock(); }

    // Moves the clock so that now is `local` seconds in local time.
    void setLocalNow(int local) {
        clock().setWallSeconds(local - eng::Device::timeZoneOffsetSeconds());
    }
    void advance(int seconds) { clock().advance(seconds); }

    const std::vector<eng::AnalyticsEvent>& events() { return eng::Analytics::instance().events(); }

    ScopedEnv timeZone_{"TZ", "UTC0"};
    LogCapture logs_;

  private:
    static std::string tablesOf(const std::string& set) {
        return std::string(TILES_SOURCE_DIR) + "/tests/fixtures/player/" + set + "/";
    }

    std::optional<eng::HeadlessEnvironment> environment_;
};
