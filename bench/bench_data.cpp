// Start-up cost of the game data: loading the 23 shipped design tables, and
// that plus creating the player-state manager (what the first screen waits for).
#include <benchmark/benchmark.h>

#include "GameSingletons.h"
#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "engine/base/log.h"
#include "engine/platform/device.h"
#include "engine/platform/key_value_store.h"

namespace {

// The shipped tables from the Resources folder, an empty in-memory store (never
// the player's file), and no log output.
void setUp() {
    eng::setLogSink([](const std::string&) {});
    eng::Device::overrideLanguage(eng::Language::English);
    eng::KeyValueStore::setInstance(eng::KeyValueStore::createInMemory());
}

void BM_LoadAllTables(benchmark::State& state) {
    setUp();
    for (auto _ : state) {
        releaseGameSingletons();
        benchmark::DoNotOptimize(JsonManager::getInstance());
    }
    releaseGameSingletons();
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMicrosecond)->Repetitions(9)->DisplayAggregatesOnly();

void BM_LoadTablesAndCreateDataManager(benchmark::State& state) {
    setUp();
    for (auto _ : state) {
        releaseGameSingletons();
        benchmark::DoNotOptimize(DataManager::getInstance());
    }
    releaseGameSingletons();
}
BENCHMARK(BM_LoadTablesAndCreateDataManager)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->DisplayAggregatesOnly();

}  // namespace
