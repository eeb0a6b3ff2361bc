// One frame of a running classic game with the field full (rows from below
// the screen up to 2.5 screen heights, scrolling, rows added and dropped, the
// missed-row test and its banners): headless with the null renderer, and the
// same frame drawn offscreen by the SDL renderer at 640 x 1136. The field is
// built afresh (outside the timing) every 20 s of play so that it never runs
// out of rows. Counters give the median and 99th percentile in milliseconds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameSingletons.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/MusicOpern.h"
#include "engine/backend/headless/headless_input.h"
#include "engine/backend/headless/headless_session.h"
#include "engine/backend/sdl/frame_stats.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/director.h"
#include "engine/platform/device.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/scene.h"
#include "engine/scene/texture_cache.h"
#include "game/MainGame.h"
#include "host/play_driver/running_play_screen.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFramesPerField = 1200;
constexpr int kCatalogueSong = 1001;

double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The shipped Resources and the generated art and sounds next to this build
// (<build>/bench/bench_main_game -> <build>/generated/Resources/).
void useShippedResources() {
    eng::setLogSink([](const std::string&) {});
    eng::Device::overrideLanguage(eng::Language::English);
    eng::KeyValueStore::setInstance(eng::KeyValueStore::createInMemory());
    eng::random().seed(7);
    eng::FileUtils& files = eng::FileUtils::instance();
    std::vector<std::string> paths = {files.getResourceRoot()};
    std::error_code error;
    fs::path generated =
        fs::canonical("/proc/self/exe", error).parent_path().parent_path() / "generated/Resources";
    if (!error && fs::is_directory(generated, error))
        paths.push_back(generated.string() + "/");
    files.setSearchPaths(paths);
}

void releaseGameData() {
    releaseGameSingletons();
    eng::TextureCache::instance().removeAllTextures();
    eng::KeyValueStore::setInstance(nullptr);
    eng::Device::overrideLanguage(std::nullopt);
    eng::FileUtils::instance().setSearchPaths({});
}

// A new classic game of the shipped song, its start tile tapped and two
// seconds played, so the field is full and scrolling. False when it cannot
// be built.
bool startFullField(eng::HeadlessSession& session, eng::HeadlessInput& input) {
    DekaronDataManager::getInstance()->setGameType(GameType::Classic);
    DataManager::getInstance()->setFinishNewbieGuide(true);
    DataManager::getInstance()->setGameStartData(GameStartData{kCatalogueSong});
    MusicOpern::GetInstance()->infoMusicMap();
    MusicOpern::GetInstance()->analyticalData();
    eng::Scene* scene = SceneManager::getInstance()->getScene(SceneManager::SCENE_GAME, false);
    if (!scene)
        return false;
    session.director().replaceScene(scene);
    session.stepFrame();
    MainGame* play = play_driver::runningPlayScreen();
    if (!play)
        return false;
    const eng::Node* startRow = play->getTileLayer()->getChildren().at(1);
    const eng::Node* startTile = startRow->getChildren().front();
    input.tap(startTile->convertToWorldSpace(eng::Vec2(0, 1136.0f / 8)));
    for (int i = 0; i < 120; ++i)
        session.stepFrame();
    return play->isStarted() && play_driver::runningPlayScreen() == play;
}

// Steps frames of full fields; the update time (and, with a renderer, the
// draw time) of each goes into `stats`.
void stepFullFields(benchmark::State& state, eng::HeadlessSession& session,
                    const eng::SdlRenderer* renderer, eng::FrameStats& stats) {
    eng::HeadlessInput input;
    int framesLeft = 0;
    size_t rowsOnField = 0;
    for (auto _ : state) {
        if (framesLeft == 0 || play_driver::runningPlayScreen() == nullptr) {
            state.PauseTiming();
            if (!startFullField(session, input)) {
                state.SkipWithError("the play screen could not be built");
                break;
            }
            framesLeft = kFramesPerField;
            state.ResumeTiming();
        }
        const double start = nowSeconds();
        session.stepFrame();
        const double total = nowSeconds() - start;
        const double draw = renderer ? renderer->getLastDrawSeconds() : 0;
        stats.add(total > draw ? total - draw : 0, draw);
        --framesLeft;
        if (MainGame* play = play_driver::runningPlayScreen())
            rowsOnField = play->getTileLayer()->getChildrenCount() - 1;
    }
    state.counters["rows_on_field"] = static_cast<double>(rowsOnField);
}

void BM_MainGameFrameHeadless(benchmark::State& state) {
    useShippedResources();
    {
        eng::HeadlessSession session;
        eng::FrameStats stats;
        stepFullFields(state, session, nullptr, stats);
        state.counters["frame_median_ms"] = stats.update().median * 1e3;
        state.counters["frame_p99_ms"] = stats.update().p99 * 1e3;
        session.director().replaceScene(eng::Scene::create());
        session.stepFrame();
        releaseGameData();
    }
}
BENCHMARK(BM_MainGameFrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_MainGameFrameDrawnOffscreen(benchmark::State& state) {
    useShippedResources();
    {
        eng::HeadlessSession session;
        std::unique_ptr<eng::SdlRenderer> renderer = eng::SdlRenderer::createOffscreen(640, 1136);
        if (!renderer) {
            state.SkipWithError("no offscreen renderer");
            releaseGameData();
            return;
        }
        session.director().setRenderer(renderer.get());
        eng::FrameStats stats;
        stepFullFields(state, session, renderer.get(), stats);
        state.counters["update_median_ms"] = stats.update().median * 1e3;
        state.counters["update_p99_ms"] = stats.update().p99 * 1e3;
        state.counters["draw_median_ms"] = stats.draw().median * 1e3;
        state.counters["draw_p99_ms"] = stats.draw().p99 * 1e3;
        session.director().replaceScene(eng::Scene::create());
        session.stepFrame();
        session.director().setRenderer(nullptr);
        renderer.reset();
        releaseGameData();
    }
}
BENCHMARK(BM_MainGameFrameDrawnOffscreen)->Unit(benchmark::kMillisecond);

}  // namespace
