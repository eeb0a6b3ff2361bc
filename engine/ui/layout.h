#pragma once

#include <string>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/ui/widget.h"

namespace eng {

class Renderer;

namespace ui {

class Scale9Sprite;

// A panel: a widget of a set size that can fill itself with a solid or
// gradient colour and a background image, and cut its children to its own
// rect. Children are placed by their own positions (no automatic layout).
// Not touch-enabled by default; once it is, it swallows touches that begin
// inside it unless told not to. Its bottom-left corner sits at its position
// (anchor (0, 0)).
//
// For the renderer: a panel with a colour type other than None is drawable;
// it fills its content rect with getBackgroundColor() (solid) or from
// getBackgroundStartColor() to getBackgroundEndColor() along
// getBackgroundColorVector() (gradient), at getBackgroundColorOpacity()
// multiplied by the displayed opacity. The background image is a child node
// drawn below every other child. With clipping on, everything the panel's
// children draw is cut to getClippingRect() (pushClip / popClip around them).
class Layout : public Widget {
  public:
    enum class BackgroundColorType { None, Solid, Gradient };

    // Prefer create().
    Layout();
    static Layout* create();
    ~Layout() override;
    bool init() override;

    // --- Background colour ------------------------------------------------
    // None by default; White solid colour and opacity 255.
    void setBackgroundColorType(BackgroundColorType type) { colorType_ = type; }
    BackgroundColorType getBackgroundColorType() const { return colorType_; }
    void setBackgroundColor(const Color3B& color) { solidColor_ = color; }
    void setBackgroundColor(const Color3B& start, const Color3B& end);
    const Color3B& getBackgroundColor() const { return solidColor_; }
    const Color3B& getBackgroundStartColor() const { return gradientStart_; }
    const Color3B& getBackgroundEndColor() const { return gradientEnd_; }
    void setBackgroundColorOpacity(uint8_t opacity) { colorOpacity_ = opacity; }
    uint8_t getBackgroundColorOpacity() const { return colorOpacity_; }
    // Direction of the gradient, from start to end; (0, -1) (top to bottom)
    // by default.
    void setBackgroundColorVector(const Vec2& vector) { colorVector_ = vector; }
    const Vec2& getBackgroundColorVector() const { return colorVector_; }

    // --- Background image -------------------------------------------------
    // Stretched to the panel's size (nine-sliced when enabled). A path that
    // cannot be loaded logs and leaves the panel without an image; an empty
    // path removes it.
    void setBackgroundImage(const std::string& path);
    const std::string& getBackgroundImageFile() const { return backgroundImageFile_; }
    void removeBackgroundImage();
    void setBackgroundImageScale9Enabled(bool enabled);
    bool isBackgroundImageScale9Enabled() const { return backgroundScale9Enabled_; }
    // In texture pixels, as for Scale9Sprite.
    void setBackgroundImageCapInsets(const Rect& capInsets);
    const Rect& getBackgroundImageCapInsets() const { return backgroundCapInsets_; }
    // The image's renderer; null without an image.
    Scale9Sprite* getBackgroundImageRenderer() const { return backgroundImage_; }
    // The image's own size in points; zero without an image.
    Size getBackgroundImageTextureSize() const;

    // --- Clipping ---------------------------------------------------------
    // Off by default.
    void setClippingEnabled(bool enabled) { clippingEnabled_ = enabled; }
    bool isClippingEnabled() const { return clippingEnabled_; }
    // The panel's content rect in world (window) space, intersected with
    // every clipping ancestor's.
    Rect getClippingRect() const;

    bool isDrawable() const override { return colorType_ != BackgroundColorType::None; }
    DrawKind drawKind() const override { return DrawKind::Layout; }
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

  protected:
    void onSizeChanged() override;
    bool isClippingChildren() const override { return clippingEnabled_; }
    Rect getClippingRectInWorld() const override { return getClippingRect(); }

  private:
    void updateBackgroundImageLayout();

    BackgroundColorType colorType_ = BackgroundColorType::None;
    Color3B solidColor_ = Color3B(255, 255, 255);
    Color3B gradientStart_ = Color3B(255, 255, 255);
    Color3B gradientEnd_ = Color3B(255, 255, 255);
    uint8_t colorOpacity_ = 255;
    Vec2 colorVector_ = Vec2(0, -1);

    std::string backgroundImageFile_;
    Scale9Sprite* backgroundImage_ = nullptr;  // a child, retained as such
    bool backgroundScale9Enabled_ = false;
    Rect backgroundCapInsets_;

    bool clippingEnabled_ = false;
};

}  // namespace ui
}  // namespace eng
