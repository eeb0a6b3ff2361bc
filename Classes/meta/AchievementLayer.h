#pragma once

#include "engine/scene/scene.h"

// The achievements screen's main layer. For now the least scene switching
// needs: it can be built; the screen itself replaces this.
class AchievementLayer : public eng::Layer {
  public:
    // Null (after deleting it) when init fails.
    static AchievementLayer* create();

    bool init() override;
};
