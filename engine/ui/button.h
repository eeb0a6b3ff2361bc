#pragma once

#include <string>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/ui/widget.h"

namespace eng {

class Label;

namespace ui {

class Scale9Sprite;

// A touch-enabled widget drawn with one of three images: normal, pressed
// (while highlighted) and disabled (while not bright); a missing pressed or
// disabled image shows the normal one. An optional title label sits at the
// centre, above the images.
//
// Size: by default the button follows its normal image's size (or its
// title's, without an image). After ignoreContentAdaptWithSize(false), or
// with nine-slice on, the images are stretched (nine-sliced) to the content
// size set on it. Turning nine-slice on stops the size from following the
// image; turning it off again restores the previous choice.
//
// The image renderers are kept for the button's life: a texture change swaps
// the image on the same node, so children the game adds to a renderer stay.
// The renderers and the title live under one inner node that the press zoom
// scales; children added to the button itself do not zoom.
class Button : public Widget {
  public:
    // Prefer create().
    Button();
    // Empty paths load nothing. A missing image logs and leaves its renderer
    // empty; the button is still made.
    static Button* create(const std::string& normalImage = "", const std::string& pressedImage = "",
                          const std::string& disabledImage = "");
    ~Button() override;
    bool init() override;

    // --- Images -----------------------------------------------------------
    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled = "");
    // An empty path changes nothing; a missing file logs and keeps the old
    // image.
    void loadTextureNormal(const std::string& path);
    void loadTexturePressed(const std::string& path);
    void loadTextureDisabled(const std::string& path);
    const std::string& getNormalFile() const { return normalFile_; }
    const std::string& getPressedFile() const { return pressedFile_; }
    const std::string& getDisabledFile() const { return disabledFile_; }

    Scale9Sprite* getRendererNormal() const { return normalRenderer_; }
    Scale9Sprite* getRendererClicked() const { return pressedRenderer_; }
    Scale9Sprite* getRendererDisabled() const { return disabledRenderer_; }
    // The renderer shown in the current state.
    Scale9Sprite* getShownRenderer() const;

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled_; }
    // For all three images, in texture pixels (see Scale9Sprite).
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets_; }

    // --- Title ------------------------------------------------------------
    // A system-font label, "Arial" 14 white until told otherwise. Null only
    // when the system font is missing (logged).
    Label* getTitleRenderer() const { return title_; }
    Label* getTitleLabel() const { return title_; }
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleFontName(const std::string& fontName);
    std::string getTitleFontName() const;

    // --- Widget -----------------------------------------------------------
    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;

  protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;
    Node* getPressZoomNode() override { return zoomNode_; }

  private:
    bool loadInto(Scale9Sprite* renderer, const std::string& path, std::string& file);
    void showRenderer(Scale9Sprite* shown);

    Node* zoomNode_ = nullptr;  // children, retained as such
    Scale9Sprite* normalRenderer_ = nullptr;
    Scale9Sprite* pressedRenderer_ = nullptr;
    Scale9Sprite* disabledRenderer_ = nullptr;
    Label* title_ = nullptr;

    std::string normalFile_;
    std::string pressedFile_;
    std::string disabledFile_;
    bool scale9Enabled_ = false;
    Rect capInsets_;
};

}  // namespace ui
}  // namespace eng
