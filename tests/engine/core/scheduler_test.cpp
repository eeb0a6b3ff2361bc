/*
 * Schedules callbacks, per-frame updates and cross-thread functions, then checks in which frame
 * each one runs. A typical test creates a node, puts it into the fixture's scene, schedules work
 * on it and steps the director by hand, so timing is counted in simulated frames. The callbacks
 * write into locals of the test body through reference captures, and the expectations read those
 * locals between steps.
 */
#include "engine/core/scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/scene/node.h"
#include "support/director_fixture.h"

namespace {

using SchedulerTest = testing_support::DirectorFixture;

struct IntervalCase {
    const char* name;
    float interval;
    // Counts the runs after the first one: 2 gives three runs and 0 gives a single run.
    unsigned repeat;
    // Replaces the wait before the first run and is not added to the interval.
    float delay;
    int frames;
    std::vector<int> expectedFrames;  // frames (1-based) in which the callback ran
};

class IntervalSchedule : public testing_support::DirectorFixture,
                         public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(IntervalSchedule, RunsInTheExpectedFrames) {
    const IntervalCase& c = GetParam();
    eng::Node* node = eng::Node::create();
    scene()->addChild(node);
    std::vector<int> ran;
    // Declared outside the loop because the callback captures it by reference and records the
    // number of the frame being stepped.
    int frame = 0;
    node->schedule([&](float) { ran.push_back(frame); }, c.interval, c.repeat, c.delay, "tick");
    for (frame = 1; frame <= c.frames; ++frame)
        stepFrame();
    EXPECT_EQ(ran, c.expectedFrames);
}

// Times are written as multiples of 1/60 second, one step each. Without a delay the first run
// still waits a full interval, so 3/60 gives frames 3, 6 and 9. With a delay of 5/60 and an
// interval of 2/60 the first run is in frame 5 and the next ones in 7 and 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntervalSchedule,
    ::testing::Values(
        IntervalCase{"EveryFrame", 0, eng::Node::kRepeatForever, 0, 3, {1, 2, 3}},
        IntervalCase{"EveryThreeFrames", 3.0f / 60, eng::Node::kRepeatForever, 0, 9, {3, 6, 9}},
        IntervalCase{"RepeatTwiceMeansThreeRuns", 0, 2, 0, 6, {1, 2, 3}},
        IntervalCase{
            "DelayThenInterval", 2.0f / 60, eng::Node::kRepeatForever, 5.0f / 60, 9, {5, 7, 9}},
        IntervalCase{"OnceAfterDelay", 0, 0, 4.0f / 60, 8, {4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, ScheduleOnceRunsOnceWithTheElapsedTime) {
    eng::Node* node = eng::Node::create();
    scene()->addChild(node);
    std::vector<float> dts;
    node->scheduleOnce([&](float dt) { dts.push_back(dt); }, 0.5f, "once");
    // Twice the delay, so an unwanted second run would have time to show up.
    stepSeconds(1.0f);
    ASSERT_EQ(dts.size(), 1u);
    // Time advances in whole frames, so the elapsed time may miss the half second by up to one
    // frame.
    EXPECT_NEAR(dts[0], 0.5f, kFrame);
    EXPECT_FALSE(node->isScheduled("once"));
}

TEST_F(SchedulerTest, CallbackMayUnscheduleItselfAndOthers) {
    eng::Node* node = eng::Node::create();
    scene()->addChild(node);
    int a = 0, b = 0, added = 0;
    node->schedule(
        [&](float) {
            ++a;
            // The lines below still read this lambda's captures, so the scheduler must keep a
            // running callback alive until it returns, even after its entry is removed.
            node->unschedule("a");
            node->unschedule("b");
            node->schedule([&](float) { ++added; }, 0, "added");
        },
        0, "a");
    // Scheduled after "a", so it is still waiting for its turn in the same pass when "a" removes
    // it.
    node->schedule([&](float) { ++b; }, 0, "b");
    stepFrame();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0) << "an entry removed during the pass must not run in it";
    EXPECT_EQ(added, 0) << "an entry added during the pass first runs next frame";
    stepFrame();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(added, 1);
}

class Updater : public eng::Node {
  public:
    // The log is borrowed and must outlive the node. Both fields are set before init() runs, and
    // its result is what the creation helper gets back.
    static Updater* create(std::vector<std::string>* log, std::string name) {
        return eng::createAutoreleased<Updater>([&](Updater& u) {
            u.log_ = log;
            u.name_ = std::move(name);
            return u.init();
        });
    }
    void update(float) override { log_->push_back(name_); }

  private:
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

TEST_F(SchedulerTest, UpdatesRunByPriorityThenOrderScheduled) {
    std::vector<std::string> log;
    Updater* late = Updater::create(&log, "late");
    Updater* first = Updater::create(&log, "first");
    Updater* second = Updater::create(&log, "second");
    for (eng::Node* n : {static_cast<eng::Node*>(late), static_cast<eng::Node*>(first),
                         static_cast<eng::Node*>(second)})
        scene()->addChild(n);
    // Lower priorities run first, so "late" comes last although it was scheduled first. The other
    // two tie at -1 and keep their scheduling order.
    late->scheduleUpdateWithPriority(5);
    first->scheduleUpdateWithPriority(-1);
    second->scheduleUpdateWithPriority(-1);
    stepFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "late"}));
}

TEST_F(SchedulerTest, NodeOutsideTheRunningTreeIsPausedUntilItEnters) {
    eng::Node* node = eng::Node::create();
    // The node has no parent yet, so the test holds its own reference across the frames stepped
    // before addChild().
    node->retain();
    int runs = 0;
    node->schedule([&](float) { ++runs; }, 0, "tick");
    stepFrames(2);
    EXPECT_EQ(runs, 0);
    scene()->addChild(node);
    node->release();
    stepFrames(2);
    EXPECT_EQ(runs, 2);
    // The test gave up its reference above, so from here on it reads only the counter and leaves
    // the node alone.
    node->removeFromParent();
    stepFrames(2);
    EXPECT_EQ(runs, 2) << "cleanup unschedules";
}

TEST_F(SchedulerTest, FunctionsQueuedFromAnotherThreadRunOnTheNextFrame) {
    int runs = 0;
    std::thread worker(
        [&] { director().getScheduler()->performFunctionInGLThread([&] { ++runs; }); });
    // Joining first means the function is already queued when the counter is read, so the 0 below
    // shows that queueing alone does not run it.
    worker.join();
    EXPECT_EQ(runs, 0);
    stepFrame();
    EXPECT_EQ(runs, 1);
}

}  // namespace
