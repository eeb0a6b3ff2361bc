/*
 * Checks how a timed transition replaces the running scene with another: the order of life-cycle
 * calls, the path both scenes take across the window, and what happens when a further replacement
 * arrives midway. The director runs the transition as a scene of its own until the time is up,
 * then makes the incoming scene the running one. Time advances through the fixture's frame steps
 * of 1/60 s, so the positions can be worked out exactly. Scenes that log their calls share one
 * list, which makes their relative order visible.
 */
#include "engine/scene/transition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/director_fixture.h"

namespace {

// The log outlives the scenes, which the fixture's tear-down still exits.
class TransitionTest : public testing_support::DirectorFixture {
  protected:
    std::vector<std::string> log;
};

// Logs its life-cycle calls under its name.
class LoggingScene : public eng::Scene {
  public:
    // The log pointer and the name are set before init, so any life-cycle call that follows finds
    // both in place.
    static LoggingScene* create(std::vector<std::string>* log, const std::string& name) {
        return eng::createAutoreleased<LoggingScene>([&](LoggingScene& s) {
            s.log_ = log;
            s.setName(name);
            return s.init();
        });
    }
    void onEnter() override {
        // In each override the base class runs first, so a line in the log means that the step has
        // been completed for the scene and its children.
        eng::Scene::onEnter();
        log_->push_back(getName() + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        eng::Scene::onEnterTransitionDidFinish();
        log_->push_back(getName() + ":did-finish");
    }
    void onExitTransitionDidStart() override {
        eng::Scene::onExitTransitionDidStart();
        log_->push_back(getName() + ":exit-start");
    }
    void onExit() override {
        eng::Scene::onExit();
        log_->push_back(getName() + ":exit");
    }
    void cleanup() override {
        eng::Scene::cleanup();
        log_->push_back(getName() + ":cleanup");
    }

  private:
    // Not owned: the list belongs to the fixture and must outlive the scene.
    std::vector<std::string>* log_ = nullptr;
};

TEST_F(TransitionTest, HandsOverInOrderAndEndsWithTheIncomingScene) {
    runScene(LoggingScene::create(&log, "old"));
    // Drops the lines of the old scene's own start, so that the log holds the hand-over alone.
    log.clear();
    auto* incoming = LoggingScene::create(&log, "new");
    director().replaceScene(
        eng::TransitionScene::create(eng::TransitionScene::Kind::SlideInFromRight, 0.3f, incoming));
    stepFrame();
    // Both scenes are live from here on: the old one has been told it is leaving but exits when
    // the movement ends.
    EXPECT_EQ(log, (std::vector<std::string>{"old:exit-start", "new:enter"}));
    EXPECT_TRUE(director().isSceneChangePending());

    stepSeconds(0.3f);
    EXPECT_EQ(director().getRunningScene(), incoming);
    EXPECT_FALSE(director().isSceneChangePending());
    // The old scene exits before the new one is told that the transition finished, and is cleaned
    // up last.
    EXPECT_EQ(log, (std::vector<std::string>{"old:exit-start", "new:enter", "old:exit",
                                             "new:did-finish", "old:cleanup"}));
    EXPECT_EQ(incoming->getPosition(), eng::Vec2(0, 0));
    // The outgoing scene and the transition are freed: the fixture's leak
    // check at the end covers them.
}

// Positions are in window units, with the scene's resting place at (0, 0).
struct PathCase {
    const char* name;
    eng::TransitionScene::Kind kind;
    eng::Vec2 incomingAtStart, incomingHalfway, outgoingHalfway;
};

class TransitionPath : public testing_support::DirectorFixture,
                       public ::testing::WithParamInterface<PathCase> {};

TEST_P(TransitionPath, MovesTheScenesAcrossTheWindow) {
    const PathCase& c = GetParam();
    eng::Scene* outgoing = scene();
    eng::Scene* incoming = eng::Scene::create();
    // The fixture's own scene is the outgoing one here.
    director().replaceScene(eng::TransitionScene::create(c.kind, 0.3f, incoming));
    stepFrame();  // in place, not yet moved
    EXPECT_TRUE(incoming->getPosition().fuzzyEquals(c.incomingAtStart, 0.01f));
    // Nine frames of 1/60 s are 0.15 s, half of the 0.3 s. The wider tolerance of half a unit
    // absorbs rounding in the summed frame times.
    stepFrames(9);  // 0.15 s
    EXPECT_TRUE(incoming->getPosition().fuzzyEquals(c.incomingHalfway, 0.5f))
        << incoming->getPosition().x << "," << incoming->getPosition().y;
    EXPECT_TRUE(outgoing->getPosition().fuzzyEquals(c.outgoingHalfway, 0.5f));
    // Nine more would reach 0.3 s; the tenth leaves room for rounding.
    stepFrames(10);
    EXPECT_EQ(director().getRunningScene(), incoming);
}

// The window is 640x1136, so an incoming scene starts one full width or height away and is at 320
// or 568 halfway. A slide pushes the outgoing scene by the same distance in the same direction,
// while MoveInFromTop covers it where it stands.
INSTANTIATE_TEST_SUITE_P(Kinds, TransitionPath,
                         ::testing::Values(PathCase{"MoveInFromTop",
                                                    eng::TransitionScene::Kind::MoveInFromTop,
                                                    {0, 1136},
                                                    {0, 568},
                                                    {0, 0}},
                                           PathCase{"SlideInFromLeft",
                                                    eng::TransitionScene::Kind::SlideInFromLeft,
                                                    {-640, 0},
                                                    {-320, 0},
                                                    {320, 0}},
                                           PathCase{"SlideInFromRight",
                                                    eng::TransitionScene::Kind::SlideInFromRight,
                                                    {640, 0},
                                                    {320, 0},
                                                    {-320, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransitionTest, ReplacedMidwayLetsTheNewSceneStart) {
    // The extra reference keeps this scene alive after the director drops the transition, so its
    // state can still be read at the end.
    eng::RefPtr<LoggingScene> abandoned(LoggingScene::create(&log, "abandoned"));
    director().replaceScene(eng::TransitionScene::create(eng::TransitionScene::Kind::MoveInFromTop,
                                                         0.3f, abandoned.get()));
    // Three frames are 0.05 s of 0.3 s, so the transition is still under way when it is replaced.
    stepFrames(3);
    auto* final = LoggingScene::create(&log, "final");
    director().replaceScene(final);
    stepFrame();
    EXPECT_EQ(director().getRunningScene(), final);
    EXPECT_TRUE(final->isRunning());
    EXPECT_FALSE(abandoned->isRunning());
    // The transition had not handed this scene over yet, but it still has to be cleaned up along
    // with the transition.
    EXPECT_NE(std::find(log.begin(), log.end(), "abandoned:cleanup"), log.end());
}

}  // namespace
