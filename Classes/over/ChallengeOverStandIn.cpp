/*
 * Shows the numbers of the finished challenge game as one centred block of text on top of what
 * BaseOver::init() sets up. The game type held by DekaronDataManager picks both the hand-over
 * record that is read and the screen name that is logged. init() also keeps that type in
 * showWinType_ and lays a touch area over the whole window, which passes its touch events on to
 * onBackEvt.
 */
#include "over/ChallengeOverStandIn.h"

#include <cstdio>
#include <string>

#include "data/DekaronDataManager.h"
#include "engine/base/log.h"
#include "engine/scene/label.h"
#include "engine/ui/layout.h"

namespace {

constexpr float kFontSize = 44;

// The pattern must take exactly one floating-point value: "Speed %.2f" with 7.456 gives "Speed
// 7.46". Text beyond 63 characters is cut, since snprintf keeps the last byte for the terminator.
std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// A score of 120 with 3 stars and a record gives the lines "Score 120", "Stars 3" and "New
// record". There is no line break at the end, so callers that add a line start it with their own.
std::string scoreLines(int score, int stars, bool newRecord) {
    return "Score " + std::to_string(score) + "\nStars " + std::to_string(stars) +
           (newRecord ? "\nNew record" : "");
}

// What the last challenge game of the current type handed over.
std::string resultText() {
    const DekaronDataManager* challenges = DekaronDataManager::getInstance();
    switch (challenges->getGameType()) {
        case GameType::HandSpeed: {
            const HandOverData& over = challenges->getHandOverData();
            return format("Speed %.2f", over.speed) + format("\nBest %.2f", over.bestSpeed) +
                   (over.isNewBest ? "\nNew record" : "");
        }
        case GameType::ZeroError: {
            const ZeroOverData& over = challenges->getZeroOverData();
            // The doubled percent sign prints one: 12.5 adds the line "Cycle 12.50 %".
            return scoreLines(over.score, over.stars, over.isNewBest) +
                   format("\nCycle %.2f %%", over.percent);
        }
        case GameType::StarChallenge: {
            const StarOverData& over = challenges->getStarOverData();
            return scoreLines(over.score, over.stars, over.isNewBest) + "\nStars in the cycle " +
                   std::to_string(over.totalStars);
        }
        // A classic game has no challenge record, so the text stays empty. Naming this case
        // instead of using a default lets compilers warn when a GameType is added without its own
        // case.
        case GameType::Classic:
            break;
    }
    return {};
}

// The result screen this one stands for.
const char* screenName(GameType type) {
    switch (type) {
        case GameType::HandSpeed:
            return "HandSpeedOver";
        case GameType::ZeroError:
            return "ZeroErrorOver";
        case GameType::StarChallenge:
            return "StarChallengeOver";
        case GameType::Classic:
            break;
    }
    return "CommonOver";
}

}  // namespace

ChallengeOverStandIn* ChallengeOverStandIn::create() {
    return eng::createAutoreleased<ChallengeOverStandIn>(
        [](ChallengeOverStandIn& layer) { return layer.init(); });
}

bool ChallengeOverStandIn::init() {
    if (!BaseOver::init())
        return false;
    const GameType type = DekaronDataManager::getInstance()->getGameType();
    eng::log("BaseOver: %s", screenName(type));
    showWinType_ = static_cast<int>(type);
    eng::Label* label = eng::Label::createWithSystemFont(resultText(), "Arial", kFontSize,
                                                         eng::Size(), eng::TextHAlignment::Center);
    // Without a label the screen still works: the tap area below is added either way, so the
    // player can leave.
    if (label) {
        label->setName(kResultLabelName);
        label->setPosition(winSize_.width / 2, winSize_.height / 2);
        addChild(label);
    }
    eng::ui::Layout* tapArea = eng::ui::Layout::create();
    tapArea->setContentSize(winSize_);
    tapArea->setTouchEnabled(true);
    // Inside the listener, type is the touch event and hides the GameType of the same name above.
    // No event is filtered here; onBackEvt gets them as they come.
    tapArea->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
        onBackEvt(sender, type);
    });
    addChild(tapArea);
    return true;
}
