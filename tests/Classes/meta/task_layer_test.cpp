/*
 * Checks the task window against stored game data: progress, claims, rewards, level-ups and
 * closing. A test first writes counts and flags through DataManager, then open() builds a window
 * on a fresh scene, and helpers turn the row widgets into short strings to compare. Stored data
 * outlives a window, which lets a test reopen it to see what was kept, but also means that loops
 * must undo claims and levels before the next round. The clock is set by hand so that the daily
 * reset happens only where a test asks for it.
 */
#include "meta/TaskLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "data/DataManager.h"
#include "data/PlayerTypes.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "meta/UpGradeLayer.h"
#include "shop_fixture.h"

namespace {

// The shipped Task.json: 101 gold 100 at 5 games, 102 experience 50 at 2
// gifts, 103 two slow-downs at 300 gold, 104 gems 5 at 2 bests, 106 gold 150
// at 3 items, bonus 201 gems 10 at 5 tasks.
class TaskLayerTest : public ShopFixture {
  protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // The clock has to be set before the day is recorded. With the two swapped, the window
        // would find a new day on opening and wipe the progress a test has just stored.
        clock().setWallSeconds(kMonday);
        data().updateCurDayData();  // the day has begun: the window's reset does nothing more
    }
    static DataManager& data() { return *DataManager::getInstance(); }

    // Each call runs a new scene, so an earlier window is no longer on the running one and
    // pointers to it should not be used afterwards. The style is stored before create() because
    // the window is built according to it. A failed create() is returned as null for the caller to
    // assert on.
    TaskLayer* open(int style = STYLE_FINE) {
        runScene(eng::Scene::create());
        data().setStyle(style);
        TaskLayer* tasks = TaskLayer::create();
        if (tasks != nullptr) {
            tasks->setCloseFunction([this] { ++closes; });
            scene()->addChild(tasks, 0, TaskLayer::TAG_TASK_LAYER);
            stepFrames(5);  // past the opening
        }
        return tasks;
    }
    static eng::Node* row(TaskLayer* tasks, int tag) { return tasks->getRoot()->getChildByTag(tag); }
    // Null when the row has no image under the button tag. state() and the taps use the result
    // unchecked, so they need a row that exists and has its button.
    static eng::ui::ImageView* button(eng::Node* row) {
        return dynamic_cast<eng::ui::ImageView*>(row->getChildByTag(TaskLayer::TAG_ROW_BUTTON));
    }
    static std::string text(eng::Node* row, int tag) {
        auto* label = dynamic_cast<eng::ui::Text*>(row->getChildByTag(tag));
        return label == nullptr ? "<none>" : label->isVisible() ? label->getString() : "<hidden>";
    }
    static eng::ProgressTimer* ring(eng::Node* row) {
        return dynamic_cast<eng::ProgressTimer*>(row->getChildByTag(TaskLayer::TAG_ROW_RING));
    }
    static std::string icon(eng::Node* row) {
        auto* sprite = dynamic_cast<eng::Sprite*>(row->getChildByTag(TaskLayer::TAG_ROW_ICON));
        return sprite == nullptr ? "<none>" : sprite->getTexture()->getPath();
    }
    // "taken", "claimable" or "ring N%" (N rounded), read from the row's widgets.
    static std::string state(eng::Node* row) {
        // The button's image decides first and the ring is read only when the image is neither
        // taken nor claimable, so a ring left on a claimed row does not change the answer. A taken
        // button that still accepts touches gets its own text, which makes a comparison with
        // "taken" fail.
        eng::ui::ImageView* get = button(row);
        const std::string image = get->getFile();
        if (image == TaskLayer::kFineTakenImage || image == TaskLayer::kClassicTakenImage) {
            return get->isTouchEnabled() ? "taken but touchable" : "taken";
        }
        if (image == TaskLayer::kFineClaimImage || image == TaskLayer::kClassicClaimImage) {
            return "claimable";
        }
        eng::ProgressTimer* timer = ring(row);
        // Adding a half before the cut rounds to the nearest percent: 79.6 becomes 80.1 and is
        // shown as 80.
        return timer == nullptr ? "nothing" : "ring " + std::to_string(int(timer->getPercentage() + 0.5f)) + "%";
    }
    // Raises the can-claim flag whatever `n` is, so it suits tasks that have reached their target.
    // For a task below its target the tests store the count alone, as with task 106 at 2 of 3.
    void setProgress(int taskId, int n) {
        data().setTaskFinshNumber(taskId, n);
        data().setCanGetTaskWithID(taskId, true);
    }
    void tapOnAndSettle(eng::Node* node) {
        tapOn(node);
        stepSeconds(0.2f);
    }

