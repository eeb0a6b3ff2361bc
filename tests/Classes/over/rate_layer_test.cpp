/*
 * Checks when the rating prompt opens over the result screen, what its two answers do and how it
 * shares the screen with the buttons and the level-up window. The state lies in two store keys, a
 * count of screens and an accepted flag, which the tests preset before a build and read after it.
 * nextResults finishes a game and builds its screen, prompt finds the layer there, and
 * answerPrompt taps one of its buttons. A screen that brings the count to 8 opens the prompt, so a
 * stored 7 opens it on the next build.
 */
#include "over/RateLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/MusicOpern.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture.h"
#include "engine/ui/menu_item.h"
#include "meta/UpGradeLayer.h"
#include "over/BaseOver.h"
#include "over/CommonOver.h"
#include "over_fixture.h"

namespace {

const char* const kCountKey = "GAME_RETRYNUM";
const char* const kAcceptedKey = "GAME_ISPINGFEN";
const char* const kGameStartSound = "music/game_start.mp3";
const char* const kStarSound = "music/Star.mp3";

// The rating prompt on the classic result screen, counted from the shipped
// layouts' screens over one in-memory store.
class RateLayerTest : public OverFixture {
  protected:
    static eng::KeyValueStore& store() { return eng::KeyValueStore::instance(); }

