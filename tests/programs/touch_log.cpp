// The desktop host with a scene that prints every touch it gets, so that tests
// see where and on which frame a --taps script's touches arrive:
//   touch_log [desktop host options]
// prints "touch FRAME began|ended ID X Y" (FRAME: the frames run before it)
// and, at each touch that begins, "wall FRAME SECONDS", the engine's wall clock.
#include <cstdio>
#include <string>
#include <vector>

#include "desktop_host.h"
#include "engine/base/clock.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/touch.h"
#include "engine/scene/scene.h"
#include "options.h"

namespace {

void print(const char* phase, const eng::Touch& touch) {
    std::printf("touch %lu %s %d %g %g\n", eng::Director::getInstance()->getTotalFrames(), phase,
                touch.getId(), touch.getLocation().x, touch.getLocation().y);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    host::HostOptions options;
    std::string error;
    if (!host::parseHostOptions(args, &options, &error)) {
        std::fprintf(stderr, "%s\nusage: touch_log [OPTIONS]\n%s", error.c_str(),
                     host::hostOptionsUsage());
        return 2;
    }
    host::HostedApp app;
    app.start = [] {
        eng::Director& director = *eng::Director::getInstance();
        director.runWithScene(eng::Scene::create());
        auto* listener = eng::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [](eng::Touch* touch, eng::Event*) {
            print("began", *touch);
            std::printf("wall %lu %lld\n", eng::Director::getInstance()->getTotalFrames(),
                        static_cast<long long>(eng::clock().wallSeconds()));
            return true;
        };
        listener->onTouchEnded = [](eng::Touch* touch, eng::Event*) { print("ended", *touch); };
        director.getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    };
    app.stop = [] { std::fflush(stdout); };
    return host::runDesktopHost(options, app);
}
