#include "select/ZeroErrorLayer.h"

ZeroErrorLayer* ZeroErrorLayer::create() {
    return eng::createAutoreleased<ZeroErrorLayer>([](ZeroErrorLayer& layer) { return layer.init(); });
}
