// `demo`: a few nodes with actions, stepped for two simulated seconds on the
// real director, printing what happened.
#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "engine/backend/headless/null_renderer.h"
#include "engine/base/clock.h"
#include "engine/core/director.h"
#include "host/common/demo_scene.h"

namespace {

constexpr int kFramesPerSecond = 60;

int runDemo(const std::vector<std::string>& args) {
    if (!args.empty()) {
        std::fprintf(stderr, "demo takes no arguments\n");
        return 2;
    }
    eng::ManualClock clock;
    eng::setClock(&clock);
    eng::NullRenderer renderer;
    eng::Director& director = *eng::Director::getInstance();
    director.setRenderer(&renderer);
    director.setDesignResolutionSize(640, 1136);

    int frame = 0;
    auto say = [&](const char* what) {
        std::printf("%5.2fs  %s\n", frame / double(kFramesPerSecond), what);
    };
    eng::Scene* scene = host::buildDemoScene(say);

    director.runWithScene(scene);
    say("scene started with a tile and a banner");
    for (frame = 0; frame <= 2 * kFramesPerSecond; ++frame) {
        director.mainLoop();
        clock.advance(1.0 / kFramesPerSecond);
    }
    frame = 2 * kFramesPerSecond;
    std::printf("after 2.00s: %zu children in the scene, %lu frames, %zu nodes drawn last frame\n",
                scene->getChildrenCount(), director.getTotalFrames(),
                renderer.nodesDrawnLastFrame());
    director.end();
    director.mainLoop();
    eng::setClock(nullptr);
    return 0;
}

host::CommandRegistration registration{
    {"demo", "demo                 engine demo: nodes and actions for two simulated seconds",
     &runDemo}};

}  // namespace
