// Touch to sound, through the real path: a left click is pushed as SDL mouse
// events from a second thread at a random moment; a frame loop at 60 Hz
// polls SDL's events right before each frame, as the desktop host does; the
// play screen of a classic game judges the click and its note starts in the
// action step; SDL_mixer mixes it on SDL's dummy driver, and a post-mix hook
// notes when the first non-silent sample is due out. A tap's latency is that
// moment minus the push, plus one buffer for the device's queue, which the
// dummy driver lacks. Per mixing buffer size (sample frames): the time
// column is the mean tap latency; counters give the median, 10th and 90th
// percentile in milliseconds.
//
// Only the taps that complete a row of normal tiles with a note at no delay
// are measured, each from silence (notes still sounding are stopped first);
// the other rows are played at once from the loop without being measured.
#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "engine/backend/headless/headless_session.h"
#include "engine/backend/sdl/sdl_audio.h"
#include "engine/backend/sdl/sdl_input.h"
#include "engine/core/director.h"
#include "engine/platform/device.h"
#include "engine/scene/scene.h"
#include "game/MainGame.h"
#include "game/StandardTiles.h"
#include "game/TileBase.h"
#include "game/Tiles.h"
#include "host/play_driver/running_play_screen.h"
#include "shipped_game.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTapsPerBufferSize = 200;
constexpr double kFrameSeconds = 1.0 / 60;
const eng::Size kDesignSize(640, 1136);
// A tap not heard by then made no sound; it is not counted.
constexpr auto kGiveUpAfter = std::chrono::milliseconds(500);
constexpr int kFramesToSettle = 120;

double secondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Notes, from the mixer's post-mix hook on the audio thread, when the first
// non-silent sample after the push of a watched click is due out.
class SoundWatch {
  public:
    // Hooks the open mixer (16-bit samples); unhooks on destruction.
    SoundWatch() {
        Uint16 format = 0;
        Mix_QuerySpec(&frequency_, &format, &channels_);
        valid_ = format == AUDIO_S16SYS;
        Mix_SetPostMix(&SoundWatch::onMixed, this);
    }
    ~SoundWatch() { Mix_SetPostMix(nullptr, nullptr); }
    SoundWatch(const SoundWatch&) = delete;
    SoundWatch& operator=(const SoundWatch&) = delete;

    bool valid() const { return valid_; }
    // From the pushing thread, right before the push.
    void arm(Clock::time_point pushedAt) {
        pushedAt_ = pushedAt;
        heard_.store(false);
        armed_.store(true);
    }
    // Forgets the last tap heard, and one armed but not heard yet.
    void disarm() {
        armed_.store(false);
        heard_.store(false);
    }
    // Seconds from the push to the first sound due out; none until heard.
    std::optional<double> heardAfter() const {
        if (!heard_.load())
            return std::nullopt;
        return secondsBetween(pushedAt_, heardAt_);
    }

  private:
    static void onMixed(void* self, Uint8* stream, int bytes) {
        auto* watch = static_cast<SoundWatch*>(self);
        if (!watch->armed_.load())
            return;
        const auto* samples = reinterpret_cast<const Sint16*>(stream);
        const int count = bytes / int(sizeof(Sint16));
        const Sint16* loud =
            std::find_if(samples, samples + count, [](Sint16 sample) { return sample != 0; });
        if (loud == samples + count)
            return;
        const double frame = double((loud - samples) / watch->channels_);
        watch->heardAt_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(frame / watch->frequency_));
        watch->armed_.store(false);
        watch->heard_.store(true);
    }

    int frequency_ = 0;
    int channels_ = 0;
    bool valid_ = false;
    std::atomic<bool> armed_{false};
    std::atomic<bool> heard_{false};
    Clock::time_point pushedAt_;  // written before armed_, read after heard_
    Clock::time_point heardAt_;   // written before heard_
};

// A left click (button down, then up) at a window point, as SDL events.
void pushClick(eng::Vec2 windowPoint) {
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.button.which = 0;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = int(windowPoint.x);
    event.button.y = int(windowPoint.y);
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.state = SDL_PRESSED;
    SDL_PushEvent(&event);
    event.type = SDL_MOUSEBUTTONUP;
    event.button.state = SDL_RELEASED;
    SDL_PushEvent(&event);
}

