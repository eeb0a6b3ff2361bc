// One frame of a running classic game with the field full (rows from below
// the screen up to 2.5 screen heights, scrolling, rows added and dropped, the
// missed-row test and its banners): headless with the null renderer, and the
// same frame drawn offscreen by the SDL renderer at 640 x 1136. The field is
// built afresh (outside the timing) every 20 s of play so that it never runs
// out of rows. Counters give the median and 99th percentile in milliseconds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/backend/headless/headless_input.h"
#include "engine/backend/headless/headless_session.h"
#include "engine/backend/sdl/frame_stats.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "game/MainGame.h"
#include "host/play_driver/running_play_screen.h"
#include "shipped_game.h"

namespace {

constexpr int kFramesPerField = 1200;

double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A new classic game of the shipped song, its start tile tapped and two
// seconds played, so the field is full and scrolling. False when it cannot
// be built.
bool startFullField(eng::HeadlessSession& session, eng::HeadlessInput& input) {
    eng::Scene* scene = bench_support::classicPlayScene();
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
    bench_support::useShippedResources();
    {
        eng::HeadlessSession session;
        eng::FrameStats stats;
        stepFullFields(state, session, nullptr, stats);
        state.counters["frame_median_ms"] = stats.update().median * 1e3;
        state.counters["frame_p99_ms"] = stats.update().p99 * 1e3;
        session.director().replaceScene(eng::Scene::create());
        session.stepFrame();
        bench_support::releaseGameData();
    }
}
BENCHMARK(BM_MainGameFrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_MainGameFrameDrawnOffscreen(benchmark::State& state) {
    bench_support::useShippedResources();
    {
        eng::HeadlessSession session;
        std::unique_ptr<eng::SdlRenderer> renderer = eng::SdlRenderer::createOffscreen(640, 1136);
        if (!renderer) {
            state.SkipWithError("no offscreen renderer");
            bench_support::releaseGameData();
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
        bench_support::releaseGameData();
    }
}
BENCHMARK(BM_MainGameFrameDrawnOffscreen)->Unit(benchmark::kMillisecond);

// The headless frame over a field held at state.range(0) rows: rows are
// added above the field (addTiles, outside the timing) whenever the frame
// dropped some, so the field is larger than play keeps it (about 11 rows;
// the game refills a smaller field in its next frames, so none is held; the
// shipped song has too few rows for many more than 40).
// Only the frame is timed; the fit shows how its cost grows with the rows.
void BM_MainGameFrameByRows(benchmark::State& state) {
    const size_t rows = size_t(state.range(0));
    bench_support::useShippedResources();
    {
        eng::HeadlessSession session;
        eng::HeadlessInput input;
        auto rowsOn = [](const MainGame& play) { return play.getTileLayer()->getChildrenCount() - 1; };
        int framesLeft = 0;
        for (auto _ : state) {
            MainGame* play = play_driver::runningPlayScreen();
            if (framesLeft == 0 || !play || play->isEnded()) {
                play = startFullField(session, input) ? play_driver::runningPlayScreen() : nullptr;
                framesLeft = kFramesPerField;
            }
            // A song that has run out of rows adds none: the field starts
            // again, unless even a new one cannot hold that many.
            bool fresh = false;
            while (framesLeft > 0 && play && !play->isEnded() && rowsOn(*play) < rows) {
                const size_t before = rowsOn(*play);
                play->addTiles();
                if (rowsOn(*play) > before)
                    continue;
                if (fresh || !startFullField(session, input)) {
                    play = nullptr;
                    break;
                }
                play = play_driver::runningPlayScreen();
                framesLeft = kFramesPerField;
                fresh = true;
            }
            if (!play) {
                state.SkipWithError("no field of that many rows could be built");
                break;
            }
            const double start = nowSeconds();
            session.stepFrame();
            state.SetIterationTime(nowSeconds() - start);
            --framesLeft;
        }
        state.SetComplexityN(state.range(0));
        session.director().replaceScene(eng::Scene::create());
        session.stepFrame();
        bench_support::releaseGameData();
    }
}
BENCHMARK(BM_MainGameFrameByRows)
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->UseManualTime()
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
