#include "game/Tiles.h"

Tiles* Tiles::create() {
    return eng::createAutoreleased<Tiles>([](Tiles& tile) { return tile.init(); });
}

void Tiles::infoTiles2(TileRow) {}
void Tiles::playEffects(eng::Vec2) {}
void Tiles::onPlayEnd(eng::ui::Armature*, int, const std::string&) {}
void Tiles::scoreUp() {}
