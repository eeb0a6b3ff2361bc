/*
 * Finds the play screen by checking the direct children of the running scene for a MainGame and
 * returning the first one. A MainGame nested deeper is not found.
 */
#include "host/play_driver/running_play_screen.h"

#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "game/MainGame.h"

namespace play_driver {

MainGame* runningPlayScreen() {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    if (!running)
        return nullptr;
    for (eng::Node* child : running->getChildren())
        if (auto* game = dynamic_cast<MainGame*>(child))
            return game;
    return nullptr;
}

}  // namespace play_driver
