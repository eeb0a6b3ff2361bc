#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

#include "engine/backend/headless/headless_environment.h"
#include "engine/backend/headless/headless_input.h"
#include "engine/base/clock.h"
#include "engine/core/director.h"
#include "engine/scene/scene.h"

namespace testing_support {

// Boots the real director headless for one test: a manual clock, the null
// renderer and a fresh running scene. `stepFrames(n)` runs n frames of 1/60 s.
// Everything is reset afterwards, and the test fails if engine objects leaked.
// Fixtures built on it nest their own headless environment inside this one.
class DirectorFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override;
    void TearDown() override;

    eng::Director& director() { return *eng::Director::getInstance(); }
    eng::Scene* scene() { return scene_; }
    eng::ManualClock& clock() { return directorEnvironment_->clock(); }
    eng::NullRenderer& renderer() { return directorEnvironment_->renderer(); }

    // Advances the clock by `seconds` and runs one frame.
    void stepFrame(float seconds = kFrame);
    void stepFrames(int count);
    // Frames of 1/60 s until at least `seconds` have passed.
    void stepSeconds(float seconds);

    // Replaces the running scene with `scene` (no transition) and runs one
    // frame so it is in place.
    void runScene(eng::Scene* scene);

    // The node reached from the running scene by child tags, one per level;
    // null when any step is missing.
    eng::Node* findByTagPath(std::initializer_list<int> tags) const;
    // The first node in the running scene's subtree with the name (depth first).
    eng::Node* findByName(const std::string& name) const;

    // Touches and the back key, in design points, dispatched at once (as a
    // host does between frames).
    void touchDown(int id, eng::Vec2 point) { input_.down(id, point); }
    void touchMove(int id, eng::Vec2 point) { input_.move(id, point); }
    void touchUp(int id) { input_.up(id); }
    void touchCancel(int id) { input_.cancel(id); }
    void tap(eng::Vec2 point, int id = 0) { input_.tap(point, id); }
    void pressBack() { input_.back(); }

  private:
    std::optional<eng::HeadlessEnvironment> directorEnvironment_;
    eng::HeadlessInput input_;
    eng::Scene* scene_ = nullptr;
    long liveObjectsAtStart_ = 0;
};

}  // namespace testing_support
