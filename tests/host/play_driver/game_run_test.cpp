// Whole games through the play driver, on the shipped songs and on a test
// song of the play-screen fixture.
#include "host/play_driver/game_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/game/play_fixture.h"
#include "SceneManager.h"
#include "data/DekaronDataManager.h"
#include "engine/backend/headless/headless_input.h"
#include "engine/base/ref.h"
#include "engine/ui/button.h"
#include "game/MainGame.h"
#include "game/MainGameUi.h"
#include "game/PauseLayer.h"
#include "host/play_driver/play_environment.h"
#include "host/play_driver/player.h"
#include "support/scripted_run.h"

namespace {

using play_driver::GameChoice;
using play_driver::HandOver;
using testing_support::challengeGame;
using testing_support::classicGame;

const eng::Vec2 kStartTile(80, 426);

// Counts exact matches only, so a path has to be given in full, folder and extension included.
long countOf(const std::vector<std::string>& sounds, const std::string& sound) {
    return std::count(sounds.begin(), sounds.end(), sound);
}

// A ZeroError song of the cycle that a fresh store draws with the helper's seed
// (the clock always starts at the same moment).
int zeroErrorSongOfTheCycle() {
    play_driver::PlayEnvironment::Options options;
    options.language = eng::Language::English;
    options.seed = 7;
    // This environment is destroyed when the function returns, so it is gone before the caller
    // starts the real run.
    play_driver::PlayEnvironment environment(options);
    // A cycle offers three of these six, and set-up refuses the others. The first id accepted is
    // therefore one that a run with the same seed will accept too.
    for (int id : {2001, 2002, 2101, 2102, 2201, 2202}) {
        std::string error;
        if (play_driver::setUpGame(challengeGame(GameType::ZeroError, id), &error))
            return id;
    }
    // ADD_FAILURE is used because gtest's fatal macros need a function that returns void.
    ADD_FAILURE() << "no ZeroError song is offered";
    return 0;
}

TEST(GameRunTest, AutoplayedClassicSongEndsPerfectOnTheResultScreen) {
    // Taken before the run and compared at the end. The helper has returned by then, so an engine
    // object still alive was left over by the game or its environment.
    const long liveBefore = eng::Ref::liveObjectCount();
    // Canon in D: big, long and double rows; its MaxPoint is the perfect score.
    const HandOver run = testing_support::runAutoplayedGame(classicGame(106));
    ASSERT_TRUE(run.resultShown);
    // Fatal, since the lines below read through the optional.
    ASSERT_TRUE(run.classic.has_value());
    EXPECT_EQ(run.score, 313);
    EXPECT_EQ(run.classic->score, 313);
    EXPECT_EQ(run.classic->stars, 5);
    EXPECT_TRUE(run.classic->isNewBest);
    EXPECT_EQ(countOf(run.sounds, "music/miss.mp3"), 0);
    EXPECT_EQ(countOf(run.sounds, "music/Error.mp3"), 0);
    // Guards the back() call below, which is undefined on an empty vector.
    ASSERT_FALSE(run.sounds.empty());
    EXPECT_EQ(run.sounds.back(), "music/Shengli.mp3");
    // Only the record of the mode that was played is filled; the three challenge records stay
    // empty.
    EXPECT_FALSE(run.handSpeed || run.zeroError || run.starChallenge);
    EXPECT_EQ(eng::Ref::liveObjectCount(), liveBefore) << "engine objects leaked";
}

TEST(GameRunTest, AutoplayedChallengesReachTheirResults) {
    const HandOver star =
        testing_support::runAutoplayedGame(challengeGame(GameType::StarChallenge, 3002));
    ASSERT_TRUE(star.starChallenge.has_value());
    EXPECT_EQ(star.starChallenge->competitiveId, 3002);
    EXPECT_EQ(star.starChallenge->songIndex, 1);
    EXPECT_EQ(star.starChallenge->score, 187);
    EXPECT_EQ(star.starChallenge->stars, 5);

    // The song is looked up instead of fixed, because set-up admits only the songs drawn for the
    // current cycle.
    const int zeroSong = zeroErrorSongOfTheCycle();
    const HandOver zero =
        testing_support::runAutoplayedGame(challengeGame(GameType::ZeroError, zeroSong));
    ASSERT_TRUE(zero.zeroError.has_value());
    EXPECT_EQ(zero.zeroError->competitiveId, zeroSong);
    EXPECT_EQ(zero.zeroError->stars, 5);
    EXPECT_EQ(countOf(zero.sounds, "music/fail.mp3"), 0);
}

// The script taps only the start tile, so the next row falls untouched. That one miss ends the
// game, yet the result screen is still reached, with the failure sound in place of the winning
// one.
TEST(GameRunTest, ZeroErrorEndsAtTheFirstMissedRow) {
    const HandOver run = testing_support::runScriptedGame(
        challengeGame(GameType::ZeroError, zeroErrorSongOfTheCycle()),
        {testing_support::tapAt(0, kStartTile)});
    ASSERT_TRUE(run.resultShown);
    ASSERT_TRUE(run.zeroError.has_value());
    EXPECT_EQ(run.zeroError->score, 0);
    // A score of 0 is no record, even on a store without earlier scores.
    EXPECT_FALSE(run.zeroError->isNewBest);
    EXPECT_EQ(countOf(run.sounds, "music/Error.mp3"), 1);
    EXPECT_EQ(countOf(run.sounds, "music/fail.mp3"), 1);
    EXPECT_EQ(countOf(run.sounds, "music/Shengli.mp3"), 0);
    // One second of waiting after the loss, and the row fell within seconds.
    EXPECT_LT(run.frames, 5 * 60);
}

// HandSpeed goes on from song to song, so a player without mistakes never reaches a result and the
// run has to be cut off. Here that is after 20 * 60 = 1200 frames, and the count must be exactly
// that.
TEST(GameRunTest, HandSpeedPlayedPerfectlyRunsToTheFrameLimit) {
    const HandOver run =
        testing_support::runAutoplayedGame(challengeGame(GameType::HandSpeed, 1101), 20 * 60);
    EXPECT_FALSE(run.resultShown);
    EXPECT_EQ(run.frames, 20 * 60);
    EXPECT_FALSE(run.handSpeed.has_value());
    EXPECT_EQ(countOf(run.sounds, "music/fail.mp3"), 0);
    // Shows that rows were really being tapped; a game that never started would also run to the
    // limit without a result.
    EXPECT_GT(run.sounds.size(), 20u) << "notes of the tapped rows";
}

// Builds a new play environment for each test without running a game. No seed is chosen, so the
// tests must not count on which ZeroError songs are drawn.
class GameSetUpTest : public ::testing::Test {
  protected:
    GameSetUpTest() : environment_(options()) {}

