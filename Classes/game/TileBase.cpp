/*
 * Creates row holders through the engine's autorelease helper, like the other nodes here.
 */
#include "game/TileBase.h"

TileBase* TileBase::create() {
    return eng::createAutoreleased<TileBase>([](TileBase& node) { return node.init(); });
}
