#pragma once

#include "engine/scene/scene.h"

// An empty layer: its body builds nothing.
class LabelTo : public eng::Layer {
  public:
    static LabelTo* create();
    bool init() override;

  private:
    void Wbody();
};
