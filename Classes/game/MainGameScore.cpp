#include "game/MainGame.h"

void MainGame::scoreManager(int) {}
void MainGame::comboManager(bool) {}
void MainGame::modeShowManager(int) {}
