#pragma once

#include "engine/base/geometry.h"
#include "engine/scene/scene.h"

// The first scene: the logo for 0.2 s, then the chosen instrument's note
// sounds are loaded and the title scene replaces it without a transition.
class LogoLayer : public eng::Layer {
  public:
    static constexpr float kShowSeconds = 0.2f;

    // A new scene holding create().
    static eng::Scene* scene();
    // Null (after deleting it) when init fails.
    static LogoLayer* create();

    // The logo at the window's centre (a missing picture logs and shows
    // nothing) and the one-shot hand-over after kShowSeconds.
    bool init() override;
    // Leaves the logo for the title scene.
    void goToStartLayer(float dt);

  private:
    eng::Size winSize_;
};
