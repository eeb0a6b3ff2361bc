/*
 * Manages a panel's background image child and the clip around its drawing. The nine-slice
 * settings live in the panel, so they outlast the image and are applied to the next one. Each size
 * change stretches the image again, and visit() brackets the subtree's drawing with a clip.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <climits>

#include "engine/core/renderer.h"
#include "engine/ui/scale9_sprite.h"

namespace eng::ui {

namespace {
// Below anything the game adds to the panel.
constexpr int kBackgroundImageZOrder = INT_MIN / 2;

// Rects that do not overlap give a zero width or height, not a negative one: (0, 0, 100, 100) with
// (150, 20, 50, 50) gives (150, 20, 0, 50).
Rect intersection(const Rect& a, const Rect& b) {
    const float minX = std::max(a.getMinX(), b.getMinX());
    const float minY = std::max(a.getMinY(), b.getMinY());
    const float maxX = std::min(a.getMaxX(), b.getMaxX());
    const float maxY = std::min(a.getMaxY(), b.getMaxY());
    return Rect(minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY));
}
}  // namespace

Layout::Layout() = default;
Layout::~Layout() = default;

Layout* Layout::create() {
    return createAutoreleased<Layout>([](Layout& l) { return l.init(); });
}

bool Layout::init() {
    if (!Widget::init())
        return false;
    // Comes after Widget::init(), so that nothing set there replaces this anchor.
    setAnchorPoint(Vec2());
    return true;
}

// Sets the gradient pair only; the solid colour and the colour type stay as they are.
void Layout::setBackgroundColor(const Color3B& start, const Color3B& end) {
    gradientStart_ = start;
    gradientEnd_ = end;
}

void Layout::setBackgroundImage(const std::string& path) {
    if (path.empty()) {
        removeBackgroundImage();
        return;
    }
    // A later path reuses the existing child; only a new one needs the stored settings.
    if (!backgroundImage_) {
        Scale9Sprite* image = Scale9Sprite::create();
        image->setScale9Enabled(backgroundScale9Enabled_);
        image->setCapInsets(backgroundCapInsets_);
        addChild(image, kBackgroundImageZOrder);
        backgroundImage_ = image;
    }
    // The texture cache logs a missing file.
    if (!backgroundImage_->setTextureFile(path)) {
        // A failed load also drops the image shown before, unlike ImageWidget::loadTexture(),
        // which keeps it.
        removeBackgroundImage();
        return;
    }
    backgroundImageFile_ = path;
    updateBackgroundImageLayout();
}

void Layout::removeBackgroundImage() {
    if (backgroundImage_)
        removeChild(backgroundImage_);
    // The child list is what keeps the image alive, so the pointer must not outlast the removal.
    backgroundImage_ = nullptr;
    backgroundImageFile_.clear();
}

void Layout::setBackgroundImageScale9Enabled(bool enabled) {
    backgroundScale9Enabled_ = enabled;
    if (backgroundImage_)
        backgroundImage_->setScale9Enabled(enabled);
}

void Layout::setBackgroundImageCapInsets(const Rect& capInsets) {
    backgroundCapInsets_ = capInsets;
    if (backgroundImage_)
        backgroundImage_->setCapInsets(capInsets);
}

Size Layout::getBackgroundImageTextureSize() const {
    return backgroundImage_ ? backgroundImage_->getOriginalSize() : Size();
}

void Layout::onSizeChanged() {
    Widget::onSizeChanged();
    updateBackgroundImageLayout();
}

void Layout::updateBackgroundImageLayout() {
    if (backgroundImage_)
        backgroundImage_->fillArea(getContentSize());
}

Rect Layout::getClippingRect() const {
    // Starts from the panel's own rect whether or not its clipping is on; only ancestors are
    // tested for it. A panel at (50, 50, 100, 100) under a clipping one at (0, 0, 120, 120) gives
    // (50, 50, 70, 70).
    Rect clip = getNodeToWorldTransform().apply(Rect(Vec2(), getContentSize()));
    for (const Node* node = getParent(); node; node = node->getParent()) {
        const auto* layout = dynamic_cast<const Layout*>(node);
        if (layout && layout->isClippingEnabled()) {
            const Rect outer =
                layout->getNodeToWorldTransform().apply(Rect(Vec2(), layout->getContentSize()));
            clip = intersection(clip, outer);
        }
    }
    return clip;
}

void Layout::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!clippingEnabled_ || !isVisible()) {
        Widget::visit(renderer, parentToWorld);
        return;
    }
    // Push and pop must stay paired around the visit, or the clip would reach nodes drawn later.
    renderer.pushClip(getClippingRect());
    Widget::visit(renderer, parentToWorld);
    renderer.popClip();
}

}  // namespace eng::ui