    // 20458 whole days of 86400 seconds since the Unix epoch. The epoch fell on a Thursday and
    // 20458 is 4 more than a multiple of 7, which gives the Monday.
    static constexpr int kMonday = 1767571200;  // a day start in UTC; any zone is mid-day
    // Counts close callbacks from every window that open() made, so a test that looks at it per
    // case sets it back to zero first.
    int closes = 0;
};

TEST_F(TaskLayerTest, AFreshDayShowsEveryTaskWithAnEmptyRingThatDoesNotMove) {
    for (int style : {STYLE_FINE, STYLE_CLASSIC}) {
        SCOPED_TRACE(style);
        const std::string folder = style == STYLE_CLASSIC ? "style_classic_res/" : "ui/";
        // Yesterday's progress and claims are gone with the day.
        data().setFinshTaskWithID(101, true);
        setProgress(103, 300);
        // A whole day passes after the progress was stored and before the window opens, so it is
        // the window's opening that has to clear it. The second style stores the same data again,
        // as the first round has wiped it.
        clock().advance(86400);
        TaskLayer* tasks = open(style);
        ASSERT_NE(tasks, nullptr);
        EXPECT_EQ(tasks->getIconFolder(), folder);
        // Leaves time for a ring to move if it were going to; at zero progress it must still read
        // 0 percent afterwards.
        stepSeconds(1.0f);
        struct Row {
            int tag;
            const char* text;
            const char* amount;
            std::string icon;
        };
        const std::string layoutCoin = style == STYLE_CLASSIC ? "style_classic_res/Sp_QL_HuoBi02.png"
                                                              : "ui/Sp_QL_HuoBi02.png";
        // Rows are listed by tag, and the tag follows the position in the table, not the task id:
        // task 106 is fifth and so stands in row 305.
        const Row rows[] = {
            {301, "Play 5 games", "+100", layoutCoin},
            {302, "Collect 2 free gifts", "+50", folder + "Sp_QL_EXP.png"},
            {303, "Spend 300 gold", "+2", "Icon/Sp_QL_jdnd.png"},
            {304, "Set 2 new best scores", "+5", folder + "Sp_QL_HuoBi01.png"},
            {305, "Use 3 items", "+150", layoutCoin},
            {306, "Finish all the tasks above", "+10", folder + "Sp_QL_HuoBi01.png"},
        };
        for (const Row& r : rows) {
            SCOPED_TRACE(r.tag);
            eng::Node* shown = row(tasks, r.tag);
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(shown->isVisible());
            EXPECT_EQ(text(shown, TaskLayer::TAG_ROW_TEXT), r.text);
            EXPECT_EQ(text(shown, TaskLayer::TAG_ROW_AMOUNT), r.amount);
            EXPECT_EQ(icon(shown), r.icon);
            EXPECT_EQ(state(shown), "ring 0%");
            EXPECT_EQ(text(shown, TaskLayer::TAG_ROW_COUNT), "0");
        }
        // The count of 300 stored above must be gone from the data too, not merely from the
        // display.
        EXPECT_EQ(data().getTaskFinshNumber(103), 0);
    }
}

