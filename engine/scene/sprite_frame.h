#pragma once

#include <string>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace eng {

class Texture;

// A picture inside a texture: the rectangle it occupies, and how it was cut
// from its original image, so a sprite shows it at its original size.
//
// Units are texture pixels. `rect` has its origin at the texture's top-left
// and the size of the picture as shown (upright). A rotated frame is stored
// turned 90 degrees clockwise: in the texture it covers rect.height x
// rect.width pixels from rect.origin (see getRectInTexture()). A trimmed
// frame lost transparent borders: `originalSize` is the untrimmed size and
// `offset` how far the trimmed picture's centre sits from the original's
// centre (y up). The frame retains its texture.
class SpriteFrame : public Ref {
  public:
    // The whole rect of a texture loaded through the texture cache; null
    // (logged with the path) when the image cannot be loaded.
    static SpriteFrame* create(const std::string& texturePath, const Rect& rect);
    // A null texture is a programmer error.
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    // The pixels the frame covers in the texture (width and height swapped
    // for a rotated frame).
    Rect getRectInTexture() const;
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

    // The name it has in the sprite-frame cache; empty when made by hand.
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

  private:
    bool init(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
              const Size& originalSize);

    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};

}  // namespace eng
