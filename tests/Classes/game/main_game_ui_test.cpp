/*
 * Checks the in-game HUD from outside, through its getters, after driving it with taps, combo
 * counts and stepped frames. Nearly all tests go through showHud, which stores the game type and
 * style and then builds the HUD on a scene of its own; the last one reaches the HUD through a real
 * play screen instead. State that the HUD depends on, such as the finished guide or a parsed song,
 * is put in place before the HUD exists. Animations are judged by stepping time and reading
 * opacity, position and movement names.
 */
#include "game/MainGameUi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/MusicOpern.h"
#include "data/PlayerTypes.h"
#include "engine/scene/label.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/scene.h"
#include "engine/ui/armature/armature.h"
#include "engine/ui/armature/armature_data_manager.h"
#include "engine/ui/button.h"
#include "game/MainGame.h"
#include "play_fixture.h"

namespace {

class MainGameUiTest : public PlayFixture {
  protected:
    // A HUD alone on a new running scene, built for the game type and style.
    MainGameUi* showHud(GameType type, int style) {
        // create() takes no arguments, so the type and the style reach the HUD through shared
        // state and have to be set before it is built.
        DekaronDataManager::getInstance()->setGameType(type);
        setStyle(style);
        eng::Scene* hudScene = eng::Scene::create();
        MainGameUi* hud = MainGameUi::create();
        // An ASSERT macro returns without a value, which a function returning a pointer cannot do,
        // hence EXPECT.
        EXPECT_NE(hud, nullptr);
        hudScene->addChild(hud, 9999);
        runScene(hudScene);
        return hud;
    }

    // Where a tap lands on the pause button (anchored at its left edge).
    static eng::Vec2 pauseButtonPoint(const MainGameUi* hud) {
        const eng::ui::Button* button = hud->getPauseButton();
        // Half the content size is the button's centre in its own space, whatever its anchor;
        // windowPoint turns that into the point to tap.
        return windowPoint(button, eng::Vec2(button->getContentSize().width / 2,
                                             button->getContentSize().height / 2));
    }
};

// One row of the visibility table: type, style and guideFinished set up the HUD, and the last four
// flags are what must then be visible.
struct VisibilityCase {
    const char* name;
    GameType type;
    int style;
    bool guideFinished;
    bool pauseButton;
    bool progressBar;
    bool score;
    bool speed;
};

class MainGameUiVisibility : public MainGameUiTest,
                             public testing::WithParamInterface<VisibilityCase> {};

TEST_P(MainGameUiVisibility, ShowsOnlyWhatTheGameTypeUses) {
    const VisibilityCase& c = GetParam();
    // Done before the HUD is built. The ClassicBeforeGuide row skips it and expects the pause
    // button to be hidden.
    if (c.guideFinished)
        finishNewbieGuide();
    MainGameUi* hud = showHud(c.type, c.style);
    ASSERT_NE(hud->getPauseButton(), nullptr);
    ASSERT_NE(hud->getProgressBar(), nullptr);
    EXPECT_EQ(hud->getPauseButton()->isVisible(), c.pauseButton);
    EXPECT_EQ(hud->getProgressBar()->isVisible(), c.progressBar);
    EXPECT_EQ(hud->getScoreLabel()->isVisible(), c.score);
    EXPECT_EQ(hud->getSpeedLabel()->isVisible(), c.speed);
    // The starting texts and the empty bar are checked in all rows, so a hidden label must hold
    // its initial text too.
    EXPECT_EQ(hud->getSpeedLabel()->getString(), "00.00/s");
    EXPECT_EQ(hud->getScoreLabel()->getString(), "0");
    EXPECT_FLOAT_EQ(hud->getProgressBar()->getPercentage(), 0);
    // The track stays in every game type: it is a plain sprite at the bar's place.
    int tracks = 0;
    // The bar shares this position and is left out of the count, so exactly one other child must
    // lie there.
    for (eng::Node* child : hud->getChildren())
        if (child != hud->getProgressBar() && child->getPosition() == eng::Vec2(W / 2, H - 5))
            ++tracks;
    EXPECT_EQ(tracks, 1);
}

// The flags after the style read guideFinished, pauseButton, progressBar, score, speed.
// ClassicAfterGuide, for instance, shows button, bar and score but no speed, and is the one row
// with a visible pause button. The name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    GameTypes, MainGameUiVisibility,
    testing::Values(VisibilityCase{"ClassicAfterGuide", GameType::Classic, STYLE_FINE, true, true,
                                   true, true, false},
                    VisibilityCase{"ClassicBeforeGuide", GameType::Classic, STYLE_CLASSIC, false,
                                   false, true, true, false},
                    VisibilityCase{"HandSpeed", GameType::HandSpeed, STYLE_FINE, true, false, false,
                                   false, true},
                    VisibilityCase{"HandSpeedClassicStyle", GameType::HandSpeed, STYLE_CLASSIC,
                                   true, false, false, false, true},
                    VisibilityCase{"ZeroError", GameType::ZeroError, STYLE_CLASSIC, true, false,
                                   true, true, false},
                    VisibilityCase{"StarChallenge", GameType::StarChallenge, STYLE_FINE, true,
                                   false, true, true, false}),
    [](const testing::TestParamInfo<VisibilityCase>& info) { return info.param.name; });

