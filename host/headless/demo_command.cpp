// `demo`: a few nodes with actions, stepped for two simulated seconds on the
// real director, printing what happened.
#include <cstdio>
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

    int frame = 0;
    auto say = [&](const char* what) {
        std::printf("%5.2fs  %s\n", frame / double(kFramesPerSecond), what);
    };
    tile->runAction(eng::Sequence::create(
        {eng::MoveTo::create(1.0f, eng::Vec2(0, 0)),
         eng::CallFunc::create([&] { say("tile reached the bottom"); }),
         eng::FadeOut::create(0.5f),
         eng::CallFunc::create([&] { say("tile faded out; removing it"); }),
         eng::RemoveSelf::create()}));
    banner->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.5f), eng::ScaleTo::create(0.25f, 1.0f),
         eng::CallFunc::create([&] { say("banner popped in"); }),
         eng::RotateBy::create(1.0f, 360.0f),
         eng::CallFunc::create([&] { say("banner spun once"); })}));
    scene->schedule([&](float) { say("half-second tick"); }, 0.5f, "tick");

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
