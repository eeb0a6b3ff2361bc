/*
 * Checks the result screen of a classic game in its two styles: the texts, the replay and next
 * buttons, the daily task it counts and the level-up window. Each test sets the style, stores a
 * finished game through the fixture and then builds the screen, so the screen finds its data
 * already in DataManager. Widgets are looked up by tag on the live screen each time, because a
 * rebuild replaces it. The fine style keeps its widgets under the layout root, while the classic
 * style hangs them on the screen itself.
 */
#include "over/CommonOver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/BaseWin.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/label.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "meta/AchievementLayer.h"
#include "meta/ShopHp.h"
#include "meta/UpGradeLayer.h"
#include "over_fixture.h"

namespace {

const char* const kGameStartSound = "music/game_start.mp3";

class CommonOverTest : public OverFixture {
  protected:
    // Dereferences the pointer unchecked, so a game must have been stored with finishClassicGame
    // before this is called.
    const GameOverResult& record() { return *DataManager::getInstance()->getGameOverData(); }
    // A missing node and a node of another type both give "<no text>", so a comparison fails with
    // a readable value instead of crashing on null.
    std::string fineText(int tag) {
        auto* text = dynamic_cast<eng::ui::Text*>(results()->getLayoutRoot()->getChildByTag(tag));
        return text ? text->getString() : "<no text>";
    }
    // The classic counterpart of fineText: it looks on the screen itself and expects an
    // eng::Label, not a ui::Text.
    std::string classicText(int tag) {
        auto* label = dynamic_cast<eng::Label*>(results()->getChildByTag(tag));
        return label ? label->getString() : "<no label>";
    }
    // Takes both tags and uses the one that belongs to the style. The result is null when the tag
    // is absent or the node is no widget, so tests that tap it should assert it first.
    eng::ui::Widget* button(int style, int fineTag, int classicTag) {
        eng::Node* node = style == STYLE_FINE ? results()->getLayoutRoot()->getChildByTag(fineTag)
                                              : results()->getChildByTag(classicTag);
        return dynamic_cast<eng::ui::Widget*>(node);
    }
    eng::ui::Widget* replay(int style) {
        return button(style, CommonOver::TAG_REPLAY, CommonOver::TAG_CLASSIC_REPLAY);
    }
    eng::ui::Widget* next(int style) {
        return button(style, CommonOver::TAG_NEXT, CommonOver::TAG_CLASSIC_NEXT);
    }
    // Counts the children instead of looking one up by tag, because a lookup could not tell one
    // shop from two. Each comparison adds 0 or 1.
    int heartShops() {
        int shops = 0;
        for (eng::Node* child : results()->getChildren())
            shops += child->getTag() == CommonOver::TAG_SHOP_HP;
        return shops;
    }
};

// What both bodies show of the game's record: a new record shows NEW BEST
// (the fine one beside the best from before), otherwise the best score.
TEST_F(CommonOverTest, ShowsTheRecordInBothStyles) {
    struct Case {
        const char* what;
        bool chinese;
        int score;
        int best;
        const char* fineBest;
        const char* classicBest;
        const char* rewardsTitle;
        const char* song;
    };
    // With 150 against a stored 120, the fine style still shows 120, the best from before, while
    // the classic style replaces the number by NEW BEST. With 90 against 180, both show 180. The
    // Chinese row changes the fine texts, but the classic NEW BEST stays in English.
    const Case cases[] = {
        {"a new record", false, 150, 120, "Best: 120", "NEW BEST", "Rewards",
         "Twinkle, Twinkle, Little Star"},
        {"no record", false, 90, 180, "Best: 180", "BestScore:180", "Rewards",
         "Twinkle, Twinkle, Little Star"},
        {"a new record in Chinese", true, 150, 120, "最高分：120", "NEW BEST", "本局奖励",
         "小星星"},
    };
    for (const Case& c : cases) {
        for (int style : {STYLE_FINE, STYLE_CLASSIC}) {
            SCOPED_TRACE(std::string(c.what) + (style == STYLE_FINE ? ", fine" : ", classic"));
            // The language switch releases the game's singletons, so it has to come before the
            // style and the game are set through them.
            useChinese(c.chinese);
            setStyle(style);
            finishClassicGame(kSong, c.score, c.best);
            // Copied by value before the screen exists, so the checks below compare with what the
            // game handed over, whatever the build does to the stored record.
            const GameOverResult game = record();
            // Guards the table itself: 150 over 120 must count as a new best and 90 under 180 must
            // not, otherwise the texts below would be compared with the wrong case.
            ASSERT_EQ(game.isNewBest, c.score > c.best);
            ASSERT_NE(showResults(), nullptr);
            // showResults runs a single frame, so a further second passes before the texts are
            // read.
            stepSeconds(1.0f);
            // The share button hangs on the screen itself in both styles, and it exists only for a
            // new best.
            const bool shareShown = results()->getChildByTag(BaseOver::TAG_SHARE_BUTTON) != nullptr;
            EXPECT_EQ(shareShown, game.isNewBest);
            if (style == STYLE_FINE) {
                EXPECT_EQ(fineText(CommonOver::TAG_SONG_NAME), c.song);
                EXPECT_EQ(fineText(CommonOver::TAG_SCORE), std::to_string(c.score));
                EXPECT_EQ(fineText(CommonOver::TAG_BEST_SCORE), c.fineBest);
                EXPECT_EQ(fineText(CommonOver::TAG_REWARDS_TITLE), c.rewardsTitle);
                // The rewards are compared with the record's own amounts, so this test holds no
                // reward numbers that would have to follow the tables.
                EXPECT_EQ(fineText(CommonOver::TAG_GOLD), std::to_string(game.goldReward));
                EXPECT_EQ(fineText(CommonOver::TAG_EXPERIENCE), std::to_string(game.expReward));
                // The fine layout holds this mark in every case and only its visibility changes,
                // so a null here is a failure even without a new best.
                eng::Node* newBest =
                    results()->getLayoutRoot()->getChildByTag(BaseOver::TAG_NEW_BEST);
                ASSERT_NE(newBest, nullptr);
                EXPECT_EQ(newBest->isVisible(), game.isNewBest);
            } else {
                EXPECT_EQ(classicText(CommonOver::TAG_CLASSIC_SCORE), std::to_string(c.score));
                EXPECT_EQ(classicText(CommonOver::TAG_CLASSIC_BEST), c.classicBest);
                // The classic style writes its rewards with a leading plus sign, which the fine
                // style leaves out.
                EXPECT_EQ(classicText(CommonOver::TAG_CLASSIC_GOLD),
                          "+" + std::to_string(game.goldReward));
                EXPECT_EQ(classicText(CommonOver::TAG_CLASSIC_EXPERIENCE),
                          "+" + std::to_string(game.expReward));
            }
        }
    }
}

TEST_F(CommonOverTest, ASongWithoutItsRecordsShowsNoNameAndReplayStays) {
    setStyle(STYLE_FINE);
    finishClassicGame(9999, 100, 0);
    ASSERT_NE(showResults(), nullptr);
    EXPECT_EQ(fineText(CommonOver::TAG_SONG_NAME), "");
    setHearts(5);
    // Kept to compare by address after the tap: had a play screen come up, results() would no
    // longer return this same screen.
    BaseOver* screen = results();
    tapOn(replay(STYLE_FINE));
    stepSeconds(0.5f);
    EXPECT_EQ(results(), screen) << "no play screen came back";
}

// Task 104 counts a new record once per game: not again when the
// achievements rebuild the screen.
TEST_F(CommonOverTest, ANewRecordCountsOnTheDailyTaskOncePerGame) {
    for (int style : {STYLE_FINE, STYLE_CLASSIC}) {
        SCOPED_TRACE(style);
        DataManager* data = DataManager::getInstance();
        // Both styles count on the same DataManager, so without this reset the classic pass would
        // start from the fine pass's count.
        data->setTaskFinshNumber(CommonOver::TASK_NEW_BEST, 0);
        setStyle(style);
        finishClassicGame(kSong, 150, 120);
        ASSERT_NE(showResults(), nullptr);
        EXPECT_EQ(data->getTaskFinshNumber(CommonOver::TASK_NEW_BEST), 1);
        results()->goToAchievements();
        stepSeconds(0.5f);
        auto* achievements =
            dynamic_cast<AchievementLayer*>(SceneManager::getInstance()->getCurSceneLayer());
        ASSERT_NE(achievements, nullptr);
        // Calls the back handler directly, with no sender and the Ended phase, in place of a tap
        // on the back button.
        achievements->onBackEvt(nullptr, eng::ui::Widget::TouchEventType::Ended);
        stepSeconds(0.5f);
        ASSERT_NE(results(), nullptr);
        // The share button shows that the rebuilt screen still treats the game as a new record.
        // The count below therefore stays at 1 although the record is still there, not because it
        // was lost.
        EXPECT_NE(results()->getChildByTag(BaseOver::TAG_SHARE_BUTTON), nullptr);
        EXPECT_EQ(data->getTaskFinshNumber(CommonOver::TASK_NEW_BEST), 1);
    }
}

TEST_F(CommonOverTest, TheNextSongIsDimmedWhenItIsNotOpen) {
    DataManager::getInstance()->setFinishNewbieGuide(true);
    struct Case {
        int song;
        bool open;
    };
    // Song 1001 is followed by 1002, which is open, while the song after 1002 is not.
    const Case cases[] = {{kSong, true}, {1002, false}};
    for (const Case& c : cases) {
        for (int style : {STYLE_FINE, STYLE_CLASSIC}) {
            SCOPED_TRACE(std::to_string(c.song) + (style == STYLE_FINE ? " fine" : " classic"));
            setStyle(style);
            finishClassicGame(c.song, 20, 0);
            ASSERT_EQ(record().isNextOpen, c.open);
            ASSERT_NE(showResults(), nullptr);
            eng::ui::Widget* nextSong = next(style);
            ASSERT_NE(nextSong, nullptr);
            // A closed next song must both look dim and refuse touches. Replay stays bright in
            // either case, so the dimming belongs to the next button alone.
            EXPECT_EQ(nextSong->isTouchEnabled(), c.open);
            EXPECT_EQ(nextSong->isBright(), c.open);
            EXPECT_TRUE(replay(style)->isBright());
        }
    }
}

// Replay and next start the game with hearts equal to the cost (the
// game-start sound twice); one fewer opens the heart shop over the screen
// once, its backdrop colour off, after one sound.
TEST_F(CommonOverTest, ReplayAndNextCheckTheHearts) {
    // The four cases in two styles build eight screens, and the rating prompt opens on every
    // eighth one and blocks the buttons. With this key set the prompt stays away, so the last case
    // can still tap.
    eng::KeyValueStore::instance().setBoolForKey("GAME_ISPINGFEN", true);  // many screens, one store
    // Read from the table so that the cases sit exactly on the limit, at the cost and one below
    // it, whatever the cost is.
    const int cost = JsonManager::getInstance()->getInitValueWithID(126);
    struct Case {
        const char* what;
        bool next;
        int hearts;
        bool starts;
    };
    const Case cases[] = {
        {"replay with the cost", false, cost, true},
        {"next with the cost", true, cost, true},
        {"replay one short", false, cost - 1, false},
        {"next one short", true, cost - 1, false},
    };
    for (const Case& c : cases) {
        for (int style : {STYLE_FINE, STYLE_CLASSIC}) {
            SCOPED_TRACE(std::string(c.what) + (style == STYLE_FINE ? ", fine" : ", classic"));
            setStyle(style);
            finishClassicGame(kSong, 100, 0);
            ASSERT_NE(showResults(), nullptr);
            setHearts(c.hearts);
            // Throws away the sounds of the build, so the count below covers the tap alone.
            takeEffects();
            eng::ui::Widget* pressed = c.next ? next(style) : replay(style);
            ASSERT_NE(pressed, nullptr);
            tapOn(pressed);
            const std::vector<std::string> sounds = takeEffects();
            EXPECT_EQ(countEffect(sounds, kGameStartSound), c.starts ? 2u : 1u);
            if (c.starts) {
                EXPECT_EQ(SceneManager::getInstance()->getCurSceneType(), SceneManager::SCENE_GAME);
                // Replay starts 1001 again and next starts 1002, the following id.
                EXPECT_EQ(DataManager::getInstance()->getGameStartData()->configureId,
                          kSong + (c.next ? 1 : 0));
                // Starting the game takes no hearts yet: right after the tap the full number is
                // still there.
                EXPECT_EQ(DataManager::getInstance()->getHpNumber(), c.hearts)
                    << "the first tap charges";
                stepSeconds(0.5f);
                continue;
            }
            // Reached only by the cases one heart short, since the others continue above.
            EXPECT_EQ(heartShops(), 1);
            auto* shop = dynamic_cast<ShopHp*>(results()->getChildByTag(CommonOver::TAG_SHOP_HP));
            ASSERT_NE(shop, nullptr);
            ASSERT_NE(shop->getOverlay(), nullptr);
            EXPECT_EQ(shop->getOverlay()->getBackgroundColorType(),
                      eng::ui::Layout::BackgroundColorType::None);
            // The handler is called directly, so the second press reaches it whatever the open
            // shop does with touches.
            static_cast<CommonOver*>(results())->onStartGameEvt(
                nullptr, eng::ui::Widget::TouchEventType::Ended, kSong);
            EXPECT_EQ(heartShops(), 1) << "a second press opens no second shop";
            EXPECT_EQ(SceneManager::getInstance()->getCurSceneType(), SceneManager::SCENE_OVER);
        }
    }
}

TEST_F(CommonOverTest, ALevelUpOpensTheLevelUpWindowAFrameAfterTheBuild) {
    for (int style : {STYLE_FINE, STYLE_CLASSIC}) {
        SCOPED_TRACE(style);
        setStyle(style);
        finishClassicGame(kSong, 100, 0);
        // Has to follow finishClassicGame, which clears this flag.
        DataManager::getInstance()->setUpGrade(true);
        // Builds the scene without showResults, which would also run a frame, so the state between
        // the build and its first frame can be checked.
        eng::Scene* scene = SceneManager::getInstance()->getScene(SceneManager::SCENE_OVER, true);
        ASSERT_NE(scene, nullptr);
        // The build itself uses up the flag, before any frame has run.
        EXPECT_FALSE(DataManager::getInstance()->isUpGrade());
        // Searches the live children by type at each call, since the window appears between the
        // calls. Null means it is not open yet.
        auto upGrade = [&]() -> eng::Node* {
            for (eng::Node* child : results()->getChildren())
                if (dynamic_cast<UpGradeLayer*>(child) != nullptr)
                    return child;
            return nullptr;
        };
        runScene(scene);  // the build's frame
        EXPECT_EQ(upGrade(), nullptr);
        stepFrame();
        ASSERT_NE(upGrade(), nullptr);
        EXPECT_EQ(upGrade()->getLocalZOrder(), CommonOver::kUpGradeZOrder);
    }
}

}  // namespace
