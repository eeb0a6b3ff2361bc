#pragma once

#include "engine/base/geometry.h"

namespace eng {

class Node;

// What the director draws through. The tree visit is the engine's; a renderer
// only sees the drawable nodes, in drawing order, with their world transform
// (node space to window space, origin bottom-left, in design points).
// The headless backend's renderer draws nothing; the SDL one draws.
class Renderer {
  public:
    virtual ~Renderer() = default;

    virtual void beginFrame() {}
    virtual void endFrame() {}
    // Called once per visible drawable node per frame; the node tells its kind,
    // colour and displayed opacity.
    virtual void drawNode(const Node& node, const AffineTransform& world) = 0;
    // Clipping: everything drawn until the matching pop is cut to `windowRect`.
    virtual void pushClip(const Rect& windowRect) { (void)windowRect; }
    virtual void popClip() {}
};

}  // namespace eng
