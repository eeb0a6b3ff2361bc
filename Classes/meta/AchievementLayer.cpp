#include "meta/AchievementLayer.h"

AchievementLayer* AchievementLayer::create() {
    return eng::createAutoreleased<AchievementLayer>(
        [](AchievementLayer& layer) { return layer.init(); });
}

bool AchievementLayer::init() {
    return eng::Layer::init();
}