TEST_F(MainGameUiTest, EachStyleHasItsPicturesFontsAndComboWidgets) {
    MainGameUi* fine = showHud(GameType::Classic, STYLE_FINE);
    EXPECT_EQ(fine->getPauseButton()->getNormalFile(), "png/Bt_QLZanTing.png");
    // The generated bitmap fonts load: both numbers use them in the fine style.
    EXPECT_EQ(fine->getScoreLabel()->getKind(), eng::Label::Kind::BitmapFont);
    EXPECT_EQ(fine->getScoreLabel()->getFontName(), "fonts/qlziti.fnt");
    EXPECT_EQ(fine->getSpeedLabel()->getKind(), eng::Label::Kind::BitmapFont);
    // The fine style builds no combo widgets: the getters return null, and code that uses them has
    // to allow for that.
    EXPECT_EQ(fine->getGreatNode(), nullptr);
    EXPECT_EQ(fine->getPerfectArmature(), nullptr);
    EXPECT_EQ(fine->getJudgeArmature(), nullptr);
    fine->playEffect("good");  // no armature: nothing

    MainGameUi* classic = showHud(GameType::Classic, STYLE_CLASSIC);
    EXPECT_EQ(classic->getPauseButton()->getNormalFile(), "style_classic_res/Bt_QLZanTing.png");
    // The styles differ in the score label alone: system font in red here, bitmap font in the fine
    // style. The speed label is a bitmap font in both.
    EXPECT_EQ(classic->getScoreLabel()->getKind(), eng::Label::Kind::SystemFont);
    EXPECT_EQ(classic->getScoreLabel()->getTextColor(), eng::Color4B(255, 0, 0, 255));
    EXPECT_EQ(classic->getSpeedLabel()->getKind(), eng::Label::Kind::BitmapFont);
    ASSERT_NE(classic->getGreatNode(), nullptr);
    // The combo widgets exist from the start and are hidden by zero opacity, so a test for null
    // does not tell whether they show.
    EXPECT_EQ(classic->getGreatNode()->getOpacity(), 0);
    ASSERT_NE(classic->getPerfectArmature(), nullptr);
    ASSERT_NE(classic->getJudgeArmature(), nullptr);
    EXPECT_EQ(classic->getPerfectLabel()->getOpacity(), 0);
    EXPECT_EQ(classic->getPerfectLabel()->getPosition(), eng::Vec2(0.875f * W, H - 86));
    // The effect's name is passed on as the movement's name, so these strings must match the
    // movements in the armature file.
    for (const char* movement : {"good", "verygood", "awesome"}) {
        classic->playEffect(movement);
        EXPECT_EQ(classic->getJudgeArmature()->getAnimation()->getCurrentMovementID(), movement);
    }
    EXPECT_FALSE(logged("armature"));
}

