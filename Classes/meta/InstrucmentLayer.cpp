#include "meta/InstrucmentLayer.h"

InstrucmentLayer* InstrucmentLayer::create() {
    return eng::createAutoreleased<InstrucmentLayer>([](InstrucmentLayer& win) { return win.init(); });
}
