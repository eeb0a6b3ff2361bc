/*
 * Drives the pause window of a running game through real taps: pausing, resuming after a
 * countdown, restarting and going back to the song list. Each test starts a game from a freshly
 * written song, pauses it by a direct call or by the button, and reads the result from the scene
 * tree, the recorded sounds and the shared managers. Hearts, attempts and open periods live in
 * singletons, so tests that depend on them set them after the game has started and before the
 * window's button is pressed. Screen changes need some time to finish, so those tests let it
 * settle before they look.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/MusicTableRecords.h"
#include "data/PlayerTypes.h"
#include "engine/scene/label.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "game/MainGame.h"
#include "game/MainGameUi.h"
#include "game/PauseLayer.h"
#include "meta/ShopHp.h"
#include "play_fixture.h"
#include "select/SelectScene.h"

namespace {

constexpr int kCompetitiveId = 5001;
const char* const kCountdownSound = "music/countdown.mp3";

class MainGamePauseTest : public PlayFixture {
  protected:
    // A song for a challenge needs the competitive id and type that startChallenge looks it up by,
    // while a classic song goes without them. Index 0 is set as the current challenge entry, and
    // the attempts set later under id 0 belong to it.
    MainGame* start(GameType type = GameType::Classic) {
        TestSong song;
        if (type != GameType::Classic) {
            song.competitiveId = kCompetitiveId;
            song.competitiveType = static_cast<int>(type);
        }
        writeSongs({song});
        finishNewbieGuide();
        DekaronDataManager::getInstance()->setIdx(0);
        return type == GameType::Classic ? startClassic() : startChallenge(type, {kCompetitiveId});
    }

    // Gives null when no window is up, which tests use to check that it has closed.
    static PauseLayer* window(MainGame* play) {
        return dynamic_cast<PauseLayer*>(play->getChildByTag(MainGame::TAG_PAUSE_WINDOW));
    }
    // Counts by tag because a lookup by tag returns a single child and would hide a second window.
    static int windows(MainGame* play) {
        const auto& children = play->getChildren();
        return static_cast<int>(std::count_if(children.begin(), children.end(), [](eng::Node* n) {
            return n->getTag() == MainGame::TAG_PAUSE_WINDOW;
        }));
    }
    // The countdown digit on the screen, or null.
    static eng::Label* digitLabel(MainGame* play) {
        // The countdown label is told apart by its z-order of 99 together with its type.
        for (eng::Node* child : play->getChildren())
            if (child->getLocalZOrder() == 99)
                if (auto* label = dynamic_cast<eng::Label*>(child))
                    return label;
        return nullptr;
    }
    static std::string digit(MainGame* play) {
        eng::Label* label = digitLabel(play);
        // No label reads as an empty string, so a finished or cancelled countdown can be compared
        // like a digit.
        return label ? label->getString() : "";
    }
    int countdownSounds() const {
        const auto effects = playedEffects();
        // This is a total over everything recorded, so a second countdown in the same test adds to
        // the first.
        return static_cast<int>(std::count(effects.begin(), effects.end(), kCountdownSound));
    }
    // Needs the pause window to be up. The buttons lie one level below one of its children, so
    // that child is searched for first. A failed assertion leaves only this helper, and the
    // calling test goes on.
    void pressButton(MainGame* play, int tag) {
        eng::Node* root = nullptr;
        for (eng::Node* child : window(play)->getChildren())
            if (child->getChildByTag(tag) != nullptr)
                root = child;
        ASSERT_NE(root, nullptr) << "button " << tag;
        eng::Node* button = root->getChildByTag(tag);
        tap(windowPoint(button, eng::Vec2(button->getContentSize().width / 2,
                                          button->getContentSize().height / 2)));
        // One more frame lets the effects of the tap take place before the caller looks.
        stepFrame();
    }
    void tapStartTile(MainGame* play) {
        // Child 1 of the tile layer is the start row. The point W/8, H/8 is the middle of a tile
        // that is W/4 wide and H/4 high.
        tap(windowPoint(play->getTileLayer()->getChildren().at(1), eng::Vec2(W / 8, H / 8)));
        stepFrame();
    }
    void tapPauseButton(MainGame* play) {
        eng::ui::Button* button = play->getGameUi()->getPauseButton();
        tap(windowPoint(button, eng::Vec2(button->getContentSize().width / 2,
                                          button->getContentSize().height / 2)));
        stepFrame();
    }
    void setHearts(int hearts) {
        DataManager* data = DataManager::getInstance();
        // The heart timer is set to the present first, so no time already passed can count towards
        // the number set below.
        data->setHpStartTime(data->getCurSystemTime());
        // addHpNumber takes a difference: going from 5 hearts to 1 adds -4.
        data->addHpNumber(hearts - data->getHpNumber());
    }
    // Opens the challenge mode's period (or leaves it closed).
    void setModeOpen(GameType type, bool open) {
        const int mode = static_cast<int>(type);
        const int now = DataManager::getInstance()->getCurSystemTime();
        // A period that starts now is open, and a start time of 0 leaves it closed.
        DekaronDataManager::getInstance()->setDekaronStartTimeWithID(mode, open ? now : 0);
    }
    // The play screen or song list in place after a restart or back.
    void settle() { stepSeconds(0.5f); }
};

TEST_F(MainGamePauseTest, PausingShowsTheWindowAndHoldsTheField) {
    // The window is checked in both styles, since a layout problem could show in just one of them.
    for (int style : {STYLE_CLASSIC, STYLE_FINE}) {
        SCOPED_TRACE(style);
        setStyle(style);
        MainGame* play = start();
        ASSERT_NE(play, nullptr);
        play->pauseGame();
        EXPECT_TRUE(play->isPaused());
        // The countdown already stands at 3 while the window is up, ready for a resume.
        EXPECT_EQ(play->getCountdown(), 3);
        ASSERT_NE(window(play), nullptr);
        EXPECT_EQ(window(play)->getLocalZOrder(), 10000);
        // These log checks catch a layout that loads only in part, which the window's mere
        // presence would not show.
        EXPECT_FALSE(logged("ui_file/")) << "the layout loads whole";
        EXPECT_FALSE(logged("has no button"));
        tapStartTile(play);
        EXPECT_FALSE(play->isStarted()) << "the backdrop takes every touch";
    }
}

TEST_F(MainGamePauseTest, ASecondPauseDoesNothing) {
    MainGame* play = start();
    ASSERT_NE(play, nullptr);
    play->pauseGame();
    PauseLayer* first = window(play);
    play->pauseGame();
    // The count rules out a second window on top, and the pointer below rules out a replacement of
    // the first.
    EXPECT_EQ(windows(play), 1);
    EXPECT_EQ(window(play), first);
}

TEST_F(MainGamePauseTest, ResumeCountsDownWithThreeSoundsThenPlayGoesOn) {
    MainGame* play = start();
    ASSERT_NE(play, nullptr);
    play->pauseGame();
    stepFrame();
    pressButton(play, PauseLayer::TAG_RESUME);
    EXPECT_EQ(window(play), nullptr);
    EXPECT_EQ(digit(play), "3");
    eng::Label* three = digitLabel(play);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->getKind(), eng::Label::Kind::BitmapFont);
    EXPECT_EQ(three->getPosition(), eng::Vec2(W / 2, H / 2));
    EXPECT_FLOAT_EQ(three->getScaleX(), 2.0f);
    EXPECT_EQ(countdownSounds(), 0) << "no sound at 3";

    // The digit changes at 0.5, 1.0 and 1.5 s, with one sound at each change and none at the
    // start. Each change is looked at 0.05 s before and after, a margin wide enough for the extra
    // frame that pressButton steps.
    const struct {
        float at;  // seconds after the tap
        const char* digit;
        int sounds;
        bool paused;
    } steps[] = {{0.45f, "3", 0, true}, {0.55f, "2", 1, true}, {0.95f, "2", 1, true},
                 {1.05f, "1", 2, true}, {1.45f, "1", 2, true}, {1.55f, "", 3, false}};
    float elapsed = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.at);
        // The times in the table count from the tap, so only the difference is stepped: from 0.45
        // to 0.55 that is 0.1 s.
        stepSeconds(step.at - elapsed);
        elapsed = step.at;
        EXPECT_EQ(digit(play), step.digit);
        EXPECT_EQ(countdownSounds(), step.sounds);
        EXPECT_EQ(play->isPaused(), step.paused);
    }
    EXPECT_FALSE(play->isStarted()) << "paused before the start tap, it waits for it again";
    tapStartTile(play);
    EXPECT_TRUE(play->isStarted());
}

TEST_F(MainGamePauseTest, TheButtonPauseSwitchesTheHudOffUntilTheCountdownEnds) {
    MainGame* play = start();
    ASSERT_NE(play, nullptr);
    eng::ui::Button* pause = play->getGameUi()->getPauseButton();
    ASSERT_TRUE(pause->isVisible());

    // Here the pause comes from a tap on the button itself, which also switches off touch for the
    // button. A direct pauseGame call doesn't do that.
    tapPauseButton(play);
    ASSERT_NE(window(play), nullptr);
    EXPECT_FALSE(pause->isTouchEnabled());
    pressButton(play, PauseLayer::TAG_RESUME);
    stepSeconds(1.0f);
    EXPECT_FALSE(pause->isTouchEnabled()) << "still counting down";
    // This makes 1.6 s in all, just past the end of the countdown at 1.5 s.
    stepSeconds(0.6f);
    EXPECT_TRUE(pause->isTouchEnabled());
}

TEST_F(MainGamePauseTest, TheBackgroundPauseLeavesTheHudTouchable) {
    MainGame* play = start();
    ASSERT_NE(play, nullptr);
    play->pauseGame();  // as the application's background handler does
    ASSERT_TRUE(play->isPaused());
    EXPECT_TRUE(play->getGameUi()->getPauseButton()->isTouchEnabled());
}

TEST_F(MainGamePauseTest, PausingDuringTheCountdownCancelsIt) {
    MainGame* play = start();
    ASSERT_NE(play, nullptr);
    play->pauseGame();
    pressButton(play, PauseLayer::TAG_RESUME);
    // At 0.6 s the first change is over, so the digit is 2 and one sound has been played.
    stepSeconds(0.6f);
    ASSERT_EQ(digit(play), "2");

    play->pauseGame();
    EXPECT_EQ(digit(play), "");
    EXPECT_NE(window(play), nullptr);
    EXPECT_EQ(play->getCountdown(), 3);
    // The cancelled countdown had about 0.9 s left, so 2 s would be enough for it to end if it
    // were still running.
    stepSeconds(2.0f);
    EXPECT_TRUE(play->isPaused()) << "the old countdown must not resume play";
    EXPECT_EQ(countdownSounds(), 1);

    pressButton(play, PauseLayer::TAG_RESUME);
    EXPECT_EQ(digit(play), "3") << "a fresh countdown from 3";
    stepSeconds(1.6f);
    EXPECT_FALSE(play->isPaused());
    // One sound from the cancelled countdown and three from the full one.
    EXPECT_EQ(countdownSounds(), 4);
}

TEST_F(MainGamePauseTest, NoPauseOnceTheGameHasEnded) {
    MainGame* play = start();
    ASSERT_NE(play, nullptr);
    // The game counts as ended at once, before the delay of one second has run out.
    play->replaceOverScene(1.0f);
    ASSERT_TRUE(play->isEnded());
    play->pauseGame();
    EXPECT_EQ(window(play), nullptr);
}

TEST_F(MainGamePauseTest, RestartWithHeartsBuildsANewGameOfTheSameSong) {
    MainGame* play = start();
    ASSERT_NE(play, nullptr);
    // One heart is just enough for a restart, and the check at the end shows that the restart
    // itself doesn't spend it.
    setHearts(1);
    play->pauseGame();
    pressButton(play, PauseLayer::TAG_RESTART);
    settle();

    MainGame* again = game();
    ASSERT_NE(again, nullptr);
    // The new game must be another object, not the old one set back to its start.
    EXPECT_NE(again, play);
    EXPECT_FALSE(again->isPaused());
    EXPECT_FALSE(again->isStarted());
    EXPECT_EQ(again->getMusicData()->MusicID, 901);
    EXPECT_EQ(DataManager::getInstance()->getHpNumber(), 1) << "hearts go at the first tap";
}

TEST_F(MainGamePauseTest, RestartWithoutHeartsOpensTheHeartShopOnTheWindow) {
    // A challenge that its entry would admit checks the same heart cost.
    for (GameType type : {GameType::Classic, GameType::HandSpeed}) {
        SCOPED_TRACE(static_cast<int>(type));
        MainGame* play = start(type);
        ASSERT_NE(play, nullptr);
        // For HandSpeed, the open period and one free play remove the other reasons to refuse, so
        // the lack of hearts decides alone.
        setModeOpen(type, true);
        DekaronDataManager::getInstance()->setNumberHandSpeed(1);
        setHearts(0);
        play->pauseGame();
        pressButton(play, PauseLayer::TAG_RESTART);
        settle();

        // Nothing is replaced: the same game stays paused underneath, and the shop is a child of
        // its window.
        EXPECT_EQ(game(), play);
        EXPECT_TRUE(play->isPaused());
        auto* shop = dynamic_cast<ShopHp*>(window(play)->getChildByTag(PauseLayer::TAG_HP_SHOP));
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->getOverlay()->getBackgroundColorType(),
                  eng::ui::Layout::BackgroundColorType::None);

        // Hidden, the shop lets a second restart reach the window: still one shop.
        shop->setVisible(false);
        pressButton(play, PauseLayer::TAG_RESTART);
        int shops = 0;
        for (eng::Node* child : window(play)->getChildren())
            shops += child->getTag() == PauseLayer::TAG_HP_SHOP ? 1 : 0;
        EXPECT_EQ(shops, 1);
    }
}

TEST_F(MainGamePauseTest, AChallengeRestartsOnlyWhenItsEntryWouldAdmitIt) {
    const struct {
        const char* name;
        GameType type;
        bool open;
        int playsLeft;  // ZeroError attempts of the song, HandSpeed free plays
        bool admitted;
    } cases[] = {
        {"ZeroErrorWithAttempts", GameType::ZeroError, true, 1, true},
        {"ZeroErrorWithoutAttempts", GameType::ZeroError, true, 0, false},
        {"ZeroErrorPeriodOver", GameType::ZeroError, false, 2, false},
        {"HandSpeedWithAFreePlay", GameType::HandSpeed, true, 1, true},
        {"HandSpeedWithoutFreePlays", GameType::HandSpeed, true, 0, false},
        {"StarChallengeOpen", GameType::StarChallenge, true, 0, true},
        {"StarChallengePeriodOver", GameType::StarChallenge, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainGame* play = start(c.type);
        ASSERT_NE(play, nullptr);
        // Five hearts keep the heart cost out of the result, so the period and the plays left
        // decide.
        setHearts(5);
        setModeOpen(c.type, c.open);
        DekaronDataManager* challenges = DekaronDataManager::getInstance();
        // The allowance that doesn't belong to the mode is set to 0, so a restart can't be let in
        // by the wrong counter. StarChallenge is admitted with both at 0.
        challenges->setNumberWithID(0, c.type == GameType::ZeroError ? c.playsLeft : 0);
        challenges->setNumberHandSpeed(c.type == GameType::HandSpeed ? c.playsLeft : 0);
        play->pauseGame();
        pressButton(play, PauseLayer::TAG_RESTART);
        settle();

        // A refused restart doesn't stay on the pause window but ends on the song list.
        EXPECT_EQ(SceneManager::getInstance()->getCurSceneType(),
                  c.admitted ? SceneManager::SCENE_GAME : SceneManager::SCENE_SELECT);
        MainGame* after = game();
        // Admitted means a game other than the paused one. After a refusal there is no game, so
        // both sides are false.
        EXPECT_EQ(after != nullptr && after != play, c.admitted);
        // The chosen mode is kept whether the restart was admitted or not.
        EXPECT_EQ(challenges->getGameType(), c.type);
    }
}

TEST_F(MainGamePauseTest, BackReturnsToTheRememberedTabWithoutAResult) {
    MainGame* play = start();
    ASSERT_NE(play, nullptr);
    setHearts(3);
    // A tab is set here so that the check below can tell a remembered tab from a default one.
    SceneManager::getInstance()->setSelectSceneType(SelectScene::LAYER_RARE);
    tapStartTile(play);
    ASSERT_TRUE(play->isStarted());
    // A score above 0 gives the best-score check its meaning: a result handed over would leave
    // more than 0.
    ASSERT_GT(play->getScore(), 0);
    play->pauseGame();
    pressButton(play, PauseLayer::TAG_BACK);
    settle();

    EXPECT_EQ(game(), nullptr);
    auto* songList = dynamic_cast<SelectScene*>(SceneManager::getInstance()->getCurSceneLayer());
    ASSERT_NE(songList, nullptr);
    EXPECT_EQ(songList->getShownLayer(), SelectScene::LAYER_RARE);
    EXPECT_EQ(DataManager::getInstance()->getBestScore(901), 0) << "no result is handed over";
    EXPECT_EQ(DataManager::getInstance()->getHpNumber(), 2) << "the start tap's heart stays spent";
}

}  // namespace
