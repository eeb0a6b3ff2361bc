// Touch dispatch through 200 listeners: 100 one-by-one and 100 all-at-once,
// each on its own node of a tree with mixed z-orders. Every one-by-one listener
// claims without swallowing, so all 200 see both events. The time per
// iteration is the time of one began/ended pair.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/backend/headless/headless_session.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/touch_input.h"
#include "engine/scene/scene.h"

namespace {

void BM_TouchBeganEndedThrough200Listeners(benchmark::State& state) {
    eng::HeadlessSession session;
    eng::Director& director = session.director();

    eng::Scene* scene = eng::Scene::create();
    eng::EventDispatcher& dispatcher = *director.getEventDispatcher();
    int calls = 0;
    // 10 panels of 20 nodes; half the nodes carry a widget-like listener.
    for (int panel = 0; panel < 10; ++panel) {
        eng::Node* parent = eng::Node::create();
        scene->addChild(parent, panel % 3 - 1);
        for (int i = 0; i < 20; ++i) {
            eng::Node* node = eng::Node::create();
            parent->addChild(node, i % 4 - 2);
            if (i % 2 == 0) {
                auto* listener = eng::EventListenerTouchOneByOne::create();
                listener->onTouchBegan = [&](eng::Touch*, eng::Event*) { return ++calls > 0; };
                listener->onTouchEnded = [&](eng::Touch*, eng::Event*) { ++calls; };
                dispatcher.addEventListenerWithSceneGraphPriority(listener, node);
            } else {
                auto* listener = eng::EventListenerTouchAllAtOnce::create();
                auto count = [&](const std::vector<eng::Touch*>&, eng::Event*) { ++calls; };
                listener->onTouchesBegan = count;
                listener->onTouchesEnded = count;
                dispatcher.addEventListenerWithSceneGraphPriority(listener, node);
            }
        }
    }
    director.replaceScene(scene);
    director.mainLoop();

    eng::TouchInput input;
    const std::vector<eng::TouchPoint> finger{{0, eng::Vec2(320, 568)}};
    for (auto _ : state) {
        input.touchesBegan(finger);
        input.touchesEnded(finger);
    }
    if (calls != static_cast<int>(state.iterations()) * 400)
        state.SkipWithError("listener missed");
}
BENCHMARK(BM_TouchBeganEndedThrough200Listeners)->Unit(benchmark::kMicrosecond);

}  // namespace
