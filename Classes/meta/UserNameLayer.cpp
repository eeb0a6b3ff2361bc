#include "meta/UserNameLayer.h"

UserNameLayer* UserNameLayer::create() {
    return eng::createAutoreleased<UserNameLayer>([](UserNameLayer& win) { return win.init(); });
}
