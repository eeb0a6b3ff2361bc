#pragma once

#include "engine/base/geometry.h"
#include "engine/scene/scene.h"

// The pause window on the play screen (tag 222, z-order 10000): a backdrop
// that takes every touch and the pause layout with its resume (701), restart
// (702) and back (703) buttons.
class PauseLayer : public eng::Layer {
  public:
    static constexpr int TAG_PAUSE = 222;

    static PauseLayer* create();
    bool init() override;

    // Drops "CloseSelected.png" from the texture cache; every button calls it.
    void cleanData();

  private:
    void onResume();
    void onRestart();
    void onBack();

    eng::Size winSize_;
};
