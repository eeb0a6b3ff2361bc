#pragma once

// The engine demo both hosts run until the game's start-up takes its place.
// Header-only, so each host program takes it without a library of its own.

#include <functional>

#include "engine/action/composite_actions.h"
#include "engine/action/instant_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/scene.h"

namespace host {

// Told what happens as it happens ("tile reached the bottom").
using DemoNarrator = std::function<void(const char* what)>;

// A scene for a 640 x 1136 design area: a dark tile ("tile") that moves from
// the top to the bottom in 1 s, fades out in 0.5 s and removes itself; a
// banner ("banner") at the centre that pops in after 0.5 s and spins once in
// 1 s; and a tick every half second. `narrate` may be empty; it must outlive
// the scene's actions. The scene is autoreleased, not yet running.
inline eng::Scene* buildDemoScene(const DemoNarrator& narrate) {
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

}  // namespace host
