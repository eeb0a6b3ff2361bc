#include "game/MainGame.h"

#include "game/TileBase.h"
#include "game/Tiles.h"

void MainGame::chordTiles(float) {}
void MainGame::pressLongTile(TileBase*, Tiles*, eng::Vec2) {}
void MainGame::tapBigTile(TileBase*, Tiles*) {}
