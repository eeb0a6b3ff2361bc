#include "game/MainGame.h"

#include "game/TileBase.h"
#include "game/Tiles.h"

void MainGame::onTouchesBegan(const std::vector<eng::Touch*>&, eng::Event*) {}
void MainGame::onTouchesMoved(const std::vector<eng::Touch*>&, eng::Event*) {}
void MainGame::onTouchesEnded(const std::vector<eng::Touch*>&, eng::Event*) {}
void MainGame::kickWrong(eng::Vec2, float) {}
void MainGame::tilesFall() {}
void MainGame::tileMiss(Tiles*) {}
void MainGame::judgeRow(TileBase*, eng::Vec2, float, bool&) {}
void MainGame::tapTile(Tiles*, eng::Vec2) {}
void MainGame::showChargeBanner() {}
void MainGame::showMissBanner() {}
void MainGame::removePendingRow(TileBase*) {}