TEST_F(MainGameUiTest, ClassicArmaturesHaveTheMovementsTheGamePlays) {
    struct Expected {
        const char* file;
        const char* armature;
        std::vector<std::string> movements;
    };
    // Each row ties a file to the armature it defines and to the movement names that must be
    // playable on it.
    const Expected files[] = {
        {"style_classic_res/good.ExportJson", "good", {"good", "verygood", "awesome"}},
        {"style_classic_res/perfect.ExportJson", "perfect", {"ruhua", "chuhua"}},
        {"style_classic_res/combo.ExportJson", "combo", {"combo"}},
    };
    eng::ui::ArmatureDataManager& armatures = eng::ui::ArmatureDataManager::instance();
    for (const Expected& expected : files) {
        // The file has to be registered first, because create() finds the armature by name alone.
        ASSERT_TRUE(armatures.addArmatureFileInfo(expected.file)) << expected.file;
        eng::ui::Armature* armature = eng::ui::Armature::create(expected.armature);
        ASSERT_NE(armature, nullptr) << expected.file;
        scene()->addChild(armature);
        for (const std::string& movement : expected.movements) {
            armature->getAnimation()->play(movement);
            EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), movement);
        }
        armatures.removeArmatureFileInfo(expected.file);
    }
    // By now the files are unregistered while the three armatures are still on the scene, so these
    // frames also show that running armatures do not need the registration.
    stepFrames(2);
    EXPECT_TRUE(logs.lines().empty()) << logs;
}

TEST_F(MainGameUiTest, ArmatureFilesAreRegisteredWhileTheHudLives) {
    eng::ui::ArmatureDataManager& armatures = eng::ui::ArmatureDataManager::instance();
    // The fine style registers both files as well, although it creates no armature from them.
    showHud(GameType::Classic, STYLE_FINE);
    EXPECT_TRUE(armatures.isFileRegistered("style_classic_res/good.ExportJson"));
    EXPECT_TRUE(armatures.isFileRegistered("style_classic_res/perfect.ExportJson"));
    runScene(eng::Scene::create());
    // The old scene goes away when the next frame runs, and the HUD with it; the files are dropped
    // at that point.
    stepFrame();
    EXPECT_FALSE(armatures.isFileRegistered("style_classic_res/good.ExportJson"));
    EXPECT_FALSE(armatures.isFileRegistered("style_classic_res/perfect.ExportJson"));
}

TEST_F(MainGameUiTest, ScoreAndSpeedLabelsShowTheirNumbers) {
    MainGameUi* hud = showHud(GameType::HandSpeed, STYLE_FINE);
    hud->setSpeedLab(12.5f);
    EXPECT_EQ(hud->getSpeedLabel()->getString(), "12.50/s");
    // Two decimals but no leading zero: 9 gives 9.00/s, unlike the initial 00.00/s.
    hud->setSpeedLab(9.0f);
    EXPECT_EQ(hud->getSpeedLabel()->getString(), "9.00/s");
    // The score label is hidden in HandSpeed, yet its text still follows the score.
    hud->rushScore(1234);
    EXPECT_EQ(hud->getScoreLabel()->getString(), "1234");
}

TEST_F(MainGameUiTest, ProgressCountsRowsOfTheParsedScore) {
    TestSong song;
    song.notation = "C4 D4 E4 F4 G4 A4 B4 C5 D5 ~r";
    writeSongs({song});
    // writeSongs lists a song in the catalogue under its music id plus 10000, so song 901 is
    // started as 10901.
    DataManager::getInstance()->setGameStartData(GameStartData{901 + 10000});
    // The song is loaded and parsed before the HUD is shown, since the row count that the
    // percentage is measured against comes from the parsed score.
    MusicOpern::GetInstance()->infoMusicMap();
    MusicOpern::GetInstance()->analyticalData();
    const int rows = int(MusicOpern::GetInstance()->getBigTiles().size());
    ASSERT_GE(rows, 4);
    // An odd count would make rows / 2 round down and miss 50 percent: 4 of 9 rows is about 44,
    // while 4 of 8 is exactly 50.
    ASSERT_EQ(rows % 2, 0) << "the test song needs an even row count";

    MainGameUi* hud = showHud(GameType::Classic, STYLE_CLASSIC);
    for (int i = 0; i < rows / 2; ++i)
        hud->setProgress();
    EXPECT_EQ(hud->getRowsPassed(), rows / 2);
    EXPECT_FLOAT_EQ(hud->getProgressBar()->getPercentage(), 50);
    for (int i = rows / 2; i < rows; ++i)
        hud->setProgress();
    EXPECT_FLOAT_EQ(hud->getProgressBar()->getPercentage(), 100);
}

