/*
 * Checks the countdown text on its own, then the challenge entry screens on top of
 * ChallengeWindowFixture. The screens are tested for two rules: create gives null when the mode
 * has no row in DekaronMode.json, and an open screen keeps taps from reaching the song list. Both
 * depend on order, as data files must be rewritten before the singletons are released, and the
 * mode must be chosen before its screen is created.
 */
#include "select/ChallengeStart.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Classes/select/challenge_window_fixture.h"
#include "GameSingletons.h"
#include "data/DekaronDataManager.h"
#include "data/PlayerTypes.h"
#include "engine/ui/layout.h"
#include "select/HandSpeedLayer.h"
#include "select/StarChallengeLayer.h"
#include "select/ZeroErrorLayer.h"

namespace {

// Fractions are dropped, not rounded: 3725.9 becomes 3725, which is 1 * 3600 + 2 * 60 + 5.
// Negative time shows as zero, and hours are not capped at two digits, as 360000 / 3600 gives 100.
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
    // The row for mode 104 keeps the file a valid, filled array, so the windows fail on their
    // missing rows and not on a broken file.
    writeFile("English_Json/DekaronMode.json",
              R"([{"ID": 104, "title": "Other", "explain": "", "explain2": "", "explain3": "",
                   "explain4": "", "level": 1, "circle": 100, "interval": 50, "begin_time": 0,
                   "icon": ""}])");
    // SetUp has already used the singletons, so they are dropped here to make the next use read
    // the rewritten file.
    releaseGameSingletons();
    EXPECT_EQ(HandSpeedLayer::create(), nullptr);
    EXPECT_EQ(ZeroErrorLayer::create(), nullptr);
    EXPECT_EQ(StarChallengeLayer::create(), nullptr);
    EXPECT_TRUE(logged("HandSpeedLayer: no DekaronMode.json row for mode 101"));
    EXPECT_TRUE(logged("ZeroErrorLayer: no DekaronMode.json row for mode 102"));
    EXPECT_TRUE(logged("StarChallengeLayer: no DekaronMode.json row for mode 103"));
}

class ChallengeEntryScreensTest : public ChallengeWindowFixture {};

TEST_F(ChallengeEntryScreensTest, TakeEveryTouchOverTheSongList) {
    const struct {
        const char* what;
        GameType type;
        std::function<eng::Node*()> create;
    } cases[] = {
        {"ZeroError", GameType::ZeroError, [] { return ZeroErrorLayer::create(); }},
        {"StarChallenge", GameType::StarChallenge, [] { return StarChallengeLayer::create(); }},
    };
    // Two styles and two screens make four rounds, all on the one layer that songList() keeps.
    for (int style : {STYLE_FINE, STYLE_CLASSIC})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (style == STYLE_FINE ? " fine" : " classic"));
            setStyle(style);
            eng::Layer* screenBeneath = songList();  // built first: its frame drains the pool
            int beneath = 0;
            auto* panel = eng::ui::Layout::create();
            panel->setContentSize(eng::Size(W, H));
            panel->setTouchEnabled(true);
            // A tap sends several touch phases; counting only Ended makes one tap count once.
            panel->addTouchEventListener([&](eng::Ref*, eng::ui::Widget::TouchEventType type) {
                beneath += type == eng::ui::Widget::TouchEventType::Ended ? 1 : 0;
            });
            screenBeneath->addChild(panel);
            DekaronDataManager::getInstance()->setCurIDWithType(c.type);
            eng::Node* screen = c.create();
            ASSERT_NE(screen, nullptr);
            screenBeneath->addChild(screen, 0, TAG_CHALLENGE_WIN);
            stepSeconds(0.2f);

            for (eng::Vec2 point : {eng::Vec2(20, 20), eng::Vec2(600, 700), eng::Vec2(320, 1130)})
                tap(point);
            stepFrame();
            EXPECT_EQ(beneath, 0);
            screen->removeFromParent();
            // Repeats the first point that was blocked above. Without this, a count of 0 could
            // also mean that the panel never receives taps at all.
            tap(eng::Vec2(20, 20));
            stepFrame();
            EXPECT_EQ(beneath, 1) << "the panel beneath takes taps once the screen is gone";
            // The song list outlives the round, and the panel's listener refers to the local
            // counter, which does not.
            panel->removeFromParent();
        }
}

}  // namespace
