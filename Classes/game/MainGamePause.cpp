/*
 * Pauses play and brings it back through a 3-2-1 countdown. pauseGame sets the paused flag and
 * opens the pause window; resumeGame starts reciprocal, which shows one digit and, from an action
 * on that digit, calls itself for the next. Play stays paused until the count drops below 1. The
 * countdown member carries the current number between steps.
 */
#include <string>

#include "data/MusicManager.h"
#include "engine/action/composite_actions.h"
#include "engine/action/instant_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/base/log.h"
#include "engine/scene/label.h"
#include "game/MainGame.h"
#include "game/MainGameUi.h"
#include "game/PauseLayer.h"

namespace {

constexpr int kCountdownFrom = 3;
constexpr int kPauseWindowZOrder = 10000;
constexpr int kDigitZOrder = 99;
constexpr int kTagCountdownDigit = 2223;
constexpr float kDigitSeconds = 0.5f;
constexpr float kDigitScale = 2.0f;
const char* const kDigitFont = "fonts/QL_shuzi.fnt";

// The digit in the countdown font; a system-font digit when the font cannot
// be read, so the countdown always runs to its end.
eng::Label* createDigit(int n) {
    const std::string text = std::to_string(n);
    if (eng::Label* digit = eng::Label::createWithBMFont(kDigitFont, text))
        return digit;
    return eng::Label::createWithSystemFont(text, "Arial", 60);
}

}  // namespace

void MainGame::pauseGame() {
    if (ended || getChildByTag(TAG_PAUSE_WINDOW) != nullptr)
        return;
    // Created before any state changes, so if it fails the game, or a countdown under way, carries
    // on untouched.
    PauseLayer* window = PauseLayer::create();
    if (window == nullptr)
        return;
    // A countdown under way is abandoned: its digit goes with its pending step.
    removeChildByTag(kTagCountdownDigit);
    paused = true;
    // Starts over at 3 even when the pause interrupts a countdown that had already reached 1.
    countdown = kCountdownFrom;
    addChild(window, kPauseWindowZOrder, TAG_PAUSE_WINDOW);
}

void MainGame::resumeGame() {
    reciprocal(countdown);
}

void MainGame::reciprocal(int n) {
    if (n < 1) {
        paused = false;
        gameUi->buttonDisable(true);
        return;
    }
    eng::Label* digit = createDigit(n);
    if (digit == nullptr) {
        eng::log("MainGame: no font for the countdown digit; play resumes at once");
        reciprocal(0);
        return;
    }
    digit->setPosition(eng::Vec2(winSize.width / 2, winSize.height / 2));
    digit->setScale(kDigitScale);
    addChild(digit, kDigitZOrder, kTagCountdownDigit);
    // The wait belongs to the digit, not to this node, so removing the digit also cancels the next
    // step. Three digits at 0.5 s each make 1.5 s before play resumes.
    digit->runAction(eng::Sequence::create(
        {eng::DelayTime::create(kDigitSeconds), eng::CallFunc::create([this, digit] {
             digit->removeFromParentAndCleanup(true);
             --countdown;
             reciprocal(countdown);
             MusicManager::getInstance()->playCountdown();
         })}));
}
