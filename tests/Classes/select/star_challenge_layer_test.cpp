/*
 * Drives the star challenge window on top of the song list and reads back what its nodes show.
 * Each test first writes its state (current stage, records, reward or cycle) to the shared
 * DekaronDataManager or to the song table, then calls open(), since the window is checked against
 * what was stored before it was created. Stages are counted from 0 in the manager but from 1 on
 * the cards, so index 4 is stage 5 with row 3005. The loops reuse one fixture, so each pass sets
 * its state anew.
 */
#include "select/StarChallengeLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/select/challenge_window_fixture.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicTableRecords.h"
#include "data/PlayerTypes.h"

namespace {

class StarChallengeLayerTest : public ChallengeWindowFixture {
  protected:
    // Returns null when create() fails, so callers assert before they use the window. The game
    // type is set before create() so that the window is built as a star challenge.
    StarChallengeLayer* open() {
        songList();
        DekaronDataManager::getInstance()->setCurIDWithType(GameType::StarChallenge);
        StarChallengeLayer* screen = StarChallengeLayer::create();
        if (screen != nullptr) {
            songList()->addChild(screen, 0, TAG_CHALLENGE_WIN);
            stepSeconds(0.2f);
            // Set after the steps, so a test goes on from kNow whatever the opening did to the
            // clock.
            setNow(kNow);
        }
        return screen;
    }
    // Records for every stage: best score 10 x (stage + 1), best stars stage % 6.
    static void recordStages() {
        DekaronDataManager* dekaron = DekaronDataManager::getInstance();
        // Stage index 0 gets best 10 and index 9 gets 100. The stars wrap: index 5 has 5, index 6
        // has 0 again.
        for (int stage = 0; stage < StarChallengeLayer::kStages; ++stage) {
            dekaron->setStarChallengeScoreWithID(stage, 10 * (stage + 1));
            dekaron->setStarChallenegeStarWithID(stage, stage % 6);
        }
    }
    static eng::Node* card(StarChallengeLayer* screen, int tag) {
        return screen->getRoot()->getChildByTag(tag);
    }
    // This node is both the card's caption text and the parent of its stars, its best score and
    // the start button.
    static eng::Node* line(StarChallengeLayer* screen, int tag) {
        return card(screen, tag)->getChildByTag(StarChallengeLayer::TAG_STAGE_LINE);
    }
    static eng::ui::Widget* startButton(StarChallengeLayer* screen) {
        return dynamic_cast<eng::ui::Widget*>(line(screen, StarChallengeLayer::TAG_CURRENT)
                                                  ->getChildByTag(StarChallengeLayer::TAG_START));
    }
    static int litStars(eng::Node* holder) {
        int lit = 0;
        // A star counts as lit by its texture, not by its visibility; the stars have consecutive
        // tags from TAG_FIRST_STAR on.
        for (int i = 0; i < StarChallengeLayer::kStars; ++i)
            lit += textureOf(holder->getChildByTag(StarChallengeLayer::TAG_FIRST_STAR + i))
                               .find("Xingxing03") != std::string::npos
                       ? 1
                       : 0;
        return lit;
    }
    static std::string best(int score) {
        // Built from the same text table as the game, so the expectation does not hard-code the
        // wording.
        return JsonManager::getInstance()->getTextString(StarChallengeLayer::kBestText) + " " +
               std::to_string(score);
    }
    // What a card shows: its stage (1..10) with its record, or 0 for the placeholder.
    void expectCard(StarChallengeLayer* screen, int tag, int stage, bool withRecord) {
        eng::Node* shown = card(screen, tag);
        eng::Node* stageLine = line(screen, tag);
        // Exactly one of the placeholder and the stage line may be visible.
        EXPECT_EQ(shown->getChildByTag(StarChallengeLayer::TAG_PLACEHOLDER)->isVisible(),
                  stage == 0);
        EXPECT_EQ(stageLine->isVisible(), stage != 0);
        // An empty card hides its line, so there is no caption, star or score to compare.
        if (stage == 0)
            return;
        EXPECT_EQ(textOf(shown, StarChallengeLayer::TAG_STAGE_LINE),
                  std::to_string(stage) + " Song " + std::to_string(3000 + stage));
        // The card's number is turned back into the index recordStages() used: stage 9 is index 8,
        // so 8 % 6 = 2 stars and a best of 90.
        EXPECT_EQ(litStars(stageLine), withRecord ? (stage - 1) % 6 : 0);
        EXPECT_EQ(textOf(stageLine, StarChallengeLayer::TAG_BEST),
                  best(withRecord ? 10 * stage : 0));
    }
};

TEST_F(StarChallengeLayerTest, TheThreeCardsFollowTheCurrentStage) {
    // Current 0 has no previous stage and current 9 no next one. Current 10 means that all ten
    // stages are done: the cards stay as for 9, and only the start button goes off.
    const struct {
        int current;
        int previous, shown, next;  // stages 1..10, 0: placeholder
        bool canStart;
    } cases[] = {
        {0, 0, 1, 2, true},  {1, 1, 2, 3, true},    {8, 8, 9, 10, true},
        {9, 9, 10, 0, true}, {10, 9, 10, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        recordStages();
        DekaronDataManager::getInstance()->setCurStarChallengeID(c.current);
        StarChallengeLayer* screen = open();
        ASSERT_NE(screen, nullptr);
        expectCard(screen, StarChallengeLayer::TAG_PREVIOUS, c.previous, true);
        expectCard(screen, StarChallengeLayer::TAG_CURRENT, c.shown, true);
        // The next stage has a record too, but its card must show no stars and a best of 0.
        expectCard(screen, StarChallengeLayer::TAG_NEXT, c.next, false);
        eng::ui::Widget* start = startButton(screen);
        // Touch and look are separate flags, so both are checked.
        EXPECT_EQ(start->isTouchEnabled(), c.canStart);
        EXPECT_EQ(start->isBright(), c.canStart);
        // Removed before the next pass, so that only one window with this tag hangs on the song
        // list.
        screen->removeFromParent();
    }
}

TEST_F(StarChallengeLayerTest, TheHeaderSumsTheStageBestsAndShowsTheStarsAndTheBox) {
    recordStages();
    DekaronDataManager* dekaron = DekaronDataManager::getInstance();
    // The stage stars from recordStages() add up to 21, so 23 proves that the header shows the
    // stored total and not a sum of its own.
    dekaron->setStarChallenegeTotalStar(23);
    for (int reward : {0, 1}) {
        SCOPED_TRACE(reward);
        dekaron->setCurRewardWithID(StarChallengeLayer::kMode, reward);
        StarChallengeLayer* screen = open();
        ASSERT_NE(screen, nullptr);
        eng::Node* root = screen->getRoot();
        // The bests 10, 20 up to 100 add up to 550.
        EXPECT_EQ(textOf(root, StarChallengeLayer::TAG_CYCLE_SCORE),
                  JsonManager::getInstance()->getTextString(152) + " 550");
        EXPECT_EQ(textOf(root, StarChallengeLayer::TAG_STARS), "23");
        eng::Node* caption = root->getChildByTag(StarChallengeLayer::TAG_REWARD_CAPTION);
        EXPECT_EQ(caption->isVisible(), reward >= 1);
        if (reward >= 1) {
            // The box is looked up after the window opened, by the id the manager holds then.
            const DataRewardBox* box =
                JsonManager::getInstance()->getBoxWithID(dekaron->getStarChallengeBoxID());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(textureOf(caption->getChildByTag(StarChallengeLayer::TAG_BOX)), box->Icon);
        }
        screen->removeFromParent();
    }
}

TEST_F(StarChallengeLayerTest, AStartClicksTwiceAndARefusalOnce) {
    const int interval =
        JsonManager::getInstance()->getDekaronModeWithID(StarChallengeLayer::kMode)->interval;
    // The two sides of the limit: a cycle as old as the interval is already over, one unit less
    // still lets the stage start. The refusal runs first and leaves no play screen behind.
    for (int elapsed : {interval, interval - 1}) {
        SCOPED_TRACE(elapsed);
        leavePlayScreen();
        writeChallengeSongs();
        DekaronDataManager::getInstance()->setCurStarChallengeID(4);
        startCycle(StarChallengeLayer::kMode, elapsed);
        StarChallengeLayer* screen = open();
        ASSERT_NE(screen, nullptr);
        // Counted after opening, so the check below sees only the clicks of this tap.
        const int clicks = buttonClicks();

        tapOn(startButton(screen));

        const bool refused = elapsed == interval;
        EXPECT_EQ(buttonClicks(), clicks + (refused ? 1 : 2));
        EXPECT_EQ(messageBox() != nullptr, refused);
        if (refused) {
            // Confirming the message must also close the challenge window, and 0.3 seconds are
            // given for it to leave.
            tapMessageOk();
            stepSeconds(0.3f);
            EXPECT_EQ(songList()->getChildByTag(TAG_CHALLENGE_WIN), nullptr);
            EXPECT_FALSE(playScreenShown());
            continue;
        }
        DekaronDataManager* dekaron = DekaronDataManager::getInstance();
        EXPECT_EQ(dekaron->getGameType(), GameType::StarChallenge);
        // The manager keeps the index 4, while the song row is that of stage 5, hence 3005.
        EXPECT_EQ(dekaron->getIdx(), 4);
        EXPECT_EQ(dekaron->getCurCompetitiveID(), 3005);
        EXPECT_TRUE(playScreenShown());
    }
}

TEST_F(StarChallengeLayerTest, AStageWithoutItsSongShowsThePlaceholderAndCannotStart) {
    std::vector<ChallengeRow> rows = defaultRows();
    for (ChallengeRow& row : rows) {
        // Row 3003 belongs to stage 3, which is index 2, the current stage set below.
        if (row.id == 3003)
            row.musicId = 0;
    }
    writeChallengeSongs(rows);
    DekaronDataManager::getInstance()->setCurStarChallengeID(2);
    StarChallengeLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    expectCard(screen, StarChallengeLayer::TAG_CURRENT, 0, false);
    EXPECT_FALSE(startButton(screen)->isTouchEnabled());
    // The previous card is unaffected. It shows no record because this test never calls
    // recordStages().
    expectCard(screen, StarChallengeLayer::TAG_PREVIOUS, 2, false);
    // Tapped although it is disabled, to prove that the touch itself starts nothing.
    tapOn(startButton(screen));
    EXPECT_FALSE(playScreenShown());
    EXPECT_TRUE(logged("stage 3 has no song"));
}

TEST_F(StarChallengeLayerTest, TheReturnButtonClicksAndSlidesOut) {
    StarChallengeLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    const int clicks = buttonClicks();
    tapOn(screen->getRoot()->getChildByTag(StarChallengeLayer::TAG_RETURN));
    // The window is removed only after its slide, so the test lets time pass before looking for
    // it.
    stepSeconds(0.3f);
    EXPECT_EQ(buttonClicks(), clicks + 1);
    EXPECT_EQ(songList()->getChildByTag(TAG_CHALLENGE_WIN), nullptr);
}

}  // namespace
