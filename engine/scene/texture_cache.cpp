/*
 * Keeps one texture per path string in a map that holds a reference to each, so repeated requests
 * for a path share one object. A reload works on that same object, which is why its users see the
 * new image without asking again.
 */
#include "engine/scene/texture_cache.h"

#include "engine/scene/texture.h"

namespace eng {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::addImage(const std::string& path) {
    auto it = textures_.find(path);
    if (it != textures_.end())
        return it->second.get();
    Texture* texture = Texture::createFromFile(path);
    if (texture)
        textures_.emplace(path, RefPtr<Texture>(texture));
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& path) const {
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& path) {
    textures_.erase(path);
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the map's own reference. The loop steps through erase's return value
        // because erasing invalidates the current iterator.
        if (it->second->getReferenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

bool TextureCache::reloadTexture(const std::string& path) {
    Texture* texture = getTextureForKey(path);
    return texture && texture->reloadFromFile();
}

}  // namespace eng
