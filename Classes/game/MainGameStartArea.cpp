#include "game/MainGame.h"

void MainGame::drawDown() {}
void MainGame::createCommonItemList() {}
void MainGame::createHandItemList() {}
void MainGame::createStarItemList() {}
void MainGame::onItemChoiceEvt(eng::Ref*, eng::ui::Widget::TouchEventType, int) {}
void MainGame::updateItem(int) {}
