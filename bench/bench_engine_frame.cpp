// One frame of a busy scene: 2,000 nodes, each running an action, through the
// real director with the null renderer. The time per iteration is the time per frame.
#include <benchmark/benchmark.h>

#include "engine/action/interval_actions.h"
#include "engine/backend/headless/headless_session.h"
#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

namespace {

void BM_FrameOf2000NodesWith2000Actions(benchmark::State& state) {
    eng::HeadlessSession session;
    eng::Director& director = session.director();

    eng::Scene* scene = eng::Scene::create();
    // 40 groups of 50 drawable nodes, so the visit walks a real tree.
    for (int group = 0; group < 40; ++group) {
        eng::Node* parent = eng::Node::create();
        scene->addChild(parent, group % 3);
        for (int i = 0; i < 50; ++i) {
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
}
BENCHMARK(BM_FrameOf2000NodesWith2000Actions)->Unit(benchmark::kMicrosecond);

}  // namespace
