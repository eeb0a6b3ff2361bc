#include "select/HandSpeedLayer.h"

HandSpeedLayer* HandSpeedLayer::create() {
    return eng::createAutoreleased<HandSpeedLayer>([](HandSpeedLayer& layer) { return layer.init(); });
}
