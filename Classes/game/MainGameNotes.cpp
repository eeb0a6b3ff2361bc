#include "game/MainGame.h"

#include "data/MusicTypes.h"
#include "game/StandardTiles.h"

void MainGame::playMusic(StandardTiles*) {}
void MainGame::playBigTileMusci(const structStandardTile&) {}
void MainGame::scheduleNote(const char*, int) {}
void MainGame::startNote(const std::string&) {}
