// The desktop host with a scene that prints every touch it gets, so that tests
// see where and on which frame a --taps script's touches arrive:
//   touch_log [desktop host options]
// prints "touch FRAME began|ended ID X Y" (FRAME: the frames run before it)
// and, at each touch that begins, "wall FRAME SECONDS", the engine's wall clock;
// it is attached to the input method and prints "typed FRAME [TEXT]" for typed
// text and "deleted FRAME" for each press of the delete key.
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
#include "engine/ui/ime.h"
#include "options.h"

namespace {

void print(const char* phase, const eng::Touch& touch) {
    std::printf("touch %lu %s %d %g %g\n", eng::Director::getInstance()->getTotalFrames(), phase,
                touch.getId(), touch.getLocation().x, touch.getLocation().y);
}

unsigned long frame() {
    return eng::Director::getInstance()->getTotalFrames();
}

class TypingLog : public eng::ImeDelegate {
  protected:
    void insertText(const std::string& text) override {
        std::printf("typed %lu [%s]\n", frame(), text.c_str());
    }
    void deleteBackward() override { std::printf("deleted %lu\n", frame()); }
};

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
    TypingLog typingLog;
    host::HostedApp app;
    app.start = [&typingLog] {
        typingLog.attachWithIME();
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
