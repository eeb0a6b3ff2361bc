/*
 * Builds a coloured rectangle by splitting one RGBA value into the node's colour and opacity and
 * setting its content size. Without a given size, the window's is read once at creation and not
 * followed afterwards.
 */
#include "engine/scene/layer_color.h"

#include "engine/core/director.h"

namespace eng {

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createAutoreleased<LayerColor>(
        [&](LayerColor& l) { return l.initWithColor(color, width, height); });
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init())
        return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

}  // namespace eng
