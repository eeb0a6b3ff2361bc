/*
 * Keeps a sprite's texture, texture rect, content size and optional sprite frame in step. Setting
 * a texture goes through setTextureRect, which drops the frame and resizes the node. Setting a
 * frame uses the same path and then restores the frame and its untrimmed size, so the order of
 * those steps matters. getDrawRect later places the trimmed picture inside that size.
 */
#include "engine/scene/sprite.h"

#include <cassert>

#include "engine/base/log.h"
#include "engine/scene/sprite_frame.h"
#include "engine/scene/sprite_frame_cache.h"
#include "engine/scene/texture.h"
#include "engine/scene/texture_cache.h"

namespace eng {

Sprite* Sprite::create(const std::string& path) {
    return createAutoreleased<Sprite>([&](Sprite& s) { return s.initWithFile(path); });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return createAutoreleased<Sprite>([&](Sprite& s) { return s.initWithTexture(texture); });
}

Sprite* Sprite::create() {
    return createAutoreleased<Sprite>([](Sprite& s) { return s.init(); });
}

bool Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& path) {
    Texture* texture = TextureCache::instance().addImage(path);
    return texture && initWithTexture(texture);
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!texture || !init()) return false;
    setTexture(texture);
    return true;
}

bool Sprite::setTexture(const std::string& path) {
    Texture* texture = TextureCache::instance().addImage(path);
    if (!texture) return false;
    setTexture(texture);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    spriteFrame_.reset();
    texture_.reset(texture);
    // A null texture leaves the old rect and content size in place; isDrawable then answers false.
    if (texture) setTextureRect(Rect(Vec2(), texture->getContentSize()));
}

void Sprite::setTextureRect(const Rect& rect) {
    spriteFrame_.reset();
    textureRect_ = rect;
    setContentSize(rect.size);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(name);
    // Handled before createWithSpriteFrame, which asserts on a null frame.
    if (!frame) {
        log("Sprite: no sprite frame named %s", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createAutoreleased<Sprite>([&](Sprite& s) { return s.initWithSpriteFrame(frame); });
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    assert(frame && "sprite of a null sprite frame");
    if (!init()) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    assert(frame && "null sprite frame");
    RefPtr<SpriteFrame> keep(frame);  // the texture swap below drops the current frame
    texture_.reset(frame->getTexture());
    setTextureRect(frame->getRect());
    // Must follow setTextureRect, which has just set the content size to the trimmed rect's size.
    setContentSize(frame->getOriginalSize());
    // Assigned last because setTextureRect clears the member.
    spriteFrame_ = keep;
}

bool Sprite::isTextureRectRotated() const { return spriteFrame_ && spriteFrame_->isRotated(); }

Rect Sprite::getDrawRect() const {
    const Size& content = getContentSize();
    // Without a frame nothing was trimmed, so the picture fills the content.
    if (!spriteFrame_) return Rect(Vec2(), content);
    const Size& original = spriteFrame_->getOriginalSize();
    const Size& trimmed = spriteFrame_->getRect().size;
    const Vec2& offset = spriteFrame_->getOffset();
    // Scale from original to current content size; an original side of 0 uses 1 to avoid a
    // division by zero.
    float scaleX = original.width > 0 ? content.width / original.width : 1;
    float scaleY = original.height > 0 ? content.height / original.height : 1;
    // Centre the trimmed picture, shift it by the offset, then scale. An original of 100x80
    // trimmed to 60x40 with offset (10,-5) starts at (30,15); at content size 200x80 that becomes
    // (60,15) with size 120x40.
    return Rect(((original.width - trimmed.width) / 2 + offset.x) * scaleX,
                ((original.height - trimmed.height) / 2 + offset.y) * scaleY,
                trimmed.width * scaleX, trimmed.height * scaleY);
}

}  // namespace eng
