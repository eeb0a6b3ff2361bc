#include "select/StarChallengeLayer.h"

StarChallengeLayer* StarChallengeLayer::create() {
    return eng::createAutoreleased<StarChallengeLayer>([](StarChallengeLayer& layer) { return layer.init(); });
}
