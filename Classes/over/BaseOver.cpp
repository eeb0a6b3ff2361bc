#include "over/BaseOver.h"

#include <cstdio>
#include <string>

#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/MusicManager.h"
#include "data/DekaronDataManager.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/scene/label.h"
#include "engine/scene/transition.h"
#include "engine/ui/layout.h"

namespace {

constexpr float kFontSize = 44;

// The result screen of a game type; null outside 100..103.
const char* resultScreenName(GameType type) {
    switch (type) {
        case GameType::Classic:
            return "CommonOver";
        case GameType::HandSpeed:
            return "HandSpeedOver";
        case GameType::ZeroError:
            return "ZeroErrorOver";
        case GameType::StarChallenge:
            return "StarChallengeOver";
    }
    return nullptr;
}

std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string scoreLines(int score, int stars, bool newRecord) {
    return "Score " + std::to_string(score) + "\nStars " + std::to_string(stars) +
           (newRecord ? "\nNew record" : "");
}

// What the last game of the current type handed over.
std::string resultText() {
    const DekaronDataManager* challenges = DekaronDataManager::getInstance();
    switch (challenges->getGameType()) {
        case GameType::Classic: {
            const GameOverResult& over = *DataManager::getInstance()->getGameOverData();
            return scoreLines(over.score, over.stars, over.isNewBest) + "\nGold +" +
                   std::to_string(over.goldReward) + "\nExperience +" +
                   std::to_string(over.expReward);
        }
        case GameType::HandSpeed: {
            const HandOverData& over = challenges->getHandOverData();
            return format("Speed %.2f", over.speed) + format("\nBest %.2f", over.bestSpeed) +
                   (over.isNewBest ? "\nNew record" : "");
        }
        case GameType::ZeroError: {
            const ZeroOverData& over = challenges->getZeroOverData();
            return scoreLines(over.score, over.stars, over.isNewBest) +
                   format("\nCycle %.2f %%", over.percent);
        }
        case GameType::StarChallenge: {
            const StarOverData& over = challenges->getStarOverData();
            return scoreLines(over.score, over.stars, over.isNewBest) + "\nStars in the cycle " +
                   std::to_string(over.totalStars);
        }
    }
    return {};
}

}  // namespace

BaseOver* BaseOver::create() {
    GameType type = DekaronDataManager::getInstance()->getGameType();
    const char* name = resultScreenName(type);
    if (name == nullptr) {
        eng::log("BaseOver: no result screen for game type %d", static_cast<int>(type));
        return nullptr;
    }
    eng::log("BaseOver: %s", name);
    return eng::createAutoreleased<BaseOver>([](BaseOver& layer) { return layer.init(); });
}

bool BaseOver::init() {
    if (!eng::Layer::init())
        return false;
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    eng::Label* label = eng::Label::createWithSystemFont(resultText(), "Arial", kFontSize,
                                                         eng::Size(), eng::TextHAlignment::Center);
    if (label) {
        label->setName(kResultLabelName);
        label->setPosition(window.width / 2, window.height / 2);
        addChild(label);
    }
    eng::ui::Layout* tapArea = eng::ui::Layout::create();
    tapArea->setContentSize(window);
    tapArea->setTouchEnabled(true);
    tapArea->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::Ended) {
            MusicManager::getInstance()->playButton();
            back();
        }
    });
    addChild(tapArea);
    return true;
}

void BaseOver::back() {
    eng::Scene* list = SceneManager::getInstance()->getScene(SceneManager::SCENE_SELECT, true);
    if (list != nullptr) {
        eng::Director::getInstance()->replaceScene(eng::TransitionScene::create(
            eng::TransitionScene::Kind::SlideInFromLeft, eng::TransitionScene::kDefaultDuration,
            list));
    }
}
