// Music costs the player waits for: parsing the longest shipped score into
// rows (every game start), and preloading a whole note set (the logo scene,
// the instrument window, the result screens), on the headless recorder and,
// when this program links the SDL backend, on SDL_mixer's dummy driver.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/MusicNoteTable.h"
#include "data/MusicOpern.h"
#include "data/MusicScoreParser.h"
#include "data/PlayerTypes.h"
#include "engine/backend/headless/recording_audio.h"
#include "engine/base/log.h"
#include "engine/platform/file_utils.h"

#if __has_include(<SDL_mixer.h>)
#include "engine/backend/sdl/sdl_audio.h"
#define BENCH_MUSIC_HAS_SDL 1
#endif

namespace {

namespace fs = std::filesystem;

// The shipped Resources folder and the generated sounds next to this build
// (<build>/bench/bench_music -> <build>/generated/Resources/).
void useShippedResources() {
    eng::setLogSink([](const std::string&) {});
    eng::FileUtils& files = eng::FileUtils::instance();
    std::vector<std::string> paths = {files.getResourceRoot()};
    std::error_code error;
    fs::path generated =
        fs::canonical("/proc/self/exe", error).parent_path().parent_path() / "generated/Resources";
    if (!error && fs::is_directory(generated, error)) {
        paths.push_back(generated.string() + "/");
    }
    files.setSearchPaths(paths);
}

// The text of the shipped score with the most chapters; empty when none.
std::string longestShippedScore() {
    std::string longest;
    size_t mostChapters = 0;
    std::error_code error;
    fs::path folder = fs::path(eng::FileUtils::instance().getResourceRoot()) / "musicXML";
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".xml") {
            continue;
        }
        std::string text = eng::FileUtils::instance().getStringFromFile(entry.path().string());
        std::vector<structMusicOpern> chapters;
        if (readScoreChapters(text, chapters) && chapters.size() > mostChapters) {
            mostChapters = chapters.size();
            longest = std::move(text);
        }
    }
    return longest;
}

void BM_ParseLongestScore(benchmark::State& state) {
    useShippedResources();
    const std::string text = longestShippedScore();
    if (text.empty()) {
        state.SkipWithError("no shipped score in Resources/musicXML");
        return;
    }
    const NoteTable notes = buildNoteTable(instrumentFolderWithID(INSTRUMENT_PIANO));
    const NoteNameLookup noteName = [&notes](int key) { return notePathInTable(notes, key); };
    size_t rows = 0;
    for (auto _ : state) {
        std::vector<structMusicOpern> chapters;
        readScoreChapters(text, chapters);
        std::vector<TileRow> parsed = cutTileRows(buildTileSegments(chapters, noteName));
        rows = parsed.size();
        benchmark::DoNotOptimize(parsed.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ParseLongestScore)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->DisplayAggregatesOnly();

// The first load of the piano set: 89 preloads, nothing to unload.
// `forget` drops whatever the engine cached, outside the timing.
void preloadPianoSet(benchmark::State& state, eng::AudioEngine& audio,
                     const std::function<void()>& forget) {
    eng::AudioEngine::install(&audio);
    for (auto _ : state) {
        state.PauseTiming();
        MusicOpern::release();
        forget();
        state.ResumeTiming();
        MusicOpern::GetInstance()->loadingInstrumentWithID(INSTRUMENT_PIANO);
    }
    MusicOpern::release();
    eng::AudioEngine::install(nullptr);
}

void BM_PreloadNoteSetRecorder(benchmark::State& state) {
    useShippedResources();
    eng::RecordingAudio audio;
    preloadPianoSet(state, audio, [&audio] { audio.clearCalls(); });
}
BENCHMARK(BM_PreloadNoteSetRecorder)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->DisplayAggregatesOnly();

#ifdef BENCH_MUSIC_HAS_SDL
void BM_PreloadNoteSetSdlMixer(benchmark::State& state) {
    useShippedResources();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<eng::SdlAudio> audio = eng::SdlAudio::open();
    if (!audio) {
        state.SkipWithError("no SDL audio device");
        return;
    }
    if (!eng::FileUtils::instance().isFileExist("Instrment_Piano/C4.mp3")) {
        state.SkipWithError("no generated note sounds next to this build");
        return;
    }
    const NoteTable notes = buildNoteTable(instrumentFolderWithID(INSTRUMENT_PIANO));
    eng::SdlAudio& mixer = *audio;
    preloadPianoSet(state, mixer, [&mixer, &notes] {
        for (const auto& entry : notes) {
            mixer.unloadEffect(entry.second);
        }
    });
}
BENCHMARK(BM_PreloadNoteSetSdlMixer)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->DisplayAggregatesOnly();
#endif

}  // namespace
