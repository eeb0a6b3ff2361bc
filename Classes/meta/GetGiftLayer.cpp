#include "meta/GetGiftLayer.h"

GetGiftLayer* GetGiftLayer::create() {
    return eng::createAutoreleased<GetGiftLayer>([](GetGiftLayer& win) { return win.init(); });
}
