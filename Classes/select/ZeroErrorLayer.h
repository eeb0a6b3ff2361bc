#pragma once

#include "engine/scene/scene.h"

// The ZeroError challenge's entry screen, opened from the challenge tab. For now an empty layer; the screen itself replaces this.
class ZeroErrorLayer : public eng::Layer {
  public:
    // Null (after deleting it) when init fails.
    static ZeroErrorLayer* create();
};
