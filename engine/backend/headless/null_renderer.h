#pragma once

#include <cstddef>

#include "engine/core/renderer.h"

namespace eng {

// Draws nothing but counts what it was handed, so tests can see that the tree
// was visited (and what was drawn in a frame).
class NullRenderer final : public Renderer {
  public:
    void beginFrame() override;
    void drawNode(const Node& node, const AffineTransform& world) override;

    std::size_t framesBegun() const { return framesBegun_; }
    // Drawable nodes handed over in the last frame.
    std::size_t nodesDrawnLastFrame() const { return nodesDrawnLastFrame_; }

  private:
    std::size_t framesBegun_ = 0;
    std::size_t nodesDrawnLastFrame_ = 0;
};

}  // namespace eng
