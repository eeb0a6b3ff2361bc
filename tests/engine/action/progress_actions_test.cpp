/*
 * Runs progress actions on a small gauge node and reads back the percentage they write, then runs
 * one on a node that can't show a percentage. The gauge only stores the value, so the checks see
 * exactly what the action wrote.
 */
#include "engine/action/progress_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/progress_target.h"
#include "engine/scene/node.h"
#include "support/director_fixture.h"
#include "support/log_capture.h"

namespace {

// The smallest node that shows a percentage.
class Gauge : public eng::Node, public eng::ProgressTarget {
  public:
    // The gauge comes back autoreleased, so callers hold a plain pointer and don't delete it.
    static Gauge* create() {
        return eng::createAutoreleased<Gauge>([](Gauge& g) { return g.init(); });
    }
    // Stores the value without clamping, so an action that went out of range would be visible to
    // the tests.
    void setPercentage(float percent) override { percent_ = percent; }
    float getPercentage() const override { return percent_; }

  private:
    float percent_ = 0;
};

class ProgressActionTest : public testing_support::DirectorFixture {
  protected:
    Gauge* addGauge(float percent) {
        Gauge* gauge = Gauge::create();
        gauge->setPercentage(percent);
        scene()->addChild(gauge);
        return gauge;
    }
};

// The start is 25, not 0, so the middle value of 50 tells a run from the current percentage apart
// from one from zero, which would give 37.5.
TEST_F(ProgressActionTest, ProgressToStartsFromTheCurrentPercentage) {
    Gauge* gauge = addGauge(25);
    gauge->runAction(eng::ProgressTo::create(1, 75));
    stepFrame();
    EXPECT_FLOAT_EQ(gauge->getPercentage(), 25);
    stepSeconds(0.5f);
    EXPECT_NEAR(gauge->getPercentage(), 50, 1e-3f);
    stepSeconds(0.5f);
    // One more frame covers the rounding in the summed frame times, so the end value can be
    // compared tightly.
    stepFrame();
    EXPECT_FLOAT_EQ(gauge->getPercentage(), 75);
}

TEST_F(ProgressActionTest, FromToAndItsReverse) {
    Gauge* forward = addGauge(0);
    Gauge* backward = addGauge(0);
    eng::ProgressFromTo* action = eng::ProgressFromTo::create(1, 10, 90);
    forward->runAction(action);
    // The reverse swaps the two ends and runs beside the original. Both gauges hold 0 beforehand,
    // so the first frame must jump to 10 and 90.
    backward->runAction(action->reverse());
    stepFrame();
    EXPECT_FLOAT_EQ(forward->getPercentage(), 10);
    EXPECT_FLOAT_EQ(backward->getPercentage(), 90);
    // A quarter of the 80-point span is 20: up from 10 to 30, and down from 90 to 70.
    stepSeconds(0.25f);
    EXPECT_NEAR(forward->getPercentage(), 30, 1e-3f);
    EXPECT_NEAR(backward->getPercentage(), 70, 1e-3f);
    stepSeconds(1);
    EXPECT_FLOAT_EQ(forward->getPercentage(), 90);
    EXPECT_FLOAT_EQ(backward->getPercentage(), 10);
}

TEST_F(ProgressActionTest, APlainNodeIsLeftAloneWithALogLine) {
    testing_support::LogCapture logs;
    eng::Node* plain = eng::Node::create();
    plain->setTag(42);
    scene()->addChild(plain);
    plain->runAction(eng::ProgressTo::create(0.25f, 50));
    stepSeconds(0.5f);
    const std::vector<std::string> lines = logs.take();
    // The action lives through many frames but may log only once. The ASSERT also guards the
    // access to `lines[0]` below.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("node tag 42 shows no percentage"), std::string::npos) << lines[0];
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

}  // namespace
