#include "game/StandardTiles.h"

#include "engine/scene/texture.h"

StandardTiles* StandardTiles::create(const std::string& file) {
    return eng::createAutoreleased<StandardTiles>(
        [&](StandardTiles& sprite) { return sprite.initWithFile(file); });
}

void StandardTiles::infoTileAlone(const structStandardTile&, int) {}
