#include "game/PauseLayer.h"

PauseLayer* PauseLayer::create() {
    return eng::createAutoreleased<PauseLayer>([](PauseLayer& layer) { return layer.init(); });
}

bool PauseLayer::init() {
    return eng::Layer::init();
}

void PauseLayer::cleanData() {}
void PauseLayer::onResume() {}
void PauseLayer::onRestart() {}
void PauseLayer::onBack() {}
