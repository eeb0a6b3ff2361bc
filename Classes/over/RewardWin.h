#pragma once

#include "engine/scene/scene.h"

// The StarChallenge reward box, opened when the cycle's reward is collected. For now an empty layer; the box itself replaces this.
class RewardWin : public eng::Layer {
  public:
    // Null (after deleting it) when init fails.
    static RewardWin* create();
};