TEST_F(TaskLayerTest, ATaskAtItsTargetIsClaimableAndBelowItTheRingFillsToItsPercent) {
    struct Case {
        int progress;
        const char* state;
        const char* count;
    };
    // Task 101 needs 5 games, so 4 of 5 gives 80 percent and 1 of 5 gives 20. At 5 the ring gives
    // way to the claim image.
    const Case cases[] = {{5, "claimable", "<hidden>"}, {4, "ring 80%", "4"}, {1, "ring 20%", "1"}};
    for (int style : {STYLE_FINE, STYLE_CLASSIC}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(style) + " at " + std::to_string(c.progress));
            // Stores the count without the can-claim flag, so the window has to work out from the
            // count that the target is reached.
            data().setTaskFinshNumber(101, c.progress);
            TaskLayer* tasks = open(style);
            ASSERT_NE(tasks, nullptr);
            eng::Node* games = row(tasks, 301);
            // A reached row may have no ring, and then these checks are skipped. An unfinished row
            // cannot slip through, since state() would report "nothing" further down.
            if (eng::ProgressTimer* timer = ring(games)) {
                EXPECT_EQ(timer->getPosition(), button(games)->getPosition());
                EXPECT_GT(timer->getLocalZOrder(), button(games)->getLocalZOrder());
                stepSeconds(TaskLayer::kRingSeconds / 2);
                // With a target of 5 each game is worth 20 percent, so at half time a row with 4
                // games must still be below 80.
                EXPECT_LT(timer->getPercentage(), c.progress * 20.0f) << "it fills over time";
            }
            stepSeconds(TaskLayer::kRingSeconds);
            EXPECT_EQ(state(games), c.state);
            // The classic style drops the count of a reached row; the fine one hides it.
            const std::string count = text(games, TaskLayer::TAG_ROW_COUNT);
            EXPECT_EQ(count, style == STYLE_CLASSIC && c.progress == 5 ? "<none>" : c.count);
        }
    }
}

TEST_F(TaskLayerTest, AClaimPaysItsRewardOnceAndStaysTakenOnTheNextOpening) {
    struct Case {
        int taskId;
        int rowTag;
        // A plain function pointer is enough because data() is static and the lambdas below
        // capture nothing.
        int (*purse)();
    };
    const Case cases[] = {
        {101, 301, [] { return data().getJewel(); }},
        {102, 302, [] { return data().getExperience(); }},
        {103, 303, [] { return data().getItemNumberWithItemID(ITEM_SLOW_DOWN); }},
        {104, 304, [] { return data().getHonor(); }},
    };
    // Runs parallel to `cases` and is read with the same index, so a case added or moved there
    // needs the same change here.
    const int rewards[] = {100, 50, 2, 5};
    for (int style : {STYLE_FINE, STYLE_CLASSIC}) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(std::to_string(style) + " task " + std::to_string(c.taskId));
            // 300 is the largest target among these tasks, so one number makes all four claimable.
            setProgress(c.taskId, 300);
            data().setExperience(0);  // no level reached on the way
            // Purses keep what earlier rounds paid, so the reward is checked as a difference from
            // this value.
            const int before = c.purse();
            TaskLayer* tasks = open(style);
            ASSERT_NE(tasks, nullptr);
            eng::Node* claimed = row(tasks, c.rowTag);
            ASSERT_EQ(state(claimed), "claimable");

            tapOn(button(claimed));
            EXPECT_EQ(c.purse(), before + rewards[i]);
            EXPECT_EQ(state(claimed), "taken");
            EXPECT_EQ(text(claimed, TaskLayer::TAG_ROW_COUNT),
                      style == STYLE_CLASSIC ? "<none>" : "<hidden>");
            EXPECT_TRUE(data().isFinshTaskWithID(c.taskId));
            EXPECT_FALSE(data().isCanGetTaskWithID(c.taskId));
            tapOn(button(claimed));
            // Calls the handler directly because a taken button no longer accepts touches. The tap
            // before it shows that the button is dead, this call that the handler itself refuses a
            // second payment.
            tasks->onGetEvt(button(claimed), eng::ui::Widget::TouchEventType::Ended, c.taskId);
            EXPECT_EQ(c.purse(), before + rewards[i]) << "paid once";

            EXPECT_EQ(state(row(open(style), c.rowTag)), "taken");
            // Takes the claim back so that the other style can claim the same task in its round.
            data().setFinshTaskWithID(c.taskId, false);
        }
    }
}

