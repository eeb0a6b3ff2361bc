/*
 * Shows a single image as a widget, loading it after init and refitting the renderer whenever the
 * content size changes.
 */
#include "engine/ui/image_view.h"

#include "engine/ui/scale9_sprite.h"

namespace eng::ui {

ImageView::ImageView() = default;
ImageView::~ImageView() = default;

ImageView* ImageView::create(const std::string& path) {
    return createAutoreleased<ImageView>([&](ImageView& view) {
        if (!view.init())
            return false;
        view.loadTexture(path);
        return true;
    });
}

Size ImageView::getVirtualRendererSize() const {
    // Without a renderer or a texture there is nothing to measure, so a default Size is returned.
    return renderer() && renderer()->getTexture() ? renderer()->getOriginalSize() : Size();
}

void ImageView::onSizeChanged() {
    ImageWidget::onSizeChanged();
    if (renderer())
        renderer()->fillArea(getContentSize());
}

}  // namespace eng::ui
