/*
 * Shows progress by sizing one nine-slice renderer to the filled fraction of the widget. Changes
 * of percent, direction, size and texture all meet in updateBar, which works the bar out afresh
 * from the stored fields, so their order does not matter. The whole image's size is stored apart
 * because the renderer holds just the shown part.
 */
#include "engine/ui/loading_bar.h"

#include <algorithm>

#include "engine/scene/texture.h"
#include "engine/ui/scale9_sprite.h"

namespace eng::ui {

LoadingBar::LoadingBar() = default;
LoadingBar::~LoadingBar() = default;

LoadingBar* LoadingBar::create(const std::string& texture, float percent) {
    return create(texture, Direction::Left, percent);
}

LoadingBar* LoadingBar::create(const std::string& texture, Direction direction, float percent) {
    return createAutoreleased<LoadingBar>([&](LoadingBar& bar) {
        if (!bar.init())
            return false;
        bar.setDirection(direction);
        bar.loadTexture(texture);
        bar.setPercent(percent);
        return true;
    });
}

void LoadingBar::onTextureLoaded() {
    imageSize_ = renderer()->getTexture()->getContentSize();
    updateBar();
}

void LoadingBar::setPercent(float percent) {
    percent_ = std::clamp(percent, 0.0f, 100.0f);
    updateBar();
}

void LoadingBar::setDirection(Direction direction) {
    direction_ = direction;
    updateBar();
}

void LoadingBar::onSizeChanged() {
    ImageWidget::onSizeChanged();
    updateBar();
}

void LoadingBar::updateBar() {
    Scale9Sprite* bar = renderer();
    // Without a texture there is nothing to cut. The fields are already stored, so onTextureLoaded
    // brings the bar up to date later.
    if (!bar || !bar->getTexture())
        return;
    const float fraction = percent_ / 100;
    const Size& size = getContentSize();
    const bool fromLeft = direction_ == Direction::Left;
    // Nine-slice squeezes the whole image; otherwise the texture is cut.
    const float shownWidth = isScale9Enabled() ? imageSize_.width : imageSize_.width * fraction;
    // Filling from the right keeps the image's right end: 200 wide at 25% shows 50, cut from x =
    // 150.
    const float left = fromLeft ? 0 : imageSize_.width - shownWidth;
    bar->setTextureRect(Rect(left, 0, shownWidth, imageSize_.height));
    bar->setAnchorPoint(Vec2(fromLeft ? 0.0f : 1.0f, 0.5f));
    bar->setPreferredSize(Size(size.width * fraction, size.height));
    bar->setPosition(fromLeft ? 0 : size.width, size.height / 2);
}

}  // namespace eng::ui
