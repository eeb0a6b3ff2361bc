// The desktop host with the Java part's simulated store and a scene that
// buys on every touch in the lower half of the window and plays a rewarded
// video on every touch in the upper half, so that tests see on which frame
// the Java part's answers reach the game:
//   store_log [desktop host options]
// prints "buy FRAME" for each purchase started, "video FRAME" for each video,
// and "bought FRAME ID", "failed FRAME" or "watched FRAME" when the game's
// tick would take an answer up (FRAME: the frames run before it).
#include <cstdio>
#include <string>
#include <vector>

#include "BridgeAd.h"
#include "desktop_host.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/scheduler.h"
#include "engine/core/touch.h"
#include "engine/scene/scene.h"
#include "host/desktop/java/java_part.h"
#include "options.h"

namespace {

const char* const kProduct = "test.gem.pack";
constexpr float kVideoAbove = 568;  // half the design height

unsigned long framesRun() {
    return eng::Director::getInstance()->getTotalFrames();
}

// What the game's tick takes up, looked at where it would look (every frame).
void printAnswers() {
    for (const std::string& id : BridgeAd::GetBoughtItems())
        std::printf("bought %lu %s\n", framesRun(), id.c_str());
    if (BridgeAd::NeedBuyFailed())
        std::printf("failed %lu\n", framesRun());
    if (BridgeAd::NeedVideoFinished())
        std::printf("watched %lu\n", framesRun());
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    host::HostOptions options;
    std::string error;
    if (!host::parseHostOptions(args, &options, &error)) {
        std::fprintf(stderr, "%s\nusage: store_log [OPTIONS]\n%s", error.c_str(),
                     host::hostOptionsUsage());
        return 2;
    }
    const host::StoreTiming timing =
        host::runsHeadless(options) ? host::StoreTiming::Frames : host::StoreTiming::WallTime;
    host::HostedApp app;
    app.start = [timing] {
        host::startJavaPart(host::kJavaPartJar, timing);
        eng::Director& director = *eng::Director::getInstance();
        director.runWithScene(eng::Scene::create());
        auto* listener = eng::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
        listener->onTouchEnded = [](eng::Touch* touch, eng::Event*) {
            if (touch->getLocation().y > kVideoAbove) {
                std::printf("video %lu\n", framesRun());
                BridgeAd::showVungle();
                return;
            }
            std::printf("buy %lu\n", framesRun());
            BridgeAd::GoogleItemBuy(kProduct);
        };
        director.getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        director.getScheduler()->schedule([](float) { printAnswers(); }, &director, 0,
                                          eng::Scheduler::kRepeatForever, 0, false, "answers");
    };
    app.stop = [] { std::fflush(stdout); };
    app.beforeFrame = host::javaPartFrameBegins;
    app.awaitsReports = host::javaPartAwaitsStoreAnswers;
    return host::runDesktopHost(options, app);
}
