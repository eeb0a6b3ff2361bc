/*
 * Counts frames begun and nodes drawn, restarting the node count at each frame's start.
 */
#include "engine/backend/headless/null_renderer.h"

namespace eng {

void NullRenderer::beginFrame() {
    ++framesBegun_;
    nodesDrawnLastFrame_ = 0;
}

void NullRenderer::drawNode(const Node&, const AffineTransform&) {
    ++nodesDrawnLastFrame_;
}

}  // namespace eng
