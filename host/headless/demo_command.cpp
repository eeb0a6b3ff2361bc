// `demo`: a few nodes with actions, stepped for two simulated seconds on the
// real director, printing what happened.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "command.h"
#include "engine/action/composite_actions.h"
#include "engine/action/instant_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/backend/headless/null_renderer.h"
#include "engine/base/clock.h"
#include "engine/core/director.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/scene.h"

namespace {

constexpr int kFramesPerSecond = 60;

// Told what happens as it happens ("tile reached the bottom").
using DemoNarrator = std::function<void(const char* what)>;

// A scene for a 640 x 1136 design area: a dark tile ("tile") that moves from
// the top to the bottom in 1 s, fades out in 0.5 s and removes itself; a
// banner ("banner") at the centre that pops in after 0.5 s and spins once in
// 1 s; and a tick every half second. `narrate` may be empty; it must outlive
// the scene's actions. The scene is autoreleased, not yet running.
eng::Scene* buildDemoScene(const DemoNarrator& narrate) {
    auto say = [narrate](const char* what) {
        return eng::CallFunc::create([narrate, what] {
            if (narrate)
                narrate(what);
        });
    };
    eng::Scene* scene = eng::Scene::create();
    eng::LayerColor* tile = eng::LayerColor::create({20, 20, 20, 255}, 160, 284);
    tile->setName("tile");
    tile->setPosition(0, 1136);
    scene->addChild(tile);
    eng::Node* banner = eng::Node::create();
    banner->setName("banner");
    banner->setPosition(320, 568);
    banner->setScale(0);
    scene->addChild(banner);

    tile->runAction(
        eng::Sequence::create({eng::MoveTo::create(1.0f, eng::Vec2(0, 0)),
                               say("tile reached the bottom"), eng::FadeOut::create(0.5f),
                               say("tile faded out; removing it"), eng::RemoveSelf::create()}));
    banner->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.5f), eng::ScaleTo::create(0.25f, 1.0f), say("banner popped in"),
         eng::RotateBy::create(1.0f, 360.0f), say("banner spun once")}));
    scene->schedule(
        [narrate](float) {
            if (narrate)
                narrate("half-second tick");
        },
        0.5f, "tick");
    return scene;
}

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
    eng::Scene* scene = buildDemoScene(say);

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
