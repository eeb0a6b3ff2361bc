#pragma once

#include "engine/scene/node.h"

namespace eng {

// The root of a displayed tree. Its content size is the director's window
// size and its position is its bottom-left corner.
class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;
    // Transitions answer true; the director then lets them run both scenes.
    virtual bool isTransition() const { return false; }
};

// A full-window node for grouping a screen's content (no anchor offset).
class Layer : public Node {
  public:
    static Layer* create();
    bool init() override;
};

}  // namespace eng
