#pragma once

#include <functional>
#include <string>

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

    // Called with whether the image was saved and the full path it was saved
    // to (or would have been).
    using ImageCallback = std::function<void(bool saved, const std::string& fullPath)>;
    // Draws the director's running scene into a `width` x `height` image and
    // saves it as `file` (a relative name in the writable path); `done` (may
    // be empty) hears the outcome before this returns. A renderer that draws
    // nothing cannot: it reports false. Not to be called while a frame draws.
    virtual bool renderToImage(const std::string& file, int width, int height,
                               const ImageCallback& done = nullptr);
};

}  // namespace eng