TEST_F(TaskLayerTest, TheBonusRowCountsTheShownTasksReachedOrTakenAndPaysTask201) {
    // Task 101 is already taken, 102, 103 and 104 have reached their targets, and 106 stands at 2
    // of 3. That makes 4 of 5 tasks, hence the ring at 80 percent and the count of 4.
    data().setFinshTaskWithID(101, true);
    setProgress(102, 2);
    setProgress(103, 300);
    setProgress(104, 2);
    data().setTaskFinshNumber(106, 2);
    TaskLayer* tasks = open();
    ASSERT_NE(tasks, nullptr);
    stepSeconds(1.0f);
    eng::Node* bonus = row(tasks, TaskLayer::TAG_BONUS_ROW);
    EXPECT_EQ(state(bonus), "ring 80%");
    EXPECT_EQ(text(bonus, TaskLayer::TAG_ROW_COUNT), "4");
    EXPECT_EQ(data().getTaskFinshNumber(TASK_ALL_DONE), 0) << "nothing stored for the count";

    // The fifth task reaches its target and the bonus turns claimable without a single one of the
    // other four rows being claimed in this test.
    setProgress(106, 3);
    tasks = open();
    bonus = row(tasks, TaskLayer::TAG_BONUS_ROW);
    ASSERT_EQ(state(bonus), "claimable");
    const int gems = data().getHonor();
    tapOn(button(bonus));
    EXPECT_EQ(data().getHonor(), gems + 10);
    EXPECT_TRUE(data().isFinshTaskWithID(TASK_ALL_DONE));
    EXPECT_EQ(state(row(open(), TaskLayer::TAG_BONUS_ROW)), "taken");
}

TEST_F(TaskLayerTest, ShortTablesHideTheRowsTheyLackAndTask201MayFillARowAndTheBonus) {
    writeFile("English_Json/Task.json", R"([
      {"TaskID": 101, "Text": "Play a game", "Reward_type": 1, "Reward": 30, "Value": 1},
      {"TaskID": 201, "Text": "Finish the day", "Reward_type": 3, "Reward": 4, "Value": 1}])");
    // The managers are released so that the table just written is read, and the day is begun again
    // as in SetUp() before progress is stored.
    releaseGameSingletons();
    clock().setWallSeconds(kMonday);
    data().updateCurDayData();
    setProgress(TASK_ALL_DONE, 1);
    TaskLayer* tasks = open();
    ASSERT_NE(tasks, nullptr);
    for (int tag : {303, 304, 305}) {
        EXPECT_FALSE(row(tasks, tag)->isVisible()) << tag;
    }
    // Task 201 is second in the short table and therefore fills row 302, while the bonus row shows
    // the same task.
    eng::Node* taskRow = row(tasks, 302);
    eng::Node* bonus = row(tasks, TaskLayer::TAG_BONUS_ROW);
    EXPECT_EQ(text(taskRow, TaskLayer::TAG_ROW_TEXT), "Finish the day");
    ASSERT_EQ(state(taskRow), "claimable");
    ASSERT_EQ(state(bonus), "claimable") << "one row done of one needed";

    const int gems = data().getHonor();
    tapOn(button(taskRow));
    EXPECT_EQ(state(taskRow), "taken");
    EXPECT_EQ(state(bonus), "taken") << "every row of the task shows it taken";
    // Goes past the touch handling to show that the second row cannot pay again: the gems rise by
    // 4, not by 8.
    tasks->onGetEvt(button(bonus), eng::ui::Widget::TouchEventType::Ended, TASK_ALL_DONE);
    EXPECT_EQ(data().getHonor(), gems + 4) << "paid once for both rows";

    writeFile("English_Json/Task.json", R"([
      {"TaskID": 101, "Text": "Play a game", "Reward_type": 1, "Reward": 30, "Value": 1}])");
    releaseGameSingletons();
    tasks = open();
    ASSERT_NE(tasks, nullptr);
    EXPECT_TRUE(row(tasks, 301)->isVisible());
    EXPECT_FALSE(row(tasks, TaskLayer::TAG_BONUS_ROW)->isVisible()) << "no task 201, no bonus";
}

