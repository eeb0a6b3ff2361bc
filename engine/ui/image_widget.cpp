/*
 * Feeds image, nine-slice and inset settings to one renderer child. init() makes that child and
 * has to run first, since the setters go straight to it.
 */
#include "engine/ui/image_widget.h"

#include <climits>

#include "engine/ui/scale9_sprite.h"

namespace eng::ui {

namespace {
// Below anything the game adds to the widget.
constexpr int kRendererZOrder = INT_MIN / 2;
}  // namespace

ImageWidget::ImageWidget() = default;
ImageWidget::~ImageWidget() = default;

bool ImageWidget::init() {
    renderer_ = Scale9Sprite::create();
    // Added before Widget::init(), so getVirtualRenderer() already has a renderer to return there.
    addChild(renderer_, kRendererZOrder);
    if (!Widget::init())
        return false;
    ignoreContentAdaptWithSize(true);
    return true;
}

void ImageWidget::loadTexture(const std::string& path) {
    // The texture cache logs a missing file.
    if (path.empty() || !renderer_->setTextureFile(path))
        return;
    // Recorded only once the load has succeeded. onTextureLoaded() then runs ahead of the content
    // size update.
    file_ = path;
    onTextureLoaded();
    updateContentSizeFromRenderer();
}

void ImageWidget::setScale9Enabled(bool enabled) {
    if (enabled == scale9Enabled_)
        return;
    // Stored first, so an onScale9Changed() override reads the new state.
    scale9Enabled_ = enabled;
    renderer_->setScale9Enabled(enabled);
    setNineSliceSizing(enabled);
    onScale9Changed();
}

void ImageWidget::setCapInsets(const Rect& capInsets) {
    capInsets_ = capInsets;
    renderer_->setCapInsets(capInsets);
}

Node* ImageWidget::getVirtualRenderer() {
    return renderer_;
}

}  // namespace eng::ui
