#include "game/MainGameUi.h"

MainGameUi* MainGameUi::create() {
    return eng::createAutoreleased<MainGameUi>([](MainGameUi& layer) { return layer.init(); });
}

bool MainGameUi::init() {
    return eng::Layer::init();
}

MainGameUi::~MainGameUi() = default;

void MainGameUi::rushScore(int) {}
void MainGameUi::setProgress() {}
void MainGameUi::setSpeedLab(float) {}
void MainGameUi::buttonDisable(bool) {}
void MainGameUi::comboManager(int) {}
void MainGameUi::playEffect(const std::string&) {}
void MainGameUi::onPerfectEnd() {}
void MainGameUi::onEnd() {}
