// `start [--now SECONDS]` (also what the headless host runs without a
// command): the game's own start-up on the real director, frame by frame on a
// simulated clock (starting at --now, seconds since 1970), up to the title
// screen; each step is printed, then the run ends.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "GameStart.h"
#include "LogoLayer.h"
#include "command.h"
#include "engine/backend/headless/null_renderer.h"
#include "engine/backend/headless/recording_audio.h"
#include "engine/base/clock.h"
#include "engine/core/director.h"
#include "engine/platform/audio_engine.h"
#include "engine/scene/scene.h"
#include "select/StartScene.h"

namespace {

constexpr int kFramesPerSecond = 60;
// The logo stays 0.2 s; two seconds is ample and still ends a stuck start-up.
constexpr int kMaxFrames = 2 * kFramesPerSecond;

// The screen the running scene holds, as far as the start-up goes.
const char* shownScreen() {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    if (running == nullptr || running->getChildren().empty()) {
        return nullptr;
    }
    eng::Node* layer = running->getChildren().front();
    if (dynamic_cast<LogoLayer*>(layer)) {
        return "logo";
    }
    if (dynamic_cast<StartScene*>(layer)) {
        return "title";
    }
    return nullptr;
}

// The clock's start from the arguments (none: the clock's default); false
// for anything but "--now SECONDS" with a whole number the game's int seconds hold.
bool readStartOptions(const std::vector<std::string>& args, std::optional<int64_t>* now) {
    if (args.empty())
        return true;
    constexpr int64_t kMaxNow = 2147483647 - 86400;  // local seconds in any time zone
    const std::string digits = args.size() == 2 ? args[1] : "";
    if (args[0] != "--now" || digits.empty() || digits.size() > 10 ||
        digits.find_first_not_of("0123456789") != std::string::npos || std::stoll(digits) > kMaxNow)
        return false;
    *now = std::stoll(digits);
    return true;
}

int runStart(const std::vector<std::string>& args) {
    std::optional<int64_t> now;
    if (!readStartOptions(args, &now)) {
        std::fprintf(stderr, "start takes only --now SECONDS (whole seconds since 1970)\n");
        return 2;
    }
    eng::ManualClock clock;
    if (now)
        clock.setWallSeconds(*now);
    eng::setClock(&clock);
    eng::NullRenderer renderer;
    eng::RecordingAudio audio;
    eng::AudioEngine::install(&audio);
    eng::Director& director = *eng::Director::getInstance();
    director.setRenderer(&renderer);

    std::printf("frame   0  starting the game\n");
    startGame();
    std::string lastScreen;
    int frame = 1;
    for (; frame <= kMaxFrames; ++frame) {
        director.mainLoop();
        clock.advance(1.0 / kFramesPerSecond);
        const char* screen = shownScreen();
        if (screen != nullptr && lastScreen != screen) {
            lastScreen = screen;
            std::printf("frame %3d  %s scene running\n", frame, screen);
        }
        if (lastScreen == "title") {
            break;
        }
    }
    bool reached = lastScreen == "title";
    if (!reached) {
        std::fprintf(stderr, "start: no title screen after %d frames\n", kMaxFrames);
    }
    director.end();
    director.mainLoop();
    stopGame();
    eng::AudioEngine::install(nullptr);
    eng::setClock(nullptr);
    std::printf("%s after %d frames\n", reached ? "title reached" : "stopped", frame);
    return reached ? 0 : 1;
}

host::CommandRegistration registration{
    {"start",
     "start [--now SECONDS] the game's start-up up to the title screen (the default), "
     "its clock starting at SECONDS since 1970",
     &runStart}};

}  // namespace
