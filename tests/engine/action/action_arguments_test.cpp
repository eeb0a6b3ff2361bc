// Every create() refuses bad arguments with null and a log line naming the
// action and the argument.
#include "engine/action/action_arguments.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/action/composite_actions.h"
#include "engine/action/ease_actions.h"
#include "engine/action/instant_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/action/progress_actions.h"
#include "support/director_fixture.h"
#include "support/log_capture.h"

namespace {

// One refused call: `create` is run inside the test body, not when the table is built, so the
// director exists and the log capture is already listening. `expectedLog` is the complete line,
// compared for equality.
struct BadArgumentCase {
    const char* name;
    std::function<eng::Action*()> create;
    const char* expectedLog;
};

// The director fixture already brings in ::testing::Test, so only the parameter interface is
// added; TestWithParam would bring in a second Test base.
class BadArguments : public testing_support::DirectorFixture,
                     public ::testing::WithParamInterface<BadArgumentCase> {};

// Capture starts before the call and is emptied right after it, so the lines belong to that
// create() alone. Exactly one is required: a create() that reports the same fault twice, for
// example once itself and once through a base initialiser, fails.
TEST_P(BadArguments, GiveNullAndSayWhy) {
    testing_support::LogCapture logs;
    eng::Action* action = GetParam().create();
    const std::vector<std::string> lines = logs.take();
    EXPECT_EQ(action, nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], GetParam().expectedLog);
}

// A valid action for cases where another argument is the bad one, so that the single log line can
// only be about that argument.
eng::ActionInterval* aMove() {
    return eng::MoveBy::create(1, eng::Vec2(1, 0));
}

// Every ordered comparison with NaN is false, so a check written as `duration < 0` would let it
// through; this value tells that apart from a check that requires `duration >= 0`.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Infinity does satisfy >= 0, yet it must be refused with the same message, so the duration check
// also has to test for finite values. The ease actions log under the shared prefix "ease" instead
// of their own class names. The last argument turns `name` into the test's suffix, so names must
// be unique and contain only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadArguments,
    ::testing::Values(
        BadArgumentCase{"NegativeDuration", [] { return eng::MoveBy::create(-1, eng::Vec2()); },
                        "MoveBy: duration must be >= 0, got -1"},
        BadArgumentCase{"DurationNotANumber", [] { return eng::FadeTo::create(kNaN, 0); },
                        "FadeTo: duration must be >= 0, got nan"},
        BadArgumentCase{
            "InfiniteDelay",
            [] { return eng::DelayTime::create(std::numeric_limits<float>::infinity()); },
            "DelayTime: duration must be >= 0, got inf"},
        BadArgumentCase{"ProgressDuration", [] { return eng::ProgressTo::create(-2, 50); },
                        "ProgressTo: duration must be >= 0, got -2"},
        BadArgumentCase{"BlinkWithoutBlinks", [] { return eng::Blink::create(1, 0); },
                        "Blink: times must be > 0, got 0"},
        BadArgumentCase{"EmptySequence", [] { return eng::Sequence::create({}); },
                        "Sequence: action list is missing"},
        BadArgumentCase{"SequenceWithAHole",
                        [] {
                            // The hole comes second, after a valid action, so looking at the first
                            // entry alone would miss it.
                            return eng::Sequence::create({aMove(), nullptr});
                        },
                        "Sequence: an action in the list is missing"},
        BadArgumentCase{"SpawnWithAHole", [] { return eng::Spawn::create({nullptr}); },
                        "Spawn: an action in the list is missing"},
        BadArgumentCase{"RepeatNothing", [] { return eng::Repeat::create(nullptr, 2); },
                        "Repeat: action is missing"},
        BadArgumentCase{"RepeatNoTimes", [] { return eng::Repeat::create(aMove(), 0); },
                        "Repeat: times must be > 0, got 0"},
        BadArgumentCase{"RepeatForeverNothing", [] { return eng::RepeatForever::create(nullptr); },
                        "RepeatForever: action is missing"},
        BadArgumentCase{"NegativeSpeed", [] { return eng::Speed::create(aMove(), -1); },
                        "Speed: speed must be >= 0, got -1"},
        BadArgumentCase{"EaseNothing", [] { return eng::EaseSineIn::create(nullptr); },
                        "ease: inner action is missing"},
        BadArgumentCase{"ZeroRate", [] { return eng::EaseInOut::create(aMove(), 0); },
                        "ease: rate must be > 0, got 0"},
        BadArgumentCase{"NegativePeriod",
                        [] { return eng::EaseElasticOut::create(aMove(), -0.3f); },
                        "ease: period must be > 0, got -0.3"},
        BadArgumentCase{"EmptyCallback", [] { return eng::CallFunc::create(nullptr); },
                        "CallFunc: function is missing"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
