// One frame of a busy scene through the real director with the null
// renderer: 500 to 8,000 nodes, each running an action, in groups of 50 so
// that the visit walks a real tree. The time per iteration is the time per
// frame; the fitted complexity shows how it grows with the nodes.
#include <benchmark/benchmark.h>

#include "engine/action/interval_actions.h"
#include "engine/backend/headless/headless_session.h"
#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

namespace {

constexpr int kNodesPerGroup = 50;

void BM_FrameOfNodesWithActions(benchmark::State& state) {
    eng::HeadlessSession session;
    eng::Director& director = session.director();

    const int nodes = int(state.range(0));
    eng::Scene* scene = eng::Scene::create();
    for (int group = 0; group < nodes / kNodesPerGroup; ++group) {
        eng::Node* parent = eng::Node::create();
        scene->addChild(parent, group % 3);
        for (int i = 0; i < kNodesPerGroup; ++i) {
            eng::Sprite* node = eng::Sprite::create();
            node->setPosition(float(i * 12), float(group * 28));
            parent->addChild(node, i % 5);
            // Long enough never to finish while measured.
            if (i % 2 == 0) {
                node->runAction(eng::MoveBy::create(1e6f, eng::Vec2(1e6f, 0)));
            } else {
                node->runAction(eng::RotateBy::create(1e6f, 1e6f));
            }
        }
    }
    director.replaceScene(scene);
    director.mainLoop();

    for (auto _ : state)
        session.stepFrame();
    state.SetComplexityN(nodes);
}
BENCHMARK(BM_FrameOfNodesWithActions)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
