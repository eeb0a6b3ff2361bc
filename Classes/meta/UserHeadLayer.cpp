#include "meta/UserHeadLayer.h"

UserHeadLayer* UserHeadLayer::create() {
    return eng::createAutoreleased<UserHeadLayer>([](UserHeadLayer& win) { return win.init(); });
}