TEST_F(TaskLayerTest, AnExperienceClaimThatRaisesTheLevelOpensTheLevelUpInside) {
    struct Case {
        int experience;
        bool levelUp;
    };
    // The claim pays 50 experience. From 60 it comes to 110 and raises level 1, from 10 it comes
    // to 60 and does not.
    for (const Case& c : {Case{60, true}, Case{10, false}}) {
        SCOPED_TRACE(c.experience);
        // The level and the claim of task 102 are put back in each round, since the first round
        // changes both.
        eng::KeyValueStore::instance().setIntegerForKey("game_lv", 1);
        data().setExperience(c.experience);
        data().setFinshTaskWithID(102, false);
        setProgress(102, 2);
        TaskLayer* tasks = open();
        ASSERT_NE(tasks, nullptr);
        tapOn(button(row(tasks, 302)));
        EXPECT_EQ(data().getPlayerLevel(), c.levelUp ? 2 : 1);
        int levelUps = 0;
        // Searches the task window's own children, because the level-up has to open inside it and
        // not beside it on the scene.
        for (eng::Node* child : tasks->getChildren()) {
            levelUps += dynamic_cast<UpGradeLayer*>(child) != nullptr;
        }
        EXPECT_EQ(levelUps, c.levelUp ? 1 : 0);
        // The flag must be down in both cases. The result screen opens a level-up window when it
        // is set, so a flag left standing would show the same level again.
        EXPECT_FALSE(data().isUpGrade());
    }
}

TEST_F(TaskLayerTest, TheCloseButtonOrATapOutsideThePanelClosesAndCallsBackOnce) {
    struct Case {
        const char* how;
        bool closes;
    };
    const Case cases[] = {{"close button", true}, {"outside", true}, {"panel", false},
                          {"in-progress button", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        closes = 0;
        TaskLayer* tasks = open();
        ASSERT_NE(tasks, nullptr);
        eng::Node* panel = tasks->getRoot();
        const std::string how = c.how;
        if (how == "close button") {
            tapOn(panel->getChildByTag(BaseWin::TAG_CLOSE_BUTTON));
            // The second tap arrives while the window is closing or already on its way out, and it
            // must not call back again.
            tapOn(panel->getChildByTag(BaseWin::TAG_CLOSE_BUTTON));
        } else if (how == "outside") {
            // The point is given in the panel's own coordinates: (-10, -10) lies just outside its
            // lower left corner, (10, 10) in the case below just inside.
            tap(windowPoint(panel, eng::Vec2(-10, -10)));
            stepFrame();
            tap(windowPoint(panel, eng::Vec2(-10, -10)));
        } else if (how == "panel") {
            tap(windowPoint(panel, eng::Vec2(10, 10)));
        } else {
            // Nothing is stored for task 101 in this test, so its button is in progress. Tapping
            // it must not count as a tap outside the panel.
            tapOn(button(row(tasks, 301)));
        }
        // Lets the closing finish, so that the lookup by tag finds no window if one was closed.
        stepSeconds(0.3f);
        EXPECT_EQ(scene()->getChildByTag(TaskLayer::TAG_TASK_LAYER) == nullptr, c.closes);
        EXPECT_EQ(closes, c.closes ? 1 : 0);
    }
}

}  // namespace