    // Static because the constructor calls it to build environment_, before the fixture is
    // complete.
    static play_driver::PlayEnvironment::Options options() {
        play_driver::PlayEnvironment::Options options;
        options.language = eng::Language::English;
        return options;
    }

    // Expects set-up to fail and returns its reason. The check is not fatal, so if set-up succeeds
    // the caller still gets a string to compare.
    std::string refusal(const GameChoice& game) {
        std::string error;
        EXPECT_FALSE(play_driver::setUpGame(game, &error));
        return error;
    }

    play_driver::PlayEnvironment environment_;
};

TEST_F(GameSetUpTest, RefusesSongsTheGameWouldNotStart) {
    const std::string hint = " (\"./play --headless songs\" lists every game)";
    EXPECT_EQ(refusal(classicGame(999)), "no classic song with Music id 999" + hint);
    // 1101 is a HandSpeed song, as the test above shows, but an id is looked up only within the
    // mode that was asked for.
    EXPECT_EQ(refusal(challengeGame(GameType::ZeroError, 1101)),
              "no ZeroError song with CompetitiveMode id 1101" + hint);
    EXPECT_EQ(refusal(challengeGame(GameType::HandSpeed, 999)),
              "no HandSpeed song with CompetitiveMode id 999" + hint);
}

TEST_F(GameSetUpTest, ChallengesAreAdmittedAsTheirEntryWould) {
    DekaronDataManager* challenges = DekaronDataManager::getInstance();
    std::string error;
    // HandSpeed chains from the chosen song on through the mode's list.
    ASSERT_TRUE(play_driver::setUpGame(challengeGame(GameType::HandSpeed, 1102), &error)) << error;
    EXPECT_EQ(challenges->getGameType(), GameType::HandSpeed);
    // The list starts at the chosen song and wraps round: from 1102 on to 1103, then back to 1101.
    EXPECT_EQ(challenges->getAllDekaronID(), (std::vector<int>{1102, 1103, 1101}));
    EXPECT_EQ(challenges->getNumberHandSpeed(), 3) << "the cycle's free plays";

    // With no plays left, even a song that exists is refused, and the message names the song asked
    // for.
    challenges->setNumberHandSpeed(0);
    EXPECT_EQ(refusal(challengeGame(GameType::HandSpeed, 1101)),
              "no HandSpeed play left for song 1101 in this cycle");

    // ZeroError: only the cycle's three songs (drawn when the set-up first
    // rolls the mode), each with plays of its own.
    const std::vector<int> songs = {2001, 2002, 2101, 2102, 2201, 2202};
    std::vector<int> refused;
    for (int id : songs)
        if (!play_driver::setUpGame(challengeGame(GameType::ZeroError, id), &error))
            refused.push_back(id);
    // Read after the loop, because the set-up calls in it draw the cycle and replace the HandSpeed
    // list in the manager.
    const std::vector<int> cycle = challenges->getAllDekaronID();
    ASSERT_EQ(cycle.size(), 3u);
    EXPECT_EQ(refused.size(), 3u);
    // Checks from both sides: a refused song is missing from the cycle, and its message says it is
    // not offered, which differs from having no plays left.
    for (int id : refused) {
        EXPECT_EQ(std::count(cycle.begin(), cycle.end(), id), 0);
        EXPECT_NE(refusal(challengeGame(GameType::ZeroError, id)).find("is not offered"),
                  std::string::npos);
    }
    ASSERT_TRUE(play_driver::setUpGame(challengeGame(GameType::ZeroError, cycle[2]), &error))
        << error;
    // ZeroError plays are counted by position in the cycle, not by song id, so choosing cycle[2]
    // has to set the index to 2.
    EXPECT_EQ(challenges->getIdx(), 2);
    EXPECT_EQ(challenges->getCurCompetitiveID(), cycle[2]);
    // This song was already set up once in the loop and again just now, and still has three plays,
    // so set-up alone doesn't use one up.
    EXPECT_EQ(challenges->getNumberWithID(2), 3);
    challenges->setNumberWithID(2, 0);
    EXPECT_EQ(refusal(challengeGame(GameType::ZeroError, cycle[2])),
              "no ZeroError play left for song " + std::to_string(cycle[2]) + " in this cycle");
}

// The helper on a fixture's own director, store and songs.
class ScriptedRunOnFixture : public PlayFixture {};

TEST_F(ScriptedRunOnFixture, UntappedRowsAreMissedAndTheSongStillEnds) {
    writeSongs({TestSong{}});
    // Passing the fixture's clock and audio makes the helper play in the fixture's world, where
    // song 901 has been written.
    const HandOver run = testing_support::runScriptedGame(
        classicGame(901), {testing_support::tapAt(0, kStartTile)}, clock(), audio());
    ASSERT_TRUE(run.resultShown);
    ASSERT_TRUE(run.classic.has_value());
    // A Classic game goes on after a miss, unlike ZeroError, so it reaches its end with no stars.
    // The tap on the start tile scores nothing.
    EXPECT_EQ(run.classic->stars, 0);
    EXPECT_EQ(run.score, 0);
    // The start tile is the only tap; the song's seven other rows fall.
    EXPECT_EQ(countOf(run.sounds, "music/Error.mp3"), 7);
    EXPECT_EQ(run.sounds.back(), "music/Shengli.mp3");
}

TEST_F(ScriptedRunOnFixture, ThePerfectPlayerHoldsLongTilesAndFinishesBigOnes) {
    TestSong song;
    // Square brackets make the long tile, braces the big tile, and angle brackets the double row.
    // F4 is missing from the notes checked below because the long tile completes before its last
    // dot.
    song.notation = "C4 [D4|E4|F4] {G4|A4|B4} <C5+E5> D5 ~r";
    writeSongs({song});
    play_driver::AutoPlayer player;
    HandOver run;
    std::string error;
    ASSERT_TRUE(play_driver::playGame(classicGame(901), player, clock(), audio(),
                                      play_driver::kDefaultMaxFrames, &run, &error))
        << error;
    // playGame also returns true for a run that ended without a result, so this has to be checked
    // separately.
    ASSERT_TRUE(run.resultShown);
    // Every note once: the long tile's bottom segment at the press and its
    // middle dot while held (it completes as the fill enters its top segment,
    // before that dot), one big-tile segment per tap, the double row's notes
    // at its second tap.
    for (const char* note : {"C4", "D4", "E4", "G4", "A4", "B4", "C5", "E5", "D5"})
        EXPECT_EQ(countOf(run.sounds, std::string("Instrment_Piano/") + note + ".mp3"), 1) << note;
    EXPECT_EQ(countOf(run.sounds, "music/miss.mp3"), 0);
    EXPECT_EQ(countOf(run.sounds, "music/Error.mp3"), 0);
}

TEST_F(ScriptedRunOnFixture, ScriptedFingersStayDownUntilTheirUp) {
    writeSongs({TestSong{}});
    ASSERT_NE(startClassic(), nullptr);
    using Phase = play_driver::ScriptedTouch::Phase;
    // Finger 3 goes down before frame 0 and up before frame 2. The release is at another position,
    // so it has to be matched to the press by finger id.
    play_driver::ScriptedPlayer player(
        {{0, kStartTile, 3, Phase::Down}, {2, eng::Vec2(300, 300), 3, Phase::Up}});
    eng::HeadlessInput input;
    player.beforeFrame(0, game(), input);
    EXPECT_TRUE(game()->isStarted());
    stepFrame();
    player.beforeFrame(1, game(), input);
    // The script has nothing for frame 1, and the finger must stay down through it.
    EXPECT_EQ(activeTouches().count(3), 1u);
    stepFrame();
    player.beforeFrame(2, game(), input);
    EXPECT_EQ(activeTouches().count(3), 0u);
    // The release has to reach both the game's own list of touches and the input device.
    EXPECT_EQ(input.touchInput().findTouch(3), nullptr);
}

// Taps the start tile, then the pause button, then the pause window's back
// button, each at its middle on the screen.
class BackOutPlayer : public play_driver::Player {
  public:
    void beforeFrame(int frame, const MainGame* game, eng::HeadlessInput& input) override {
        // The driver may call this without a play screen, and then there is nothing to tap.
        if (!game)
            return;
        const eng::Node* button = nullptr;
        // The ten frames between taps give the game time to start and the pause window time to
        // open before the next button is looked up.
        if (frame == 0)
            input.tap(kStartTile);
        else if (frame == 10)
            button = game->getGameUi()->getPauseButton();
        else if (frame == 20)
            if (const eng::Node* window = game->getChildByTag(MainGame::TAG_PAUSE_WINDOW))
                button = findTag(window, PauseLayer::TAG_BACK);
        // If a button isn't found, nothing is tapped and the game just plays on, which the test
        // notices by its frame count.
        if (button) {
            const eng::Size size = button->getContentSize();
            // The middle is given in the button's own space and then converted, since taps are in
            // world coordinates. A button of 100 by 40 is tapped at its local point (50, 20).
            input.tap(button->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2)));
        }
    }

  private:
    // Searches depth first, below the node but not the node itself, and returns null when no
    // descendant has the tag.
    static const eng::Node* findTag(const eng::Node* node, int tag) {
        for (const eng::Node* child : node->getChildren()) {
            if (child->getTag() == tag)
                return child;
            if (const eng::Node* found = findTag(child, tag))
                return found;
        }
        return nullptr;
    }
};

TEST_F(ScriptedRunOnFixture, LeavingThePlayScreenEndsTheRunWithoutAResult) {
    writeSongs({TestSong{}});
    finishNewbieGuide();  // the pause button shows once the guide is done
    BackOutPlayer player;
    HandOver run;
    std::string error;
    ASSERT_TRUE(play_driver::playGame(classicGame(901), player, clock(), audio(),
                                      play_driver::kDefaultMaxFrames, &run, &error))
        << error;
    EXPECT_FALSE(run.resultShown);
    // The back button is tapped before frame 20 and that frame still counts, so frames 0 to 20
    // make 21.
    EXPECT_EQ(run.frames, 21);
    EXPECT_FALSE(run.classic.has_value());
    EXPECT_EQ(SceneManager::getInstance()->getCurSceneType(), SceneManager::SCENE_SELECT);
}

}  // namespace
