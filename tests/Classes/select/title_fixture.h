#pragma once

#include <string>
#include <vector>

#include "../shell_fixture.h"
#include "data/DataManager.h"
#include "engine/core/director.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/transition.h"
#include "select/StartScene.h"

// The shell fixture with the game's shipped tables and its generated art, so
// the title is built as it ships: its layouts, demo songs and key sizes.
// Helpers set the player up and find the title in the running scene.
class TitleFixture : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        eng::FileUtils& files = eng::FileUtils::instance();
        files.setSearchPaths({files.getResourceRoot(), files.getGeneratedRoot()});
    }

    // A player past the newcomer guide who signed in today.
    static void returningPlayer(int style) {
        DataManager* data = DataManager::getInstance();
        data->setFinishNewbieGuide(true);
        data->updateCurDayData();
        data->setCurDaySignIn(true);
        data->setStyle(style);
    }
    static void setLevel(int level) {
        eng::KeyValueStore::instance().setIntegerForKey("game_lv", level);
    }

    StartScene* showTitle() {
        runScene(StartScene::scene());
        return shownTitle();
    }
    // The title layer of the running scene, null when another screen shows.
    StartScene* shownTitle() const {
        eng::Scene* running = eng::Director::getInstance()->getRunningScene();
        if (running == nullptr || running->getChildren().empty()) {
            return nullptr;
        }
        return dynamic_cast<StartScene*>(running->getChildren().front());
    }
    // The main layer of the running scene.
    eng::Node* shownLayer() const {
        eng::Scene* running = eng::Director::getInstance()->getRunningScene();
        return running == nullptr || running->getChildren().empty()
                   ? nullptr
                   : running->getChildren().front();
    }

    static eng::Vec2 centreOf(const eng::Node* node) {
        const eng::Size size = node->getContentSize();
        return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    }

    // How the scene change under way brings its scene in, read halfway through
    // it; then steps on until the change is done. "none" without a transition.
    std::string finishSceneChange() {
        stepFrame();
        auto* transition =
            dynamic_cast<eng::TransitionScene*>(eng::Director::getInstance()->getRunningScene());
        if (transition == nullptr) {
            return "none";
        }
        stepSeconds(eng::TransitionScene::kDefaultDuration / 2);
        const eng::Vec2 at = transition->getIncomingScene()->getPosition();
        stepSeconds(eng::TransitionScene::kDefaultDuration);
        if (at.x < 0) {
            return "from the left";
        }
        if (at.x > 0) {
            return "from the right";
        }
        return at.y > 0 ? "from the top" : "in place";
    }
};
