// The rewarded video of the reminder rows, with the Java test double: which
// network plays, the pause until the finished notice, the one payment, the
// screen closed to touches meanwhile, and the video given up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "Classes/bridge_double.h"
#include "data/DataManager.h"
#include "engine/core/director.h"
#include "engine/platform/analytics.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "net/Http.h"
#include "over/BaseOver.h"
#include "reminder_fixture.h"

namespace {

const int kStyles[] = {STYLE_FINE, STYLE_CLASSIC};
const char* const kVideoSound = "music/newBest.wav";  // the video sound is the new-record one

std::string styleName(int style) {
    return style == STYLE_FINE ? "fine" : "classic";
}

class ReminderVideoTest : public ReminderFixture {
  protected:
    DataManager& data() { return *DataManager::getInstance(); }
    int videoRewards() {
        int rewards = 0;
        for (const eng::AnalyticsEvent& event : eng::Analytics::instance().events()) {
            if (const auto* reward = std::get_if<eng::analytics::CurrencyReward>(&event))
                rewards += reward->reason == "视频奖励" && reward->amount == 50;
        }
        return rewards;
    }
    int showCalls(const std::vector<std::string>& calls) {
        int shows = 0;
        for (const std::string& call : calls)
            shows += call == "showVungle()" || call == "showUnityAds()";
        return shows;
    }
    // The back button of either style.
    eng::Node* backButton(int style) {
        return style == STYLE_FINE
                   ? results()->getLayoutRoot()->getChildByTag(BaseOver::TAG_BACK_BUTTON)
                   : results()->getChildByTag(BaseOver::TAG_CLASSIC_BACK_BUTTON);
    }
};

// In list order, the first network enabled for the device language whose
// video is ready; a network the game cannot play is never chosen.
TEST_F(ReminderVideoTest, PicksTheFirstEnabledNetworkWithAVideo) {
    using List = std::vector<Http::tagAwardVedio>;
    const List builtIn = {
        {"1", "ChartBoost", "0", "0"}, {"2", "Vungle", "1", "2"}, {"3", "UnityAds", "2", "1"}};
    struct Case {
        const char* what;
        List list;
        bool chinese;
        bool vungle;
        bool unityAds;
        const char* key;
    };
    const Case cases[] = {
        {"both ready: the list's first", builtIn, false, true, true, "Vungle"},
        {"both ready in Chinese: still the list's order", builtIn, true, true, true, "Vungle"},
        {"UnityAds only", builtIn, false, false, true, "UnityAds"},
        {"none ready", builtIn, false, false, false, ""},
        {"ChartBoost enabled everywhere is never played",
         {{"1", "ChartBoost", "5", "5"}},
         false,
         true,
         true,
         ""},
        {"cn 0 / en 2, English", {{"2", "Vungle", "0", "2"}}, false, true, false, "Vungle"},
        {"cn 0 / en 2, Chinese", {{"2", "Vungle", "0", "2"}}, true, true, false, ""},
        {"a priority that is no number", {{"2", "Vungle", "x", "x"}}, false, true, false, ""},
        {"an empty list", {}, false, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useLanguage(c.chinese);
        prepare({false, false, c.vungle, c.unityAds, 1, 10});
        BaseOver* screen = showAfterGame(STYLE_FINE);
        ASSERT_NE(screen, nullptr);
        Http::getInstance()->getAwardVedioList() = c.list;
        logs.clear();
        EXPECT_EQ(screen->getVedioKey(), c.key);
        EXPECT_EQ(logged("未从服务器得到广告优先级。"), c.list.empty());
    }
}

// The tap pauses the director and plays the network's video; nothing on
// the screen answers until the finished notice, after which the row pays
// Initialize 127 in gold once and shows that it did.
TEST_F(ReminderVideoTest, AWatchedVideoPaysItsGoldOnce) {
    struct Case {
        const char* what;
        Offers offers;
        int row;
        const char* report;
        const char* show;
    };
    const Case cases[] = {
        {"Vungle on the first row",
         {false, false, true, false, 1, 10},
         1,
         "vungle",
         "showVungle()"},
        {"UnityAds on the second row",
         {true, false, false, true, 1, 10},
         2,
         "unityAds",
         "showUnityAds()"},
    };
    for (const Case& c : cases) {
        for (int style : kStyles) {
            SCOPED_TRACE(std::string(c.what) + ", " + styleName(style));
            runScene(eng::Scene::create());
            prepare(c.offers);
            BaseOver* screen = showAfterGame(style);
            ASSERT_NE(screen, nullptr);
            ASSERT_EQ(screen->getVideoRow(), c.row);
            stepSeconds(1.0f);
            const int gold = data().getJewel();
            eng::Analytics::instance().clearEvents();
            takeEffects();

            tapOn(rowButton(c.row));
            std::vector<std::string> calls = takeJavaCalls();
            EXPECT_EQ(showCalls(calls), 1);
            EXPECT_NE(std::find(calls.begin(), calls.end(), c.show), calls.end());
            EXPECT_TRUE(director().isPaused());
            EXPECT_TRUE(data().isPlayingVedio());

            // Taps meanwhile: neither the row again nor the way back.
            tapOn(rowButton(c.row));
            tapOn(backButton(style));
            stepFrames(5);
            EXPECT_EQ(showCalls(takeJavaCalls()), 0);
            EXPECT_EQ(results(), screen) << "the screen stays";
            EXPECT_EQ(screen->getChildByTag(BaseOver::TAG_INPUT_BLOCKER), nullptr);
            EXPECT_EQ(data().getJewel(), gold) << "nothing paid while it plays";

            bridge_double::reportOnce(c.report);
            stepFrames(3);
            EXPECT_FALSE(director().isPaused());
            EXPECT_EQ(data().getJewel(), gold + 50);
            EXPECT_EQ(videoRewards(), 1);
            EXPECT_EQ(countEffect(takeEffects(), kVideoSound), 1u);
            EXPECT_NE(screen->getChildByTag(BaseOver::TAG_VIDEO_BURST), nullptr);
            EXPECT_EQ(rowText(c.row), "Reward collected");
            EXPECT_FALSE(rowTakesTouches(c.row));
            EXPECT_EQ(screen->getChildByTag(BaseOver::TAG_VIDEO_BLOCKER), nullptr);

            // The screen answers again; the row has nothing more to pay.
            tapOn(rowButton(c.row));
            stepSeconds(1.0f);
            EXPECT_EQ(data().getJewel(), gold + 50);
            EXPECT_EQ(showCalls(takeJavaCalls()), 0);
            if (c.row == 2) {
                EXPECT_EQ(rowText(1), "A task reward is waiting") << "the other row keeps working";
            }
        }
    }
}

TEST_F(ReminderVideoTest, AVideoNoLongerReadyAtTheTapPlaysNothing) {
    for (int style : kStyles) {
        SCOPED_TRACE(styleName(style));
        runScene(eng::Scene::create());
        prepare({false, false, true, false, 1, 10});
        ASSERT_NE(showAfterGame(style), nullptr);
        stepSeconds(1.0f);
        const int gold = data().getJewel();
        bridge_double::setVideosReady(false, true);
        tapOn(rowButton(1));
        EXPECT_EQ(showCalls(takeJavaCalls()), 0);
        EXPECT_FALSE(director().isPaused());
        EXPECT_FALSE(data().isPlayingVedio());
        EXPECT_EQ(results()->getChildByTag(BaseOver::TAG_VIDEO_BLOCKER), nullptr);
        stepSeconds(1.0f);
        EXPECT_EQ(data().getJewel(), gold);
        EXPECT_EQ(rowText(1), "Watch a video for gold");
    }
}

// A video whose end is never reported is given up after 120 s: nothing is
// paid and the row offers it again.
TEST_F(ReminderVideoTest, AVideoThatNeverReportsPaysNothing) {
    for (int style : kStyles) {
        SCOPED_TRACE(styleName(style));
        runScene(eng::Scene::create());
        prepare({false, false, true, false, 1, 10});
        ASSERT_NE(showAfterGame(style), nullptr);
        stepSeconds(1.0f);
        const int gold = data().getJewel();
        eng::Analytics::instance().clearEvents();
        tapOn(rowButton(1));
        ASSERT_TRUE(director().isPaused());
        stepFrame(119.0f);
        EXPECT_TRUE(director().isPaused());
        stepFrame(1.0f);
        EXPECT_FALSE(director().isPaused());
        stepFrames(3);
        EXPECT_EQ(data().getJewel(), gold);
        EXPECT_EQ(videoRewards(), 0);
        EXPECT_EQ(rowText(1), "Watch a video for gold");
        EXPECT_TRUE(rowTakesTouches(1));
        EXPECT_EQ(results()->getChildByTag(BaseOver::TAG_VIDEO_BLOCKER), nullptr);

        // Offered again, it plays and pays.
        takeJavaCalls();
        tapOn(rowButton(1));
        EXPECT_EQ(showCalls(takeJavaCalls()), 1);
        bridge_double::reportOnce("vungle");
        stepFrames(3);
        EXPECT_EQ(data().getJewel(), gold + 50);
    }
}

}  // namespace
