#pragma once

#include "engine/scene/scene.h"

// The StarChallenge challenge's entry screen, opened from the challenge tab. For now an empty layer; the screen itself replaces this.
class StarChallengeLayer : public eng::Layer {
  public:
    // Null (after deleting it) when init fails.
    static StarChallengeLayer* create();
};
