#include "meta/SettingLayer.h"

SettingLayer* SettingLayer::create() {
    return eng::createAutoreleased<SettingLayer>([](SettingLayer& win) { return win.init(); });
}
