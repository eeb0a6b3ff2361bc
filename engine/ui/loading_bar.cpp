#include "engine/ui/loading_bar.h"

#include <algorithm>
#include <climits>

#include "engine/scene/texture.h"
#include "engine/ui/scale9_sprite.h"

namespace eng::ui {

namespace {
// Below anything the game adds to the bar.
constexpr int kRendererZOrder = INT_MIN / 2;
}  // namespace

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

bool LoadingBar::init() {
    renderer_ = Scale9Sprite::create();
    addChild(renderer_, kRendererZOrder);
    if (!Widget::init())
        return false;
    ignoreContentAdaptWithSize(true);
    return true;
}

void LoadingBar::loadTexture(const std::string& path) {
    // The texture cache logs a missing file.
    if (path.empty() || !renderer_->setTextureFile(path))
        return;
    file_ = path;
    imageSize_ = renderer_->getTexture()->getContentSize();
    updateContentSizeFromRenderer();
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

void LoadingBar::setScale9Enabled(bool enabled) {
    if (enabled == scale9Enabled_)
        return;
    scale9Enabled_ = enabled;
    renderer_->setScale9Enabled(enabled);
    setNineSliceSizing(enabled);
    updateBar();
}

void LoadingBar::setCapInsets(const Rect& capInsets) {
    capInsets_ = capInsets;
    renderer_->setCapInsets(capInsets);
}

Node* LoadingBar::getVirtualRenderer() {
    return renderer_;
}

void LoadingBar::onSizeChanged() {
    Widget::onSizeChanged();
    updateBar();
}

void LoadingBar::updateBar() {
    if (!renderer_ || !renderer_->getTexture())
        return;
    const float fraction = percent_ / 100;
    const Size& size = getContentSize();
    const bool fromLeft = direction_ == Direction::Left;
    // Nine-slice squeezes the whole image; otherwise the texture is cut.
    const float shownWidth = scale9Enabled_ ? imageSize_.width : imageSize_.width * fraction;
    const float left = fromLeft ? 0 : imageSize_.width - shownWidth;
    renderer_->setTextureRect(Rect(left, 0, shownWidth, imageSize_.height));
    renderer_->setAnchorPoint(Vec2(fromLeft ? 0.0f : 1.0f, 0.5f));
    renderer_->setPreferredSize(Size(size.width * fraction, size.height));
    renderer_->setPosition(fromLeft ? 0 : size.width, size.height / 2);
}

}  // namespace eng::ui
