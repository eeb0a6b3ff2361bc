#include "meta/AchievementLayer.h"

#include "SceneManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "engine/core/director.h"
#include "engine/scene/label.h"
#include "engine/scene/transition.h"
#include "engine/ui/button.h"

namespace {

constexpr int kTitleTextId = 111;  // "Achievements"
constexpr float kTitleFontSize = 48;
constexpr float kTopMargin = 70;  // from the window's top to the bar's middle

}  // namespace

AchievementLayer* AchievementLayer::create() {
    return eng::createAutoreleased<AchievementLayer>(
        [](AchievementLayer& layer) { return layer.init(); });
}

bool AchievementLayer::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    eng::ui::Button* back = eng::ui::Button::create(kBackImage);
    back->setTag(TAG_BACK_BUTTON);
    back->setPosition(eng::Vec2(80, window.height - kTopMargin));
    back->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
        onBackEvt(sender, type);
    });
    addChild(back);

    eng::Label* title = eng::Label::createWithSystemFont(
        JsonManager::getInstance()->getTextString(kTitleTextId), "Arial", kTitleFontSize);
    if (title != nullptr) {
        title->setPosition(window.width / 2, window.height - kTopMargin);
        addChild(title);
    }
    return true;
}

void AchievementLayer::onBackEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    MusicManager::getInstance()->playButton();
    SceneManager* scenes = SceneManager::getInstance();
    eng::Scene* scene = nullptr;
    switch (scenes->getPreSceneType()) {
        case SceneManager::SCENE_SELECT:
            scene = scenes->getScene(SceneManager::SCENE_SELECT, true);
            break;
        case SceneManager::SCENE_OVER:
            scene = scenes->getScene(SceneManager::SCENE_OVER, false);
            break;
        default:
            return;
    }
    if (scene != nullptr) {
        eng::Director::getInstance()->replaceScene(eng::TransitionScene::create(
            eng::TransitionScene::Kind::SlideInFromLeft, eng::TransitionScene::kDefaultDuration,
            scene));
    }
}
