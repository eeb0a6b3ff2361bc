/*
 * Builds frames that tie a texture to a rect and its trimming data. The shorter factories fill in
 * defaults and end in the full createWithTexture, whose init stores the values unchecked apart
 * from asserting a texture.
 */
#include "engine/scene/sprite_frame.h"

#include <cassert>

#include "engine/scene/texture.h"
#include "engine/scene/texture_cache.h"

namespace eng {

SpriteFrame* SpriteFrame::create(const std::string& texturePath, const Rect& rect) {
    Texture* texture = TextureCache::instance().addImage(texturePath);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect) {
    // Not rotated, no offset and an original size equal to the rect: an untrimmed picture.
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    return createAutoreleased<SpriteFrame>([&](SpriteFrame& frame) {
        return frame.init(texture, rect, rotated, offset, originalSize);
    });
}

bool SpriteFrame::init(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
    assert(texture && "sprite frame without a texture");
    texture_.reset(texture);
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

Rect SpriteFrame::getRectInTexture() const {
    if (!rotated_)
        return rect_;
    // The origin stays and the sides swap: a rotated rect at (10,20) of 30x40 covers 40x30 pixels
    // from (10,20).
    return Rect(rect_.origin, Size(rect_.size.height, rect_.size.width));
}

}  // namespace eng