// Classic combo display.

TEST_F(MainGameUiTest, EachComboBelowTenRestartsTheGreatFade) {
    MainGameUi* hud = showHud(GameType::Classic, STYLE_CLASSIC);
    eng::Node* great = hud->getGreatNode();
    for (int combo = 1; combo <= 9; ++combo) {
        hud->comboManager(combo);
        EXPECT_EQ(great->getOpacity(), 255) << combo;
        EXPECT_EQ(hud->getGreatLabel()->getString(), "GREAT\n " + std::to_string(combo));
        // A single running action shows that the earlier fade was stopped and not left to run
        // beside the new one.
        EXPECT_EQ(great->getNumberOfRunningActions(), 1u) << combo;
        // Half a second is short of the 0.9 s the display lasts, so the next combo arrives in
        // mid-fade and has to bring the opacity back to 255.
        stepSeconds(0.5f);  // the fade is under way
        EXPECT_LT(great->getOpacity(), 255) << combo;
        EXPECT_GT(great->getOpacity(), 0) << combo;
    }
    // Together with the 0.5 s of the last round this makes 0.95 s, just past the end at 0.9 s.
    stepSeconds(0.45f);  // 0.2 s + 0.7 s after the last one
    EXPECT_EQ(great->getOpacity(), 0);
    EXPECT_EQ(great->getNumberOfRunningActions(), 0u);
}

TEST_F(MainGameUiTest, ZeroOrLessShowsNothing) {
    MainGameUi* hud = showHud(GameType::Classic, STYLE_CLASSIC);
    hud->comboManager(0);
    hud->comboManager(-3);
    EXPECT_EQ(hud->getGreatNode()->getOpacity(), 0);
    // The text has no number yet, which shows that neither call got as far as writing one.
    EXPECT_EQ(hud->getGreatLabel()->getString(), "GREAT");
    EXPECT_TRUE(hud->isPerfectReady());
}