// The second thread: clicks after a delay, arming the watch at the push.
class DelayedClicker {
  public:
    explicit DelayedClicker(SoundWatch& watch) : watch_(watch), thread_([this] { run(); }) {}
    ~DelayedClicker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    DelayedClicker(const DelayedClicker&) = delete;
    DelayedClicker& operator=(const DelayedClicker&) = delete;

    void clickAfter(double seconds, eng::Vec2 windowPoint) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            request_ = Request{seconds, windowPoint};
        }
        wake_.notify_one();
    }

  private:
    struct Request {
        double seconds = 0;
        eng::Vec2 point;
    };

    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return quit_ || request_; });
            if (quit_)
                return;
            const Request request = *request_;
            request_.reset();
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::duration<double>(request.seconds));
            watch_.arm(Clock::now());
            pushClick(request.point);
            lock.lock();
        }
    }

    SoundWatch& watch_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Request> request_;
    bool quit_ = false;
    std::thread thread_;
};

// Whether completing `row` now sounds a note at once: every tile a normal one
// and some bottom segment holding a note (not a rest) at no delay.
bool soundsAtOnce(const TileBase& row) {
    bool note = false;
    for (eng::Node* child : row.getChildren()) {
        auto* tile = dynamic_cast<Tiles*>(child);
        if (!tile)
            continue;
        if (tile->tileType != Tiles::TILE_NORMAL || tile->hidden)
            return false;
        if (auto* bottom = dynamic_cast<StandardTiles*>(tile->getChildByTag(0)))
            for (const TileInfo& info : bottom->tileInfos)
                note = note || (info.offset == 0 && std::strcmp(info.name, "silence.mp3") != 0);
    }
    return note && !row.bigRow;
}

// The next click of a perfect player on `game`, once the oldest pending row
// is down to H/3 (as the headless auto-player plays): the middle of the
// lowest segment of its first tile left, in window coordinates; `measured`
// when that click completes a row that sounds at once.
struct Click {
    eng::Vec2 windowPoint;
    bool measured = false;
};

std::optional<Click> nextClick(const MainGame& game) {
    const float height = kDesignSize.height;
    if (game.isPaused() || game.isEnded() || game.getPendingRows().empty())
        return std::nullopt;
    const TileBase& row = *game.getPendingRows().front();
    if (row.convertToWorldSpace(eng::Vec2()).y > height / 3)
        return std::nullopt;
    std::vector<const Tiles*> left;
    for (eng::Node* child : row.getChildren())
        if (auto* tile = dynamic_cast<const Tiles*>(child))
            if (!tile->hidden && tile->tapsLeft > 0)
                left.push_back(tile);
    if (left.empty())
        return std::nullopt;
    const float segment = left.front()->tileType == Tiles::TILE_BIG ? height / 2 : height / 4;
    const eng::Vec2 middle = left.front()->convertToWorldSpace(eng::Vec2(0, segment / 2));
    if (middle.y < 0)
        return std::nullopt;
    // No note of an earlier row still waits for its delay.
    const bool measured =
        left.size() == 1 && soundsAtOnce(row) && game.getNumberOfRunningActions() == 0;
    return Click{eng::Vec2(middle.x, height - middle.y), measured};
}

double percentile(std::vector<double> samples, double share) {
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const size_t rank = size_t(share * double(samples.size() - 1) + 0.5);
    return samples[rank];
}

// Runs frames at 60 Hz, as the desktop host's window does, playing the game
// and measuring one tap per benchmark iteration.
class TapLatencyRun {
  public:
    TapLatencyRun(eng::HeadlessSession& session, eng::SdlAudio& audio)
        : session_(session), audio_(audio), clicker_(watch_),
          input_(eng::AppLifecycle::instance()) {}

    bool valid() const { return watch_.valid(); }

    // Plays until a measured tap is heard; its latency in seconds (without
    // the device's buffer), none when no game can be built.
    std::optional<double> measureOneTap() {
        for (;;) {
            if (!playScreen() && !startGame())
                return std::nullopt;
            endFrame();
            if (waitingSince_) {
                if (std::optional<double> heard = watch_.heardAfter()) {
                    waitingSince_.reset();
                    return heard;
                }
                if (Clock::now() - *waitingSince_ > kGiveUpAfter) {
                    watch_.disarm();
                    waitingSince_.reset();
                    ++unheard_;
                }
                continue;
            }
            const MainGame* game = playScreen();
            const std::optional<Click> click = game ? nextClick(*game) : std::nullopt;
            if (!click)
                continue;
            if (!click->measured) {
                pushClick(click->windowPoint);
                continue;
            }
            audio_.stopAllEffects();
            watch_.disarm();
            // Two frames of spread, so the click falls anywhere in the frame.
            clicker_.clickAfter(delay_(random_), click->windowPoint);
            waitingSince_ = Clock::now();
        }
    }

