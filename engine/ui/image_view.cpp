#include "engine/ui/image_view.h"

#include <climits>

#include "engine/ui/scale9_sprite.h"

namespace eng::ui {

namespace {
// Below anything the game adds to the image view.
constexpr int kRendererZOrder = INT_MIN / 2;
}  // namespace

ImageView::ImageView() = default;
ImageView::~ImageView() = default;

ImageView* ImageView::create(const std::string& path) {
    return createAutoreleased<ImageView>([&](ImageView& v) {
        if (!v.init())
            return false;
        v.loadTexture(path);
        return true;
    });
}

bool ImageView::init() {
    renderer_ = Scale9Sprite::create();
    addChild(renderer_, kRendererZOrder);
    if (!Widget::init())
        return false;
    ignoreContentAdaptWithSize(true);
    return true;
}

void ImageView::loadTexture(const std::string& path) {
    // The texture cache logs a missing file.
    if (path.empty() || !renderer_->setTextureFile(path))
        return;
    file_ = path;
    updateContentSizeFromRenderer();
}

void ImageView::setScale9Enabled(bool enabled) {
    if (enabled == scale9Enabled_)
        return;
    scale9Enabled_ = enabled;
    renderer_->setScale9Enabled(enabled);
    setNineSliceSizing(enabled);
}

void ImageView::setCapInsets(const Rect& capInsets) {
    capInsets_ = capInsets;
    renderer_->setCapInsets(capInsets);
}

Node* ImageView::getVirtualRenderer() {
    return renderer_;
}

Size ImageView::getVirtualRendererSize() const {
    return renderer_ && renderer_->getTexture() ? renderer_->getOriginalSize() : Size();
}

void ImageView::onSizeChanged() {
    Widget::onSizeChanged();
    if (renderer_)
        renderer_->fillArea(getContentSize());
}

}  // namespace eng::ui
