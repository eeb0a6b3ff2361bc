/*
 * Plays short generated songs to their end and checks what is credited, which sound and effect
 * appear, and when the result scene takes over. A game runs through tapped rows, the fall of the
 * closing row, the ended state with any bonus, and about a second later the scene change. After
 * that change results are read from the manager singletons, not through the game pointer. Those
 * singletons outlive a game, so tests that loop over cases leave the play screen before they set
 * up the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/PlayerTypes.h"
#include "engine/scene/label.h"
#include "engine/scene/layer_color.h"
#include "engine/ui/armature/armature.h"
#include "game/MainGame.h"
#include "game/MainGameUi.h"
#include "game/TileBase.h"
#include "game/Tiles.h"
#include "play_fixture.h"

namespace {

constexpr float kPinY = 300;  // where a test puts the bottom of the row it taps

class MainGameEndTest : public PlayFixture {
  protected:
    // Moves the whole tile layer, not the row, so that layer y plus row y comes to 300. A row at
    // 568 in the layer puts the layer at -268. At least one row must be pending, since the front
    // of the list is read unchecked.
    static void pinLowest(MainGame* play) {
        const TileBase* row = play->getPendingRows().front().get();
        play->getTileLayer()->setPositionY(kPinY - row->getPositionY());
    }
    // Taps the lowest pending row's tile at its centre, after a frame step
    // that may add a row above.
    void tapLowest(MainGame* play) {
        // The row is pinned twice because the frame step scrolls the layer. The first pin gives
        // the step a known position, and the second undoes the scroll before the tap point is
        // worked out.
        pinLowest(play);
        stepFrame();
        pinLowest(play);
        tap(tileCentre(firstTile(play->getPendingRows().front().get())));
    }
    // A wrong tap in the lowest pending row's band.
    void tapBesideLowest(MainGame* play) {
        // The tap lands 10 from the window side opposite the tile, so it can't touch the tile, and
        // 50 above the row's bottom, which keeps it in the row's band.
        pinLowest(play);
        const float column = windowPoint(firstTile(play->getPendingRows().front().get())).x;
        tap(eng::Vec2(column < W / 2 ? W - 10 : 10, kPinY + 50));
    }
    // Taps every tappable row, then lets the closing row fall.
    void playToTheEnd(MainGame* play) {
        // Stops at one pending row because the closing row is not there to be tapped. The cap of
        // 300 steps keeps a game that fails to end from hanging the test. A failed assertion here
        // leaves just this helper, and the calling test carries on.
        while (play->getPendingRows().size() > 1)
            tapLowest(play);
        for (int i = 0; i < 300 && !play->isEnded(); ++i)
            stepFrame();
        ASSERT_TRUE(play->isEnded());
    }
    int played(const std::string& path) const {
        const std::vector<std::string> effects = playedEffects();
        return static_cast<int>(std::count(effects.begin(), effects.end(), path));
    }
    static int sceneKey() { return SceneManager::getInstance()->getCurSceneType(); }
    // The shipped Initialize.json with the full-combo divisor row rewritten
    // (or dropped when `row` is empty).
    void writeDivisorRow(const std::string& row) {
        std::ifstream in(std::string(TILES_SOURCE_DIR) + "/Resources/English_Json/Initialize.json");
        std::stringstream table;
        table << in.rdbuf();
        std::string text = table.str();
        // Cuts from the row's opening brace through the "}," that ends it. The replacement
        // therefore has to bring its own trailing comma, and an empty one leaves valid JSON
        // behind.
        const size_t start = text.find("{\"ID\": 114,");
        // Stops before the arithmetic below, where a start of npos would make replace throw.
        ASSERT_NE(start, std::string::npos);
        const size_t end = text.find("},", start) + 2;
        text.replace(start, end - start, row);
        writeFile("English_Json/Initialize.json", text);
    }
    // The row count includes the closing row: 5 gives "C4 C4 C4 C4 ~r", four rows to tap. The
    // full-combo bonus is normalNum over the divisor, so the default 250 with divisor 10 pays 25.
    static TestSong normalSong(int rows, int normalNum = 250) {
        TestSong song;
        song.normalNum = normalNum;
        song.notation.clear();
        for (int i = 0; i < rows - 1; ++i)
            song.notation += "C4 ";
        song.notation += "~r";
        return song;
    }
};

// The shipped divisor is 10.
TEST_F(MainGameEndTest, ClassicFullComboIsCreditedAtOnceAndTheResultFollowsASecondLater) {
    writeSongs({normalSong(5)});
    setStyle(STYLE_FINE);
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);
    playToTheEnd(play);
    EXPECT_EQ(play->getCombo(), 4);
    EXPECT_EQ(play->getScore(), 4 + 25);
    // The stored result already holds the bonus before the scene changes, so the wait isn't needed
    // for the score to be complete.
    EXPECT_EQ(DataManager::getInstance()->getGameOverData()->score, 4 + 25);
    EXPECT_EQ(play->getGameUi()->getScoreLabel()->getString(), "29");
    EXPECT_EQ(played("music/Shengli.mp3"), 1);
    EXPECT_NE(play->getChildByTag(MainGame::TAG_FULL_COMBO), nullptr);
    EXPECT_FALSE(play->isPaused());

    // The two waits bracket the delay: at 0.9 seconds the same game is still showing, at 1.1 it is
    // gone.
    stepSeconds(0.9f);
    EXPECT_EQ(sceneKey(), SceneManager::SCENE_GAME);
    EXPECT_EQ(game(), play);
    stepSeconds(0.2f);
    EXPECT_EQ(sceneKey(), SceneManager::SCENE_OVER);
    EXPECT_EQ(game(), nullptr);
}

TEST_F(MainGameEndTest, ClassicStyleShowsTheFullComboArmature) {
    writeSongs({normalSong(3)});
    setStyle(STYLE_CLASSIC);
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);
    playToTheEnd(play);
    // This style adds its effect as an armature child without the full-combo tag, so it has to be
    // found by type.
    int armatures = 0;
    for (eng::Node* child : play->getChildren())
        if (dynamic_cast<eng::ui::Armature*>(child))
            ++armatures;
    EXPECT_EQ(armatures, 1);
    EXPECT_EQ(play->getChildByTag(MainGame::TAG_FULL_COMBO), nullptr);
}

TEST_F(MainGameEndTest, BreakBeforeTheLastRowGivesNoBonus) {
    writeSongs({normalSong(6)});
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);
    tapLowest(play);
    tapLowest(play);
    tapLowest(play);
    tapLowest(play);
    // Four taps score 4, the wrong tap takes the score to 2 and the combo to 0, and the last row
    // adds 1. The final combo of 1 falls short of the five rows, so the 25 is not paid.
    tapBesideLowest(play);
    ASSERT_EQ(play->getCombo(), 0);
    playToTheEnd(play);
    EXPECT_EQ(play->getCombo(), 1);
    EXPECT_EQ(play->getScore(), 4 - 2 + 1);
    EXPECT_EQ(DataManager::getInstance()->getGameOverData()->score, 3);
}

TEST_F(MainGameEndTest, DivisorThatIsNotPositiveGivesNoBonus) {
    // Covers zero, a negative value and a row that is absent from the table. In all three the
    // score stays at the two taps and the log names the setting.
    const char* const rows[] = {"{\"ID\": 114, \"name\": \"divisor\", \"Value\": 0},",
                                "{\"ID\": 114, \"name\": \"divisor\", \"Value\": -5},", ""};
    for (const char* row : rows) {
        SCOPED_TRACE(row);
        leavePlayScreen();
        writeDivisorRow(row);
        writeSongs({normalSong(3)});
        logs.clear();
        MainGame* play = startClassic();
        ASSERT_NE(play, nullptr);
        playToTheEnd(play);
        EXPECT_EQ(play->getCombo(), 2);
        EXPECT_EQ(play->getScore(), 2);
        EXPECT_TRUE(logged("full-combo divisor (Initialize 114)"));
    }
}

TEST_F(MainGameEndTest, ChallengeResultIsHandedOverWhenTheWaitIsOver) {
    struct Case {
        const char* name;
        GameType type;
    };
    const Case cases[] = {{"star challenge", GameType::StarChallenge},
                          {"zero error won", GameType::ZeroError}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leavePlayScreen();
        TestSong song = normalSong(4, 100);
        song.competitiveId = 3001;
        song.competitiveType = static_cast<int>(c.type);
        writeSongs({song});
        DekaronDataManager* challenges = DekaronDataManager::getInstance();
        challenges->setIdx(0);
        MainGame* play = startChallenge(c.type, {3001});
        ASSERT_NE(play, nullptr);
        playToTheEnd(play);
        EXPECT_EQ(play->getScore(), 3 + 10);
        EXPECT_EQ(play->getGameUi()->getScoreLabel()->getString(), "13");
        EXPECT_EQ(played("music/Shengli.mp3"), 1);
        // The challenge manager keeps its old score while the win effect runs; 13 reaches it with
        // the scene change. Code that reads it during the wait would see "0".
        EXPECT_EQ(challenges->getCurScoreString(), "0");

        stepSeconds(1.1f);
        EXPECT_EQ(sceneKey(), SceneManager::SCENE_OVER);
        EXPECT_EQ(challenges->getCurScoreString(), "13");
        // The two challenge types hand their results over in separate records, so the one to read
        // depends on the type.
        const int handedOver = c.type == GameType::ZeroError ? challenges->getZeroOverData().score
                                                             : challenges->getStarOverData().score;
        EXPECT_EQ(handedOver, 13);
        // Effects add up over cases, and the next case expects exactly one win sound.
        audio().clearCalls();
    }
}

// The experience bonus is paid for the item the start tap consumed; a slot
// tapped later only stores the next game's choice.
TEST_F(MainGameEndTest, TheExperienceBonusFollowsWhatTheStartTapConsumed) {
    struct Case {
        const char* name;
        int owned;
        bool armed;
        bool tapSlotAfterStart;
        int exp;  // 12 % of 40, x 1.5 with the bonus
    };
    // The expected values depend on when the fraction is dropped: 12 % of 40 is 4.8, cut to 4, and
    // 4 x 1.5 is 6. Applying the bonus first would give 7.2, cut to 7.
    const Case cases[] = {
        {"the last one", 1, true, false, 6},
        {"disarmed after the start", 3, true, true, 6},
        {"armed after the start", 3, false, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leavePlayScreen();
        writeFile("English_Json/Item.json", "[{\"ItemID\":202,\"Name\":\"Exp\",\"Value\":50}]");
        writeSongs({normalSong(3, 100)});
        finishNewbieGuide();
        giveItem(ITEM_EXP_BONUS, c.owned, c.armed);
        MainGame* play = startClassic();
        ASSERT_NE(play, nullptr);
        // This first tap starts the game and settles whether the item is consumed; what happens to
        // the slot afterwards must not change the reward.
        tapLowest(play);
        ASSERT_TRUE(play->isStarted());
        if (c.tapSlotAfterStart) {
            eng::Node* slot = play->getStartArea()->getChildByTag(ITEM_EXP_BONUS);
            ASSERT_NE(slot, nullptr);
            tap(windowPoint(slot, eng::Vec2(60, 60)));
            // Tapping the slot flips the stored choice, which proves that the tap arrived. Without
            // this check the later reward would say nothing about slot taps.
            EXPECT_EQ(DataManager::getInstance()->isUsingItemWithItemID(ITEM_EXP_BONUS), !c.armed);
        }
        playToTheEnd(play);
        ASSERT_EQ(play->getScore(), 12);
        EXPECT_EQ(DataManager::getInstance()->getGameOverData()->expReward, c.exp);
    }
}

// Without a playable song to chain, the game cannot go on: it is lost when
// its last row has left the field, even with every row tapped.
TEST_F(MainGameEndTest, HandSpeedWithoutAPlayableSongIsLostWhenItsLastRowLeaves) {
    // The single tappable row is used up by the start tap. The second song is left out of the
    // music table, so it is on the challenge's list but cannot be chained.
    TestSong song = normalSong(2);
    song.competitiveId = 1101;
    song.competitiveType = 101;
    TestSong unlisted = normalSong(4);
    unlisted.musicId = 902;
    unlisted.competitiveId = 1102;
    unlisted.competitiveType = 101;
    unlisted.inMusicTable = false;
    writeSongs({song, unlisted});
    MainGame* play = startChallenge(GameType::HandSpeed, {1101, 1102});
    ASSERT_NE(play, nullptr);
    tapLowest(play);
    ASSERT_TRUE(play->isStarted());
    ASSERT_TRUE(play->getPendingRows().empty());

    // One child of the tile layer is not a row, hence the subtraction.
    auto rowsOnField = [play] { return play->getTileLayer()->getChildren().size() - 1; };
    // The check runs before the step, so the game must still be going while a row remains and must
    // have ended by the step that removes the last one.
    for (int i = 0; i < 300 && rowsOnField() > 0; ++i) {
        EXPECT_FALSE(play->isEnded());
        stepFrame();
    }
    ASSERT_EQ(rowsOnField(), 0u);
    EXPECT_TRUE(play->isEnded());
    // Losing pauses the game, unlike a full combo, yet the change to the result scene still
    // arrives after its delay.
    EXPECT_TRUE(play->isPaused());
    EXPECT_EQ(played("music/fail.mp3"), 1);
    // Taken before the wait, while the game still exists. The speed is rescaled from window height
    // H to 1136 and cut to a whole number, then handed over in hundredths: 655.7 at H = 1136
    // becomes 655, then 6.55.
    const int handedOver = static_cast<int>(play->getSpeed() * 1136 / H);

    stepSeconds(1.1f);
    EXPECT_EQ(sceneKey(), SceneManager::SCENE_OVER);
    EXPECT_FLOAT_EQ(DekaronDataManager::getInstance()->getHandOverData().speed,
                    static_cast<float>(handedOver) / 100);
}

TEST_F(MainGameEndTest, TheGameEndsOnlyOnce) {
    writeSongs({normalSong(3, 100)});
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);
    playToTheEnd(play);
    const int score = play->getScore();
    ASSERT_EQ(score, 2 + 10);

    // Asks for the ending a second time while the first is still waiting. A repeated credit would
    // raise the score from 12 to 22.
    play->replaceOverScene(1.0f);
    EXPECT_EQ(play->getScore(), score);
    // No pause window once the game is over.
    play->pauseGame();
    EXPECT_EQ(play->getChildByTag(MainGame::TAG_PAUSE_WINDOW), nullptr);
    stepSeconds(1.5f);
    EXPECT_EQ(sceneKey(), SceneManager::SCENE_OVER);
    // The game still being the previous scene shows that the result scene was entered once,
    // although two endings were requested.
    EXPECT_EQ(SceneManager::getInstance()->getPreSceneType(), SceneManager::SCENE_GAME);
}

}  // namespace
