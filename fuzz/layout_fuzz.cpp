// A ".csb" layout file: its node tree and its timeline, played on the tree in
// a running scene of the headless director for a second of frames.
#include "engine/backend/headless/null_renderer.h"
#include "engine/base/autorelease_pool.h"
#include "engine/base/clock.h"
#include "engine/core/director.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/layout/action_timeline.h"
#include "engine/ui/layout/layout_reader.h"
#include "support/fuzz_engine.h"

namespace {

constexpr const char* kLayoutPath = "layouts/fuzz.csb";
constexpr int kFrames = 60;
// 60 steps of 1/60 s add up to one second for each input.
constexpr double kFrameSeconds = 1.0 / kFrames;

// A static, because the engine keeps the address given to setClock() and every input advances the
// same clock.
eng::ManualClock& frameClock() {
    static eng::ManualClock manual;
    return manual;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpEngine();
    fuzz::placeEmptyFile(kLayoutPath);
    fuzz::serveInputAs({"fuzz.csb"});
    static eng::NullRenderer renderer;
    eng::setClock(&frameClock());
    eng::Director& director = *eng::Director::getInstance();
    director.setRenderer(&renderer);
    director.runWithScene(eng::Scene::create());
    // One loop before any input, so that the scene is already the running one when
    // getRunningScene() is first asked for it.
    director.mainLoop();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setInput(data, size);
    eng::Director& director = *eng::Director::getInstance();
    if (eng::Node* root = eng::ui::LayoutReader::createNode(kLayoutPath)) {
        // The tree joins the running scene before its timeline starts, since the director's loop
        // steps what hangs in that scene.
        director.getRunningScene()->addChild(root);
        if (eng::ui::ActionTimeline* timeline =
                eng::ui::LayoutReader::createTimeline(kLayoutPath)) {
            root->runAction(timeline);
            // Starts at frame 0 and loops, so a timeline shorter than the run starts over.
            timeline->gotoFrameAndPlay(0, true);
        }
        for (int frame = 0; frame < kFrames; ++frame) {
            // Time moves only here; without it the loop would see no time pass and the timeline
            // would stand still.
            frameClock().advance(kFrameSeconds);
            director.mainLoop();
        }
        // The scene is kept from input to input, so a tree left in it would play on in the next
        // one's frames.
        root->removeFromParent();
    }
    eng::AutoreleasePool::instance().drain();
    return 0;
}
