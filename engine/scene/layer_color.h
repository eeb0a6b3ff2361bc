#pragma once

#include "engine/base/color.h"
#include "engine/scene/scene.h"

namespace eng {

// A solid rectangle of colour, full-window unless given a size. Its colour
// and opacity are the node's; its bottom-left corner sits at its position.
class LayerColor : public Layer {
  public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);

    Color4B getColor4B() const { return Color4B(getColor(), getOpacity()); }
    bool isDrawable() const override { return true; }
    DrawKind drawKind() const override { return DrawKind::LayerColor; }
};

}  // namespace eng