TEST_F(MainGameUiTest, MultiplesOfTenStartThePerfectShowOnlyWhenReady) {
    MainGameUi* hud = showHud(GameType::Classic, STYLE_CLASSIC);
    eng::ui::ArmatureAnimation* perfect = hud->getPerfectArmature()->getAnimation();
    eng::Label* number = hud->getPerfectLabel();
    const eng::Vec2 rest(0.875f * W, H - 86);

    // Combo 9 leaves GREAT at full opacity, so the zero opacity checked below proves that combo 10
    // clears it at once.
    hud->comboManager(9);
    hud->comboManager(10);
    EXPECT_FALSE(hud->isPerfectReady());
    EXPECT_EQ(hud->getGreatNode()->getOpacity(), 0);
    EXPECT_EQ(number->getString(), "10");
    EXPECT_EQ(perfect->getCurrentMovementID(), "ruhua");
    EXPECT_FLOAT_EQ(perfect->getSpeedScale(), 2.0f);
    // The number starts out transparent, at half height and 5 below its resting place; the
    // entrance brings it to full opacity and up to rest.
    EXPECT_EQ(number->getOpacity(), 0);
    EXPECT_FLOAT_EQ(number->getScaleY(), 0.5f);
    EXPECT_NEAR(number->getPositionY(), rest.y - 5, 0.01f);

    // While the show runs: neither GREAT nor another show.
    stepFrames(9);
    EXPECT_EQ(number->getOpacity(), 255);
    EXPECT_NEAR(number->getPositionY(), rest.y, 0.01f);
    hud->comboManager(3);
    // A multiple of ten that arrives during a show is dropped, not queued: the number still reads
    // 10 after the show has ended.
    hud->comboManager(20);
    EXPECT_EQ(hud->getGreatNode()->getOpacity(), 0);
    EXPECT_EQ(number->getString(), "10");

    // The exit begins 0.64 s after the show (frame 38.4); the widget is ready
    // again about 0.06 s later, each new action starting on the next frame.
    stepFrames(27);  // frame 36
    EXPECT_EQ(perfect->getCurrentMovementID(), "ruhua");
    EXPECT_FALSE(hud->isPerfectReady());
    stepFrames(4);  // frame 40
    EXPECT_EQ(perfect->getCurrentMovementID(), "chuhua");
    EXPECT_FALSE(hud->isPerfectReady());
    // 0.64 s + 0.06 s is frame 42; the remaining frames cover the one-frame delays between
    // actions.
    stepFrames(6);  // frame 46
    EXPECT_TRUE(hud->isPerfectReady());
    EXPECT_EQ(number->getOpacity(), 0);
    EXPECT_NEAR(number->getPositionY(), rest.y, 0.01f);

    // Above ten, combos that are not multiples of ten change nothing, even when the widget is
    // ready.
    for (int combo = 11; combo <= 19; ++combo)
        hud->comboManager(combo);
    EXPECT_TRUE(hud->isPerfectReady());
    EXPECT_EQ(number->getString(), "10");
    EXPECT_EQ(hud->getGreatNode()->getOpacity(), 0);

    for (int combo : {20, 30}) {
        hud->comboManager(combo);
        EXPECT_EQ(number->getString(), std::to_string(combo));
        EXPECT_EQ(perfect->getCurrentMovementID(), "ruhua");
        // The same 46 frames see each show through, so 30 finds the widget ready again.
        stepFrames(46);
        EXPECT_TRUE(hud->isPerfectReady()) << combo;
    }
}

// Buttons.

TEST_F(MainGameUiTest, DisabledButtonsIgnoreTouchesUntilEnabled) {
    // Without the finished guide the pause button would be hidden and there would be nothing to
    // tap.
    finishNewbieGuide();
    MainGameUi* hud = showHud(GameType::Classic, STYLE_FINE);
    // Counted by a listener of the test's own, which replaces the HUD's.
    int clicks = 0;
    hud->getPauseButton()->addClickEventListener([&](eng::Ref*) { ++clicks; });
    // The argument is the new enabled state, despite the method's name: false turns touches off
    // and true turns them on again.
    hud->buttonDisable(false);
    EXPECT_FALSE(hud->getPauseButton()->isTouchEnabled());
    tap(pauseButtonPoint(hud));
    stepFrame();
    EXPECT_EQ(clicks, 0);
    hud->buttonDisable(true);
    tap(pauseButtonPoint(hud));
    stepFrame();
    EXPECT_EQ(clicks, 1);
}

// With the HUD alone on its scene there is no game to pause, so the click must get by without one
// and still turn the button off.
TEST_F(MainGameUiTest, PauseButtonWithoutPlayScreenOnlyDisablesTheButtons) {
    finishNewbieGuide();
    MainGameUi* hud = showHud(GameType::Classic, STYLE_CLASSIC);
    tap(pauseButtonPoint(hud));
    stepFrame();
    EXPECT_FALSE(hud->getPauseButton()->isTouchEnabled());
}

TEST_F(MainGameUiTest, PauseButtonPausesThePlayScreen) {
    // writeSongs releases the game singletons, so it comes before anything is set on them.
    writeSongs({TestSong{}});
    finishNewbieGuide();
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);
    MainGameUi* hud = play->getGameUi();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->getPauseButton()->isVisible());
    tap(pauseButtonPoint(hud));
    stepFrame();
    EXPECT_TRUE(play->isPaused());
    EXPECT_NE(play->getChildByTag(MainGame::TAG_PAUSE_WINDOW), nullptr);
    EXPECT_FALSE(hud->getPauseButton()->isTouchEnabled());
}

}  // namespace
