#include "meta/UpGradeLayer.h"

UpGradeLayer* UpGradeLayer::create() {
    return eng::createAutoreleased<UpGradeLayer>([](UpGradeLayer& win) { return win.init(); });
}