    // The next result screen of a finished game, or the achievements' rebuild.
    BaseOver* nextResults(bool afterGame = true) {
        finishClassicGame(kSong, 100, 0);
        return showResults(afterGame);
    }
    // Null means either no result screen or no prompt on it, so tests first assert that the screen
    // was built.
    RateLayer* prompt() const {
        BaseOver* screen = results();
        return screen ? dynamic_cast<RateLayer*>(screen->getChildByTag(BaseOver::TAG_RATE_LAYER))
                      : nullptr;
    }
    // The prompt's buttons: yes was added first, then no.
    static eng::ui::MenuItemImage* answer(RateLayer* win, bool yes) {
        eng::Node* menu = win->getBackground()->getChildren().front();
        return dynamic_cast<eng::ui::MenuItemImage*>(menu->getChildren().at(yes ? 0 : 1));
    }
    // The assertion leaves only this helper, not the calling test, which goes on after a missing
    // prompt. The frame run by tapOn is enough for the prompt to be gone afterwards.
    void answerPrompt(bool yes) {
        RateLayer* win = prompt();
        ASSERT_NE(win, nullptr);
        tapOn(answer(win, yes));
    }
};

TEST_F(RateLayerTest, EveryEighthScreenPromptsWhileTheAnswerIsNo) {
    // Seventeen screens cover two prompts, on 8 and 16, and the restart after each: screens 9 and
    // 17 both store 1.
    for (int screen = 1; screen <= 17; ++screen) {
        SCOPED_TRACE(screen);
        ASSERT_NE(nextResults(), nullptr);
        const bool due = screen % 8 == 0;
        EXPECT_EQ(prompt() != nullptr, due);
        // The default of -1 tells a count that was never stored from a stored 0.
        EXPECT_EQ(store().getIntegerForKey(kCountKey, -1), due ? 0 : screen % 8);
        EXPECT_EQ(results()->getRatingCount(), due ? 0 : screen % 8);
        if (due) {
            answerPrompt(false);
            EXPECT_EQ(prompt(), nullptr);
            // The default is true, so this passes only when false was really stored.
            EXPECT_FALSE(store().getBoolForKey(kAcceptedKey, true));
        }
    }
    for (const std::string& call : takeJavaCalls())
        EXPECT_NE(call, "rate()") << "no opens no rating page";
}

TEST_F(RateLayerTest, TheStoredStateDecidesTheNextScreen) {
    // The rows with 8 and 20 show that the limit is "at least", not "exactly": a count already
    // past it still opens the prompt and goes back to 0. A stored 5 becomes 6 and opens nothing.
    const struct Case {
        int storedCount;
        bool accepted;
        bool opens;
        int countAfter;  // stored
        int screenCount;
    } cases[] = {
        {7, false, true, 0, 0},
        {8, false, true, 0, 0},
        {20, false, true, 0, 0},
        {5, false, false, 6, 6},
        {7, true, false, 7, 8},  // accepted: counted on the screen, never stored
        {0, true, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedCount);
        SCOPED_TRACE(c.accepted);
        store().setIntegerForKey(kCountKey, c.storedCount);
        store().setBoolForKey(kAcceptedKey, c.accepted);
        ASSERT_NE(nextResults(), nullptr);
        EXPECT_EQ(prompt() != nullptr, c.opens);
        EXPECT_EQ(store().getIntegerForKey(kCountKey, -1), c.countAfter);
        EXPECT_EQ(results()->getRatingCount(), c.screenCount);
    }
}

TEST_F(RateLayerTest, YesOpensTheRatingPageOnceAndEndsThePromptsForGood) {
    store().setIntegerForKey(kCountKey, 7);
    ASSERT_NE(nextResults(), nullptr);
    // Clears the calls of the build, so the comparison below proves that the answer made exactly
    // one call.
    takeJavaCalls();
    takeEffects();
    answerPrompt(true);
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_EQ(takeJavaCalls(), std::vector<std::string>{"rate()"});
    EXPECT_TRUE(store().getBoolForKey(kAcceptedKey, false));
    // Sixteen more screens would have brought two prompts had the answer been no.
    for (int screen = 1; screen <= 16; ++screen) {
        SCOPED_TRACE(screen);
        ASSERT_NE(nextResults(), nullptr);
        EXPECT_EQ(prompt(), nullptr);
        // The count stays at the 0 left by the prompt, because screens are no longer stored once
        // the answer was yes.
        EXPECT_EQ(store().getIntegerForKey(kCountKey, -1), 0);
    }
    for (const std::string& call : takeJavaCalls())
        EXPECT_NE(call, "rate()");
}

TEST_F(RateLayerTest, AScreenRebuiltFromTheAchievementsCounts) {
    // From 6 the first screen makes 7 and stays quiet. The rebuild makes 8 and prompts, although
    // no new game was finished in between.
    store().setIntegerForKey(kCountKey, 6);
    ASSERT_NE(nextResults(true), nullptr);
    EXPECT_EQ(prompt(), nullptr);
    ASSERT_NE(showResults(false), nullptr);  // back from the achievements, same game
    EXPECT_NE(prompt(), nullptr);
}

TEST_F(RateLayerTest, ThePromptLiesAboveTheLevelUpAndBlocksTheButtonsSilently) {
    MusicOpern::GetInstance()->loadingInstrumentWithID(101);  // the button sounds
    for (int style : {STYLE_FINE, STYLE_CLASSIC})
    for (bool levelUp : {false, true}) {
        SCOPED_TRACE(style);
        SCOPED_TRACE(levelUp);
        setStyle(style);
        store().setIntegerForKey(kCountKey, 7);
        finishClassicGame(kSong, 100, 0);
        // Set after finishClassicGame, which clears the flag.
        DataManager::getInstance()->setUpGrade(levelUp);
        ASSERT_NE(showResults(false), nullptr);
        stepSeconds(1);  // the level-up window opens after the build
        RateLayer* win = prompt();
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(win->getLocalZOrder(), BaseOver::kRateLayerZOrder);
        int levelUps = 0;
        for (eng::Node* child : results()->getChildren()) {
            if (dynamic_cast<UpGradeLayer*>(child) != nullptr) {
                ++levelUps;
                // Both windows can be open at once, and the prompt must be the one on top.
                EXPECT_LT(child->getLocalZOrder(), win->getLocalZOrder());
            }
        }
        EXPECT_EQ(levelUps, levelUp ? 1 : 0);
        eng::Node* replay =
            style == STYLE_FINE ? results()->getLayoutRoot()->getChildByTag(CommonOver::TAG_REPLAY)
                                : results()->getChildByTag(CommonOver::TAG_CLASSIC_REPLAY);
        ASSERT_NE(replay, nullptr);
        // Empties the list first, so a start sound found below can only come from the tap under
        // the prompt.
        takeEffects();
        tapOn(replay);
        stepSeconds(0.5f);
        EXPECT_EQ(countEffect(takeEffects(), kGameStartSound), 0u)
            << "the replay under the prompt took the touch";
        EXPECT_EQ(SceneManager::getInstance()->getCurSceneType(), SceneManager::SCENE_OVER);
        answerPrompt(false);
        const std::vector<std::string> effects = takeEffects();
        // Star sounds may fall into the same frames, so the check is that every effect played was
        // one of them.
        EXPECT_EQ(effects.size(), countEffect(effects, kStarSound)) << "an answer plays no sound";
        EXPECT_EQ(prompt(), nullptr);
        if (!levelUp) {  // answered, the replay takes its touch again
            tapOn(replay);
            // At least one, because the hearts are not set here: a replay that starts plays the
            // sound twice, one short of hearts plays it once.
            EXPECT_GE(countEffect(takeEffects(), kGameStartSound), 1u);
        }
    }
}

TEST_F(RateLayerTest, ThePicturesFollowTheDeviceLanguage) {
    for (bool chinese : {false, true}) {
        SCOPED_TRACE(chinese);
        useChinese(chinese);
        // Stored after the language switch, so the next build is again the eighth screen in each
        // language.
        store().setIntegerForKey(kCountKey, 7);
        ASSERT_NE(nextResults(), nullptr);
        RateLayer* win = prompt();
        ASSERT_NE(win, nullptr);
        const std::string suffix = chinese ? "CN" : "";
        // The language suffix stands before the state and number, so the pressed Chinese no button
        // is image/button_noCN_P_1.png.
        EXPECT_EQ(win->getBackground()->getTexture()->getPath(), "image/pinfenBg" + suffix + "_1.png");
        EXPECT_EQ(answer(win, true)->getNormalImage()->getTexture()->getPath(),
                  "image/button_yes" + suffix + "_1.png");
        EXPECT_EQ(answer(win, false)->getSelectedImage()->getTexture()->getPath(),
                  "image/button_no" + suffix + "_P_1.png");
        const eng::Size size = win->getBackground()->getContentSize();
        // Yes lies right of the middle and no lies left, both measured on the background: at a
        // width of 500 they would stand at 380 and 120.
        EXPECT_FLOAT_EQ(answer(win, true)->getPosition().x, size.width / 2 + 130);
        EXPECT_FLOAT_EQ(answer(win, false)->getPosition().x, size.width / 2 - 130);
        EXPECT_FLOAT_EQ(answer(win, false)->getPosition().y, 0.17f * size.height);
        answerPrompt(false);
    }
}

}  // namespace
