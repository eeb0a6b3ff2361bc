#include "game/MainGame.h"

void MainGame::addTiles() {}
void MainGame::speedUp() {}
