#include "meta/DailyCheckLayer.h"

DailyCheckLayer* DailyCheckLayer::create() {
    return eng::createAutoreleased<DailyCheckLayer>([](DailyCheckLayer& win) { return win.init(); });
}
