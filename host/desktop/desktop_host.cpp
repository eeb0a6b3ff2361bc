#include "desktop_host.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/DataManager.h"
#include "engine/backend/headless/headless_input.h"
#include "engine/backend/headless/null_renderer.h"
#include "engine/backend/sdl/frame_stats.h"
#include "engine/backend/sdl/sdl_audio.h"
#include "engine/backend/sdl/sdl_input.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/backend/sdl/sdl_window.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/director.h"
#include "engine/platform/audio_engine.h"
#include "engine/platform/device.h"
#include "engine/ui/ime.h"
#include "engine/scene/scene.h"
#include "host/play_driver/game_catalogue.h"
#include "host/play_driver/game_choice.h"
#include "host/play_driver/player.h"
#include "host_clock.h"
#include "select/StartScene.h"
#include "touch_script_file.h"

namespace host {
namespace {

const eng::Size kDesignSize(640, 1136);
const char* const kWindowIcon = "desktop/window_icon.png";  // generated art
// What the game asks of a GL window: 32-bit colour, depth 24, stencil 8.
const eng::GlContextAttributes kContextAttributes{8, 8, 8, 8, 24, 8};

double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// A chosen video driver (SDL_VIDEODRIVER=offscreen, say) needs no display.
bool displayAvailable() {
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("SDL_VIDEODRIVER");
}

// Keeps SDL to the display the environment names: when that display is not
// there SDL would go on to its offscreen driver, and the game would run in a
// window nobody sees. A driver chosen with SDL_VIDEODRIVER stays chosen.
void keepToTheNamedDisplay() {
    if (isSet("SDL_VIDEODRIVER"))
        return;
    std::string drivers = isSet("WAYLAND_DISPLAY") ? "wayland" : "";
    if (isSet("DISPLAY"))
        drivers += drivers.empty() ? "x11" : ",x11";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// The mixer with `frames` sample frames per buffer; a device that refuses
// fewer than 512 gets 512.
constexpr int kFallbackAudioBufferFrames = 512;

std::unique_ptr<eng::SdlAudio> openMixer(int frames) {
    std::unique_ptr<eng::SdlAudio> audio = eng::SdlAudio::open(frames);
    if (!audio && frames < kFallbackAudioBufferFrames) {
        eng::log("host: no %d-frame sound buffer on this device; trying %d", frames,
                 kFallbackAudioBufferFrames);
        audio = eng::SdlAudio::open(kFallbackAudioBufferFrames);
    }
    return audio;
}

// The sound device, or SDL's dummy driver headless or when no device opens,
// so every sound call still goes through the real mixer. Null (silent) when
// even that fails.
std::unique_ptr<eng::SdlAudio> openAudio(bool headless, int bufferFrames) {
    if (headless && !isSet("SDL_AUDIODRIVER"))
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    std::unique_ptr<eng::SdlAudio> audio = openMixer(bufferFrames);
    if (!audio && !headless) {
        eng::log("host: no sound device; playing into SDL's dummy driver");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        audio = openMixer(bufferFrames);
    }
    if (!audio)
        eng::log("host: running without sound");
    return audio;
}

// The sound's buffers at the end of a run: printed with --stats; logged when
// some came too late in a window, where the player heard them as gaps.
void reportAudioBuffers(const eng::SdlAudio& audio, bool stats, bool windowed) {
    const unsigned late = audio.underruns();
    const unsigned mixed = audio.buffersMixed();
    if (stats)
        std::printf("audio: %d-frame buffers, %u underruns in %u buffers\n", audio.bufferFrames(),
                    late, mixed);
    if (windowed && late > 0)
        eng::log("host: %u of %u sound buffers came too late (underruns) at %d frames%s", late,
                 mixed, audio.bufferFrames(),
                 audio.bufferFrames() < kFallbackAudioBufferFrames ? "; try --audio-buffer 512"
                                                                   : "");
}

// Runs frames and keeps their times; puts the script's clock settings and
// touches in before the frames they are due (as a host dispatches real input,
// between frames); takes the screenshot when it is due.
class FrameRunner {
  public:
    FrameRunner(const HostOptions& options, int frames, DesktopScript script, HostClock& clock,
                eng::SdlRenderer& renderer)
        : options_(options),
          frames_(frames),
          clockSettings_(std::move(script.clockSettings)),
          clock_(clock),
          typing_(std::move(script.typing)),
          script_(std::move(script.touches)),
          renderer_(renderer) {}

    // One director frame; false once the run is over.
    bool step() {
        eng::Director& director = *eng::Director::getInstance();
        if (director.hasEnded())
            return false;
        const unsigned long framesBefore = director.getTotalFrames();
        for (; nextClockSetting_ < clockSettings_.size() &&
               clockSettings_[nextClockSetting_].frame <= static_cast<int>(framesBefore);
             ++nextClockSetting_)
            clock_.setWallSeconds(clockSettings_[nextClockSetting_].wallSeconds);
        script_.beforeFrame(static_cast<int>(framesBefore), nullptr, scriptInput_);
        typeDueText(static_cast<int>(framesBefore));
        const double start = nowSeconds();
        director.mainLoop();
        const double total = nowSeconds() - start;
        if (director.getTotalFrames() == framesBefore)
            return !director.hasEnded();
        const double draw = renderer_.getLastDrawSeconds();
        stats_.add(total > draw ? total - draw : 0, draw);
        if (!options_.screenshot.empty() &&
            director.getTotalFrames() == static_cast<unsigned long>(frames_)) {
            saveScreenshot();
            screenshotTaken_ = true;
        }
        return true;
    }

    const eng::FrameStats& stats() const { return stats_; }
    bool failed() const { return failed_; }
    bool screenshotTaken() const { return screenshotTaken_; }

  private:
    // After the frame's touches, which may have attached a field to type in.
    void typeDueText(int frame) {
        eng::ImeDispatcher& ime = eng::ImeDispatcher::instance();
        for (; nextTyping_ < typing_.size() && typing_[nextTyping_].frame <= frame; ++nextTyping_) {
            const TypingStep& step = typing_[nextTyping_];
            if (!step.text.empty())
                ime.dispatchInsertText(step.text);
            for (int i = 0; i < step.deletions; ++i)
                ime.dispatchDeleteBackward();
        }
    }

    void saveScreenshot() {
        const std::string path = std::filesystem::absolute(options_.screenshot).string();
        failed_ = !renderer_.renderToImage(path, int(kDesignSize.width), int(kDesignSize.height));
        if (!failed_)
            eng::log("host: screenshot saved to %s", path.c_str());
    }

    const HostOptions& options_;
    const int frames_;
    const std::vector<ClockSetting> clockSettings_;
    size_t nextClockSetting_ = 0;
    HostClock& clock_;
    const std::vector<TypingStep> typing_;
    size_t nextTyping_ = 0;
    // The script's touch input, beside the window's: a person may go on after it.
    play_driver::ScriptedPlayer script_;
    eng::HeadlessInput scriptInput_;
    eng::SdlRenderer& renderer_;
    eng::FrameStats stats_;
    bool failed_ = false;
    bool screenshotTaken_ = false;
};

bool titleRunning() {
    const eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    if (!running)
        return false;
    for (const eng::Node* child : running->getChildren())
        if (dynamic_cast<const StartScene*>(child))
            return true;
    return false;
}

// A window is played by a person: each launch draws anew unless --seed
// repeats one. A headless run keeps the source's fixed seed, so it repeats.
void seedRandomSource(const HostOptions& options, bool windowed) {
    if (options.seed) {
        eng::random().seed(*options.seed);
        return;
    }
    if (!windowed)
        return;
    const auto seed = static_cast<unsigned long long>(
        std::chrono::system_clock::now().time_since_epoch().count());
    eng::random().seed(seed);
    eng::log("host: random seed %llu, from the clock (--seed %llu plays it again)", seed, seed);
}

// Plays `game` once the start-up has reached the title screen, set up as the
// headless play driver sets it up. A song id that names no game ends the run
// and sets `*refused`; a game that cannot be set up otherwise is logged and
// the title stays.
void startGameAfterTitle(const play_driver::GameChoice& game, std::shared_ptr<bool> refused) {
    eng::Director& director = *eng::Director::getInstance();
    auto listener = std::make_shared<int>(0);
    *listener = director.addAfterDrawListener([game, listener, refused] {
        if (!titleRunning())
            return;
        eng::Director::getInstance()->removeAfterDrawListener(*listener);
        if (!play_driver::findGame(game.type, game.songId)) {
            eng::log("host: song %d not started: %s", game.songId,
                     play_driver::noSuchGame(game.type, game.songId).c_str());
            *refused = true;
            eng::Director::getInstance()->end();
            return;
        }
        std::string error;
        if (!play_driver::setUpGame(game, &error)) {
            eng::log("host: song %d not started: %s", game.songId, error.c_str());
            return;
        }
        if (eng::Scene* play = play_driver::buildPlayScene())
            eng::Director::getInstance()->replaceScene(play);
        else
            eng::log("host: song %d not started: no play screen", game.songId);
    });
}

void runWindowed(eng::SdlWindow& window, FrameRunner& runner) {
    eng::Director& director = *eng::Director::getInstance();
    director.setFrameSize(window.getSize());
    eng::SdlInput input(eng::AppLifecycle::instance());
    double nextFrame = nowSeconds();
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            input.handleEvent(event);
        if (!runner.step() || runner.screenshotTaken())
            break;
        window.renderer().present();
        // Frames at the director's rate whatever the display's refresh; a
        // late frame does not make the next ones hurry.
        nextFrame += director.getAnimationInterval();
        const double wait = nextFrame - nowSeconds();
        if (wait > 0)
            SDL_Delay(Uint32(wait * 1000));
        else
            nextFrame = nowSeconds();
    }
}

// Offscreen nobody sees the frames: unless --stats times them, only the last
// two of the script's are drawn (the screenshot's among them), so that a long
// scripted run costs little. Nothing the game does depends on being drawn.
constexpr int kDrawnLastFrames = 2;

// The script's frames, then the frames the app's awaited reports need.
void runHeadless(int frames, const HostedApp& app, FrameRunner& runner, HostClock& clock,
                 eng::SdlRenderer& renderer, bool drawAll) {
    eng::Director& director = *eng::Director::getInstance();
    director.setFrameSize(kDesignSize);
    eng::NullRenderer unseen;
    const auto frame = [&](bool drawn) {
        director.setRenderer(drawn ? static_cast<eng::Renderer*>(&renderer) : &unseen);
        if (app.beforeFrame)
            app.beforeFrame();
        if (!runner.step())
            return false;
        clock.advance(director.getAnimationInterval());
        return true;
    };
    bool running = true;
    for (int done = 0; done < frames && running; ++done)
        running = frame(drawAll || done >= frames - kDrawnLastFrames);
    const auto awaits = [&] { return app.awaitsReports && app.awaitsReports(); };
    int extra = 0;
    for (; running && extra < kMaxAwaitedFrames && awaits(); ++extra)
        running = frame(drawAll);
    if (running && awaits())
        eng::log("host: reports still awaited after %d more frames; the run ends without them",
                 kMaxAwaitedFrames);
    else if (extra > 0)
        eng::log("host: %d more frames for the awaited reports", extra);
    director.setRenderer(&renderer);
}

}  // namespace

bool runsHeadless(const HostOptions& options) {
    return options.headless || !displayAvailable();
}

int runDesktopHost(const HostOptions& options, const HostedApp& app) {
    DesktopScript script;
    std::string scriptError;
    if (!loadTouchScript(options, &script, &scriptError)) {
        std::fprintf(stderr, "%s\n", scriptError.c_str());
        return 2;
    }
    const int frames = runFrames(options, script);
    applyHostOptions(options);
    eng::Director& director = *eng::Director::getInstance();
    director.setDesignResolutionSize(kDesignSize.width, kDesignSize.height);

    std::unique_ptr<eng::SdlWindow> window;
    if (!runsHeadless(options)) {
        keepToTheNamedDisplay();
        window = eng::SdlWindow::open("Tiles", kDesignSize, kContextAttributes);
        if (!window) {
            eng::log("host: no window opens on this display; --headless runs without one");
            return 1;
        }
        window->setIcon(kWindowIcon);
    } else if (!options.headless) {
        eng::log("host: no display; running headless");
    }
    seedRandomSource(options, window != nullptr);
    std::unique_ptr<eng::SdlRenderer> offscreen;
    if (!window) {
        offscreen =
            eng::SdlRenderer::createOffscreen(int(kDesignSize.width), int(kDesignSize.height));
        if (!offscreen)
            return 1;
    }
    eng::SdlRenderer& renderer = window ? window->renderer() : *offscreen;
    std::unique_ptr<eng::SdlAudio> audio = openAudio(!window, options.audioBufferFrames);
    eng::AudioEngine::install(audio.get());
    director.setRenderer(&renderer);

    // From start-up on, so that the first screens see --now too.
    HostClock clock(!window, options.now);
    app.start();
    if (options.style)
        DataManager::getInstance()->setStyle(*options.style);
    auto songRefused = std::make_shared<bool>(false);
    if (options.game)
        startGameAfterTitle(*options.game, songRefused);
    FrameRunner runner(options, frames, std::move(script), clock, renderer);
    if (window)
        runWindowed(*window, runner);
    else
        runHeadless(frames, app, runner, clock, renderer, options.stats);
    // Ends a run that stopped at its frame count, then lets the last frame purge.
    director.end();
    director.mainLoop();
    if (app.stop)
        app.stop();

    director.setRenderer(nullptr);
    eng::AudioEngine::install(nullptr);
    if (options.stats)
        std::printf("%s\n", runner.stats().describe().c_str());
    if (audio)
        reportAudioBuffers(*audio, options.stats, window != nullptr);
    return runner.failed() || *songRefused ? 1 : 0;
}

}  // namespace host
