#include "select/DekronLayer.h"

DekronLayer* DekronLayer::create() {
    return eng::createAutoreleased<DekronLayer>([](DekronLayer& layer) { return layer.init(); });
}
