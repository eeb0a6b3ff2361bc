#include "game/MainGame.h"

void MainGame::pauseGame() {}
void MainGame::resumeGame() {}
void MainGame::reciprocal(int) {}
