#pragma once

#include "engine/scene/scene.h"

// The title screen's main layer. For now the least the start-up needs: it can
// be built, logs when it is shown and plays the title's demo songs; the title
// screen itself replaces this.
class StartScene : public eng::Layer {
  public:
    // Null (after deleting it) when init fails.
    static StartScene* create();
    // A new scene holding create(); the logo hands over to it.
    static eng::Scene* scene();

    bool init() override;
    void onEnter() override;
};
