/*
 * Runs the engine's director for one test and steps it by hand. SetUp notes the number of live
 * engine objects before it makes the environment, and TearDown compares against it once the
 * environment is gone. The stepping helpers all end in stepFrame, and the finders start from the
 * director's running scene, not from `scene_`.
 */
#include "support/director_fixture.h"

#include <cmath>
#include <functional>

#include "engine/base/autorelease_pool.h"
#include "engine/base/ref.h"

namespace testing_support {

void DirectorFixture::SetUp() {
    // Objects still waiting in the pool from earlier work would raise the starting count and could
    // hide a leak.
    eng::AutoreleasePool::instance().drain();
    liveObjectsAtStart_ = eng::Ref::liveObjectCount();
    eng::HeadlessEnvironment::Options options;
    options.director = true;
    directorEnvironment_.emplace(std::move(options));
    // The first frame after a start advances by 0; take it here.
    director().mainLoop();
    runScene(eng::Scene::create());
}

void DirectorFixture::TearDown() {
    // The environment has to go first, or the objects it keeps would count as leaked.
    directorEnvironment_.reset();
    EXPECT_EQ(eng::Ref::liveObjectCount(), liveObjectsAtStart_) << "engine objects leaked";
}

void DirectorFixture::stepFrame(float seconds) {
    directorEnvironment_->stepFrame(seconds);
}

void DirectorFixture::stepFrames(int count) {
    for (int i = 0; i < count; ++i)
        stepFrame();
}

void DirectorFixture::stepSeconds(float seconds) {
    // The small subtraction absorbs float error: 0.5 s is 30 frames even if the division gives
    // slightly more than 30, while 0.51 s, about 30.6, becomes 31.
    stepFrames(static_cast<int>(std::ceil(seconds / kFrame - 1e-4f)));
}

void DirectorFixture::runScene(eng::Scene* scene) {
    scene_ = scene;
    director().replaceScene(scene);
    stepFrame();
}

eng::Node* DirectorFixture::findByTagPath(std::initializer_list<int> tags) const {
    eng::Node* node = eng::Director::getInstance()->getRunningScene();
    for (int tag : tags) {
        if (!node)
            return nullptr;
        node = node->getChildByTag(tag);
    }
    return node;
}

eng::Node* DirectorFixture::findByName(const std::string& name) const {
    std::function<eng::Node*(eng::Node*)> search = [&](eng::Node* node) -> eng::Node* {
        if (node->getName() == name)
            return node;
        for (eng::Node* child : node->getChildren())
            if (eng::Node* found = search(child))
                return found;
        return nullptr;
    };
    eng::Node* root = eng::Director::getInstance()->getRunningScene();
    return root ? search(root) : nullptr;
}

}  // namespace testing_support
