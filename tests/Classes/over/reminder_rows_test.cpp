// The reminder rows' offers on the result screens of both styles: which row
// offers what, the countdown, the classic blink and the ways the offers lead.
#include <gtest/gtest.h>

#include <string>

#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "engine/scene/transition.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "meta/AchievementLayer.h"
#include "meta/TaskLayer.h"
#include "over/BaseOver.h"
#include "reminder_fixture.h"

namespace {

const int kStyles[] = {STYLE_FINE, STYLE_CLASSIC};

std::string styleName(int style) {
    return style == STYLE_FINE ? "fine" : "classic";
}

class ReminderRowsTest : public ReminderFixture {};

// The first row offers a task, else an achievement, else the video; the
// second the gift, its countdown or, while it counts or once the chain is
// used up, the video the first row left.
TEST_F(ReminderRowsTest, EachRowOffersTheFirstThingThatApplies) {
    // The first gift waits 60 s and these cases have used 10 of them, which leaves 50.
    const std::string countdown50 = "00:00:50 " + std::string("until your free gift");
    // One set of offers and the rows expected from it. A videoRow of 0 means that neither row
    // offers the video.
    struct Case {
        const char* what;
        Offers offers;
        std::string first;  // text, or "<hidden>"
        std::string second;
        int videoRow;
    };
    // Offers are filled by position: task, achievement, Vungle, UnityAds, gift step, seconds
    // elapsed. So {true, false, true, false, 1, 60} is a task and a Vungle video with the first
    // gift exactly at the end of its wait, which already counts as ready. Step kGiftSteps + 1 is
    // 7, one past the last gift, and stands for a used-up chain.
    const Case cases[] = {
        {"a task and a video, the gift counting: the video takes the second row",
         {true, false, true, false, 1, 10},
         "A task reward is waiting",
         "Watch a video for gold",
         2},
        {"a task and a video, the gift ready: the gift, never the video",
         {true, false, true, false, 1, 60},
         "A task reward is waiting",
         "Your free gift is ready",
         0},
        {"an achievement, no video, the gift counting",
         {false, true, false, false, 1, 10},
         "An achievement reward is waiting",
         countdown50,
         0},
        {"a task before an achievement",
         {true, true, false, false, 1, 10},
         "A task reward is waiting",
         countdown50,
         0},
        {"only the video: the first row takes it, the gift counts",
         {false, false, false, true, 1, 10},
         "Watch a video for gold",
         countdown50,
         1},
        {"nothing to offer, the chain used up",
         {false, false, false, false, kGiftSteps + 1, 0},
         "<hidden>",
         "<hidden>",
         0},
        {"the chain used up and a video: the first row takes it",
         {false, false, true, true, kGiftSteps + 1, 0},
         "Watch a video for gold",
         "<hidden>",
         1},
        {"a task, the chain used up and a video: the second row offers it",
         {true, false, false, true, kGiftSteps + 1, 0},
         "A task reward is waiting",
         "Watch a video for gold",
         2},
        {"a stored step below 1 counts as the first",
         {false, false, false, false, 0, 10},
         "<hidden>",
         countdown50,
         0},
    };
    for (const Case& c : cases) {
        for (int style : kStyles) {
            SCOPED_TRACE(std::string(c.what) + ", " + styleName(style));
            // The previous case's screen is replaced before prepare releases the data it was built
            // on.
            runScene(eng::Scene::create());
            prepare(c.offers);
            BaseOver* screen = showAfterGame(style);
            ASSERT_NE(screen, nullptr);
            EXPECT_EQ(rowText(1), c.first);
            EXPECT_EQ(rowText(2), c.second);
            EXPECT_EQ(screen->getVideoRow(), c.videoRow);
            // Whatever a shown row offers, its button takes the tap; a countdown has none.
            EXPECT_EQ(rowTakesTouches(1), c.first != "<hidden>");
            EXPECT_EQ(rowTakesTouches(2), c.second != "<hidden>" && c.second != countdown50);
            if (style == STYLE_CLASSIC) {
                EXPECT_EQ(screen->isRowBlinking(1), c.first != "<hidden>");
                EXPECT_EQ(screen->isRowBlinking(2), rowTakesTouches(2));
            }
        }
    }
}

TEST_F(ReminderRowsTest, TheCountdownTicksEverySecondToTheClaim) {
    // 3725 s is 1 h 2 min 5 s, so hours, minutes and seconds all differ in the text and a mix-up
    // would show. The table is written before prepare, because writing it releases the game's
    // singletons and would drop the offers.
    writeTable("English_Json/Package.json",
               R"([{"Number": 1, "CD": 3725, "Reward": 50, "Reward_type": 1}])");
    for (int style : kStyles) {
        SCOPED_TRACE(styleName(style));
        runScene(eng::Scene::create());
        prepare({false, false, false, false, 1, 0});
        ASSERT_NE(showAfterGame(style), nullptr);
        EXPECT_EQ(rowText(2), "01:02:05 until your free gift");
        stepFrame(1.0f);
        EXPECT_EQ(rowText(2), "01:02:04 until your free gift");
        // The first step left 3724 s. This loop runs 3723 times, from 1 to 3723, and so stops one
        // second before the gift is ready.
        for (int second = 1; second < 3724; ++second)
            stepFrame(1.0f);
        EXPECT_EQ(rowText(2), "00:00:01 until your free gift");
        EXPECT_FALSE(rowTakesTouches(2));
        // The step from 1 to 0 must turn the countdown into the claim at once, with no 00:00:00
        // shown in between.
        stepFrame(1.0f);
        EXPECT_EQ(rowText(2), "Your free gift is ready");
        EXPECT_TRUE(rowTakesTouches(2));
        if (style == STYLE_CLASSIC) {
            EXPECT_TRUE(results()->isRowBlinking(2));
        }
    }
}

TEST_F(ReminderRowsTest, ChineseRowsUseTheChineseTexts) {
    // Chosen before the screens are built, so that their rows take their texts in this language.
    useLanguage(true);
    for (int style : kStyles) {
        SCOPED_TRACE(styleName(style));
        runScene(eng::Scene::create());
        // With no task or achievement the video goes to the first row, and the gift with 50 s left
        // stays on the second, so one screen shows both texts.
        prepare({false, false, true, false, 1, 10});
        ASSERT_NE(showAfterGame(style), nullptr);
        EXPECT_EQ(rowText(1), "观看视频领取金币");
        EXPECT_EQ(rowText(2), "00:00:50 后可领取免费礼物");
    }
}

// Classic rows that offer something alternate their pictures every 0.3 s,
// the second row in the opposite phase; a row without an offer rests.
TEST_F(ReminderRowsTest, ClassicRowsBlinkInOppositePhase) {
    // The button's tag and picture are copied at one moment. The tag tells the two halves of the
    // blink apart even when the picture does not: the first row goes from 1001 to 1003 at the
    // first change while its picture stays the same.
    struct Look {
        int tag;
        std::string image;
    };
    const auto look = [](eng::ui::Button* button) {
        return Look{button->getTag(), button->getNormalFile()};
    };
    const auto expectLook = [&](int row, int tag, const char* image) {
        const Look seen = look(rowButton(row));
        EXPECT_EQ(seen.tag, tag) << "row " << row;
        EXPECT_EQ(seen.image, image) << "row " << row;
    };
    // The task and a gift at the end of its 60 s wait give both rows an offer, so both blink.
    prepare({true, false, false, false, 1, 60});
    ASSERT_NE(showAfterGame(STYLE_CLASSIC), nullptr);
    expectLook(1, 1001, BaseOver::kClassicRowImage);
    expectLook(2, 1002, BaseOver::kClassicRowImage);
    // Both rows start on the unlit picture. At 0.3 s the second row lights up, and at 0.6 s the
    // first lights up while the second goes back, so from the first change on they are never lit
    // together at these checks.
    stepSeconds(0.3f);
    expectLook(1, 1003, BaseOver::kClassicRowImage);
    expectLook(2, 1004, BaseOver::kClassicRowLitImage);
    stepSeconds(0.3f);
    expectLook(1, 1001, BaseOver::kClassicRowLitImage);
    expectLook(2, 1002, BaseOver::kClassicRowImage);

    runScene(eng::Scene::create());
    // After 10 s the gift still counts down, so the second row has nothing to tap. Two blink
    // periods later it must keep its first tag, 1002, and show the idle picture.
    prepare({true, false, false, false, 1, 10});
    ASSERT_NE(showAfterGame(STYLE_CLASSIC), nullptr);
    stepSeconds(0.6f);
    expectLook(2, 1002, BaseOver::kClassicRowIdleImage);
}

// Both rows slide in to the middle of the window (the classic ones to its
// right edge) and show at full size.
TEST_F(ReminderRowsTest, TheRowsSlideIntoPlace) {
    prepare({true, false, false, false, 1, 60});
    BaseOver* screen = showAfterGame(STYLE_FINE);
    ASSERT_NE(screen, nullptr);
    // Checked before time is stepped: the first row starts left of the middle and the second right
    // of it, so they come in from opposite sides.
    eng::ui::Widget* first = screen->getRow(1);
    EXPECT_LT(first->getPositionX(), W / 2);
    EXPECT_GT(screen->getRow(2)->getPositionX(), W / 2);
    stepSeconds(0.2f);
    for (int row : {1, 2}) {
        EXPECT_FLOAT_EQ(screen->getRow(row)->getPositionX(), W / 2);
        EXPECT_FLOAT_EQ(screen->getRow(row)->getScaleY(), 1);
        EXPECT_EQ(screen->getRow(row)->getOpacity(), 255);
    }

    // The offers prepared above still stand, so the classic screen follows from another finished
    // game alone.
    screen = showAfterGame(STYLE_CLASSIC);
    ASSERT_NE(screen, nullptr);
    stepSeconds(0.2f);
    EXPECT_FLOAT_EQ(rowButton(1)->getPositionX(), W);
    EXPECT_EQ(rowButton(2)->getOpacity(), 0) << "the second row waits half a second";
    // Together with the 0.2 s above this makes 0.7 s: the second row's wait of half a second and
    // 0.2 s for its slide.
    stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(rowButton(2)->getPositionX(), W);
    EXPECT_EQ(rowButton(2)->getOpacity(), 255);
}

TEST_F(ReminderRowsTest, TheTaskOfferOpensTheDailyTasksOnce) {
    for (int style : kStyles) {
        SCOPED_TRACE(styleName(style));
        runScene(eng::Scene::create());
        prepare({true, false, false, false, 1, 10});
        BaseOver* screen = showAfterGame(style);
        ASSERT_NE(screen, nullptr);
        stepSeconds(0.7f);  // in place
        tapOn(rowButton(1));
        auto* tasks = dynamic_cast<TaskLayer*>(screen->getChildByTag(BaseOver::TAG_TASK_LAYER));
        ASSERT_NE(tasks, nullptr);
        EXPECT_EQ(tasks->getLocalZOrder(), BaseOver::kTaskLayerZOrder);
        tasks->setVisible(false);  // out of the way of the second tap
        tapOn(rowButton(1));
        // getChildByTag returns a single child and could not show a duplicate, so the windows are
        // counted over all children.
        int windows = 0;
        for (eng::Node* child : screen->getChildren())
            windows += child->getTag() == BaseOver::TAG_TASK_LAYER;
        EXPECT_EQ(windows, 1) << "a second tap opens no second window";

        // Closed with a task still to claim, the row stays; without, it goes.
        tasks->close();
        stepSeconds(1.0f);
        EXPECT_EQ(rowText(1), "A task reward is waiting");
        tapOn(rowButton(1));
        tasks = dynamic_cast<TaskLayer*>(screen->getChildByTag(BaseOver::TAG_TASK_LAYER));
        ASSERT_NE(tasks, nullptr);
        // Cleared while the window is open, as a claim inside it would do. The row must notice
        // this when the window closes; after the first close the task was still claimable and the
        // row stayed.
        DataManager::getInstance()->setCanGetTaskWithID(101, false);
        tasks->close();
        stepSeconds(1.0f);
        EXPECT_EQ(rowText(1), "<hidden>");
        EXPECT_FALSE(screen->isRowBlinking(1));
    }
}

TEST_F(ReminderRowsTest, TheAchievementOfferLeadsToTheAchievements) {
    prepare({false, true, false, false, 1, 10});
    BaseOver* screen = showAfterGame(STYLE_FINE);
    ASSERT_NE(screen, nullptr);
    stepSeconds(0.5f);
    tapOn(rowButton(1));
    // The change of scene is animated, so right after the tap the running scene is the transition;
    // the achievements become the current layer once it has ended.
    EXPECT_NE(dynamic_cast<eng::TransitionScene*>(eng::Director::getInstance()->getRunningScene()),
              nullptr)
        << "on its way";
    stepSeconds(0.5f);
    EXPECT_NE(dynamic_cast<AchievementLayer*>(SceneManager::getInstance()->getCurSceneLayer()),
              nullptr);
}

// Every result screen has both rows, in both styles.
TEST_F(ReminderRowsTest, EveryResultScreenHasTheRows) {
    const GameType modes[] = {GameType::Classic, GameType::HandSpeed, GameType::ZeroError,
                              GameType::StarChallenge};
    for (GameType mode : modes) {
        for (int style : kStyles) {
            SCOPED_TRACE(std::to_string(static_cast<int>(mode)) + " " + styleName(style));
            runScene(eng::Scene::create());
            prepare({true, false, false, false, 1, 10});
            setStyle(style);
            // The classic screen needs a finished game behind it, while for the challenges it is
            // enough to make the mode current before the results are shown. The offers are the
            // same throughout, so both row texts must be the same in each mode.
            if (mode == GameType::Classic) {
                finishClassicGame(kSong, 10, 0);
            } else {
                DekaronDataManager* challenges = DekaronDataManager::getInstance();
                challenges->setCurIDWithType(mode);
                challenges->setGameType(mode);
            }
            ASSERT_NE(showResults(), nullptr);
            EXPECT_EQ(rowText(1), "A task reward is waiting");
            EXPECT_EQ(rowText(2), "00:00:50 until your free gift");
        }
    }
}

}  // namespace
