#pragma once

#include "engine/scene/scene.h"

// The result screens' base. For now the least scene switching needs: create()
// builds a result layer for the current game type and logs which screen it
// stands for; the four result screens replace this.
class BaseOver : public eng::Layer {
  public:
    // Null for a game type outside 100..103 (or a failed init).
    static BaseOver* create();

    bool init() override;
};
