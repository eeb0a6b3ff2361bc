#include "meta/PlayerLayer.h"

PlayerLayer* PlayerLayer::create() {
    return eng::createAutoreleased<PlayerLayer>([](PlayerLayer& win) { return win.init(); });
}
