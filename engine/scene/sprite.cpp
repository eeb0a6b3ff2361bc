#include "engine/scene/sprite.h"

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
    texture_.reset(texture);
    if (texture) setTextureRect(Rect(Vec2(), texture->getContentSize()));
}

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
}

}  // namespace eng
