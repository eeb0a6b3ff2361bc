/*
 * Checks how many updates an interval action receives and which progress values it sees at its
 * start and end. A small action writes each progress value into a vector owned by the test, which
 * runs it on a fresh node for several durations and steps the director's frames by hand.
 */
#include "engine/action/action.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/director_fixture.h"

namespace {

using ActionIntervalTest = testing_support::DirectorFixture;

// Records every progress value it is given.
class ProgressLog : public eng::ActionInterval {
  public:
    static ProgressLog* create(float duration, std::vector<float>* log) {
        return eng::createAutoreleased<ProgressLog>([&](ProgressLog& a) {
            a.log_ = log;
            return a.initWithDuration(duration);
        });
    }
    ProgressLog* clone() const override { return create(duration_, log_); }
    void update(float t) override { log_->push_back(t); }

  private:
    // Not owned: the vector must outlive the action and its clones, which share it.
    std::vector<float>* log_ = nullptr;
};

struct TimingCase {
    float duration;
    // At 60 frames a second, 0.3 s takes 18 frames plus the starting update, giving 19.
    std::size_t steps;  // updates until done, the starting one included
};

TEST_F(ActionIntervalTest, EndsOnTheFrameItsDurationIsReachedDespiteRounding) {
    for (const TimingCase& c : {TimingCase{1.0f, 61}, TimingCase{0.5f, 31}, TimingCase{0.3f, 19},
                                TimingCase{1.0f / 60, 2}, TimingCase{0.0f, 1}}) {
        std::vector<float> log;
        eng::Node* node = eng::Node::create();
        scene()->addChild(node);
        node->runAction(ProgressLog::create(c.duration, &log));
        // Three spare frames expose an action that keeps updating after its end.
        stepFrames(int(c.steps) + 3);
        ASSERT_EQ(log.size(), c.steps) << "duration " << c.duration;
        EXPECT_EQ(log.back(), 1.0f);
        // A zero duration gets a single update, which is already 1, so there is no 0 to expect.
        if (c.steps > 1) {
            EXPECT_EQ(log.front(), 0.0f);
        }
        node->removeFromParent();
    }
}

}  // namespace
