#pragma once

#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/scene/sprite.h"

namespace eng {

class Texture;

namespace ui {

// A sprite that stretches its image to its content size. With nine-slice on,
// the image is cut by the cap insets into nine pieces: the corners keep their
// size, the edges stretch along one axis, the centre along both, so borders
// stay crisp at any size. With it off, the whole image is stretched.
//
// The content size is the drawn size ("preferred size"); a texture change
// keeps it, except the first texture, which gives the sprite its own size.
// Children stay through texture changes.
//
// For the renderer: getSlices() lists the pieces to draw, each a rectangle of
// the texture (texture pixels, origin top-left) drawn into a rectangle of
// node space (points, origin bottom-left).
class Scale9Sprite : public Sprite {
  public:
    struct Slice {
        Rect source;
        Rect destination;
    };

    // Null, logged with the path, when the image cannot be loaded. Zero cap
    // insets stand for the middle third of the image.
    static Scale9Sprite* create(const std::string& path, const Rect& capInsets = Rect());
    // No texture yet; draws nothing until one is set.
    static Scale9Sprite* create();

    // Swaps the image, keeping the preferred size (see above). A path that
    // cannot be loaded logs and keeps the current image; returns whether the
    // swap happened.
    bool setTextureFile(const std::string& path);
    void setTextureKeepingSize(Texture* texture);

    void setScale9Enabled(bool enabled) { scale9Enabled_ = enabled; }
    bool isScale9Enabled() const { return scale9Enabled_; }
    // The centre piece, in texture pixels relative to the texture rect's top
    // left corner. Insets reaching outside the image are clamped to it.
    void setCapInsets(const Rect& capInsets) { capInsets_ = capInsets; }
    const Rect& getCapInsets() const { return capInsets_; }

    void setPreferredSize(const Size& size) { setContentSize(size); }
    // Sizes the sprite to `area` and centres it there (its parent's content
    // rect, for a widget's renderer).
    void fillArea(const Size& area);
    const Size& getPreferredSize() const { return getContentSize(); }
    // The texture rect's size: the image's own size.
    Size getOriginalSize() const { return getTextureRect().size; }

    // The pieces for the content size: nine with nine-slice on (pieces of
    // zero area left out), one without; none without a texture. A size
    // smaller than the two corners together shrinks the corners to fit.
    std::vector<Slice> getSlices() const;

    DrawKind drawKind() const override { return DrawKind::Scale9Sprite; }

  private:
    bool scale9Enabled_ = false;
    Rect capInsets_;
};

}  // namespace ui
}  // namespace eng