    int games() const { return games_; }
    int unheard() const { return unheard_; }

  private:
    // The running play screen; an ended game stays until its result screen
    // has replaced it.
    MainGame* playScreen() const { return play_driver::runningPlayScreen(); }

    // A new game on fresh game data, so that every game starts as the first
    // (the player's store would otherwise move on to instrument trials);
    // outside any measurement.
    bool startGame() {
        eng::Director& director = session_.director();
        director.replaceScene(eng::Scene::create());
        for (int frame = 0; frame < kFramesToSettle && director.isSceneChangePending(); ++frame)
            session_.stepFrame(kFrameSeconds);
        bench_support::releaseGameData();
        bench_support::useShippedResources();
        eng::Scene* scene = bench_support::classicPlayScene();
        if (!scene)
            return false;
        director.replaceScene(scene);
        session_.stepFrame(kFrameSeconds);
        ++games_;
        return playScreen() != nullptr;
    }

    // Sleeps to the next frame's time, polls the events and runs the frame.
    void endFrame() {
        nextFrame_ += std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(kFrameSeconds));
        if (nextFrame_ > Clock::now())
            std::this_thread::sleep_until(nextFrame_);
        else
            nextFrame_ = Clock::now();
        SDL_Event event;
        // After SDL's events were restarted for the next buffer size, SDL
        // posted a quit nobody asked for; this loop is never told to quit.
        while (SDL_PollEvent(&event))
            if (event.type != SDL_QUIT)
                input_.handleEvent(event);
        session_.stepFrame(kFrameSeconds);
    }

    eng::HeadlessSession& session_;
    eng::SdlAudio& audio_;
    SoundWatch watch_;
    DelayedClicker clicker_;
    eng::SdlInput input_;
    std::mt19937 random_{7};
    std::uniform_real_distribution<double> delay_{0, 2 * kFrameSeconds};
    Clock::time_point nextFrame_ = Clock::now();
    std::optional<Clock::time_point> waitingSince_;
    int games_ = 0;
    int unheard_ = 0;
};

void BM_TapToSound(benchmark::State& state) {
    const int bufferFrames = int(state.range(0));
    bench_support::useShippedResources();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<eng::SdlAudio> audio = eng::SdlAudio::open(bufferFrames);
    if (!audio || SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        state.SkipWithError("no mixer on SDL's dummy driver");
        bench_support::releaseGameData();
        return;
    }
    eng::AudioEngine::install(audio.get());
    {
        eng::HeadlessSession session;
        session.director().setDesignResolutionSize(kDesignSize.width, kDesignSize.height);
        session.director().setFrameSize(kDesignSize);
        TapLatencyRun run(session, *audio);
        if (!run.valid())
            state.SkipWithError("the mixer does not mix 16-bit samples");
        int frequency = 0;
        Mix_QuerySpec(&frequency, nullptr, nullptr);
        const double bufferSeconds = double(bufferFrames) / frequency;
        std::vector<double> latencies;
        for (auto _ : state) {
            const std::optional<double> heard = run.measureOneTap();
            if (!heard) {
                state.SkipWithError("the play screen could not be built");
                break;
            }
            latencies.push_back(*heard + bufferSeconds);
            state.SetIterationTime(latencies.back());
        }
        state.counters["median_ms"] = percentile(latencies, 0.5) * 1e3;
        state.counters["p10_ms"] = percentile(latencies, 0.1) * 1e3;
        state.counters["p90_ms"] = percentile(latencies, 0.9) * 1e3;
        state.counters["buffer_ms"] = bufferSeconds * 1e3;
        state.counters["underruns"] = audio->underruns();
        state.counters["games"] = run.games();
        state.counters["unheard_taps"] = run.unheard();
        session.director().replaceScene(eng::Scene::create());
        session.stepFrame();
    }
    eng::AudioEngine::install(nullptr);
    bench_support::releaseGameData();
    audio.reset();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
BENCHMARK(BM_TapToSound)
    ->Arg(256)
    ->Arg(512)
    ->Iterations(kTapsPerBufferSize)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
