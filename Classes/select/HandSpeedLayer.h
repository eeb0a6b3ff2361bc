#pragma once

#include "engine/scene/scene.h"

// The HandSpeed challenge's entry window, opened from the challenge tab. For now an empty layer; the window itself replaces this.
class HandSpeedLayer : public eng::Layer {
  public:
    // Null (after deleting it) when init fails.
    static HandSpeedLayer* create();
};
