// Platform services: the key-value store's get and set over 10,000 keys (the
// median set must stay under 100 us so a game end's 50 sets fit in a frame)
// and a whole-file read of 1 MB through the read hook.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/file_utils.h"
#include "engine/platform/key_value_store.h"

namespace {

// Keys handled in one iteration of either store benchmark. The per-key figures hold only while
// each iteration goes through all of them once.
constexpr int kKeys = 10000;

// A temp folder for one benchmark, removed afterwards.
class TempDir {
  public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tiles-bench-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so it needs the string's own writable
        // buffer. The slash added to the result lets callers append a bare file name.
        if (mkdtemp(pattern.data())) {
            path_ = pattern + "/";
        }
    }
    ~TempDir() {
        // The error_code overload reports a failed removal instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

std::vector<std::string> keyNames() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) {
        keys.push_back("song_" + std::to_string(i) + "_best_score");
    }
    return keys;
}

// Call after the timing loop, when the iteration count is final. The inverted rate is the time per
// key: an iteration of 50 ms over 10,000 keys reports 5 us.
void reportPerKey(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kKeys);
    state.counters["per_key"] = benchmark::Counter(
        kKeys, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_KeyValueStoreSet(benchmark::State& state) {
    // Declared before the store so that it is destroyed after it: the database closes before its
    // folder is removed.
    TempDir dir;
    std::unique_ptr<eng::KeyValueStore> store =
        eng::KeyValueStore::openFile(dir.path() + "bench.sqlite");
    if (!store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    const std::vector<std::string> keys = keyNames();
    std::vector<double> setMicros;
    int round = 0;
    for (auto _ : state) {
        for (int i = 0; i < kKeys; ++i) {
            auto start = std::chrono::steady_clock::now();
            // Adding the round changes every value each time: key 7 gets 7 in the first round and
            // 8 in the second, so no set repeats the stored value.
            store->setIntegerForKey(keys[i], round + i);
            setMicros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count());
        }
        ++round;
    }
    auto middle = setMicros.begin() + setMicros.size() / 2;
    // The iterators are taken once the vector has stopped growing, as growth would invalidate
    // them. Only the middle element needs its sorted place, so a full sort is avoided.
    std::nth_element(setMicros.begin(), middle, setMicros.end());
    state.counters["median_set_us"] = *middle;
    reportPerKey(state);
}
BENCHMARK(BM_KeyValueStoreSet)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KeyValueStoreGet(benchmark::State& state) {
    TempDir dir;
    std::unique_ptr<eng::KeyValueStore> store =
        eng::KeyValueStore::openFile(dir.path() + "bench.sqlite");
    if (!store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    const std::vector<std::string> keys = keyNames();
    // Filled outside the timing, so each measured get finds an existing key.
    for (int i = 0; i < kKeys; ++i) {
        store->setIntegerForKey(keys[i], i);
    }
    for (auto _ : state) {
        for (const std::string& key : keys) {
            benchmark::DoNotOptimize(store->getIntegerForKey(key));
        }
    }
    reportPerKey(state);
}
BENCHMARK(BM_KeyValueStoreGet)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadOneMegabyteThroughHook(benchmark::State& state) {
    constexpr size_t kSize = 1 << 20;
    TempDir dir;
    {
        std::vector<char> content(kSize);
        for (size_t i = 0; i < kSize; ++i) {
            // Keeps the low byte of the product: 0, 131, then 262 - 256 = 6. As 131 is odd, all
            // 256 byte values occur before the pattern repeats.
            content[i] = static_cast<char>(i * 131);
        }
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the first read.
        std::ofstream(dir.path() + "big.bin", std::ios::binary).write(content.data(), kSize);
    }
    // A local instance, so the search path and hook set here don't touch the shared one.
    eng::FileUtils files;
    files.setSearchPaths({dir.path()});
    // Hands the bytes on as they are: this measures the read path, not a decryption.
    files.setReadHook([](const std::string&, std::vector<uint8_t> raw) { return raw; });
    for (auto _ : state) {
        std::vector<uint8_t> data = files.getDataFromFile("big.bin");
        // Stops a failed or partial read from being reported as a fast one.
        if (data.size() != kSize) {
            state.SkipWithError("short read");
            return;
        }
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kSize));
}
BENCHMARK(BM_ReadOneMegabyteThroughHook)->Unit(benchmark::kMicrosecond);

}  // namespace
