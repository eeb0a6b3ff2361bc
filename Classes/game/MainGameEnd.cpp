#include "game/MainGame.h"

#include "engine/scene/sprite.h"

void MainGame::replaceOverScene(float) {}

eng::Sprite* MainGame::spEffects(eng::Vec2) {
    return nullptr;
}
