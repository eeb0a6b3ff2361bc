#include "select/ChallengeStart.h"

#include <gtest/gtest.h>

#include "GameSingletons.h"

#include "Classes/select/challenge_window_fixture.h"
#include "select/HandSpeedLayer.h"
#include "select/StarChallengeLayer.h"
#include "select/ZeroErrorLayer.h"

namespace {

TEST(ChallengeCountdown, ShowsWholeHoursMinutesAndSeconds) {
    const struct {
        float seconds;
        const char* shown;
    } cases[] = {
        {3725.9f, "01:02:05"}, {0, "00:00:00"},  {59.99f, "00:00:59"},
        {86399, "23:59:59"},   {-3, "00:00:00"}, {360000, "100:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(ChallengeStart::formatCountdown(c.seconds), c.shown);
    }
}

class ChallengeWindowsWithoutTheirModeTest : public ChallengeWindowFixture {};

TEST_F(ChallengeWindowsWithoutTheirModeTest, AreNotCreated) {
    writeFile("English_Json/DekaronMode.json",
              R"([{"ID": 104, "title": "Other", "explain": "", "explain2": "", "explain3": "",
                   "explain4": "", "level": 1, "circle": 100, "interval": 50, "begin_time": 0,
                   "icon": ""}])");
    releaseGameSingletons();
    EXPECT_EQ(HandSpeedLayer::create(), nullptr);
    EXPECT_EQ(ZeroErrorLayer::create(), nullptr);
    EXPECT_EQ(StarChallengeLayer::create(), nullptr);
    EXPECT_TRUE(logged("HandSpeedLayer: no DekaronMode.json row for mode 101"));
    EXPECT_TRUE(logged("ZeroErrorLayer: no DekaronMode.json row for mode 102"));
    EXPECT_TRUE(logged("StarChallengeLayer: no DekaronMode.json row for mode 103"));
}

}  // namespace
