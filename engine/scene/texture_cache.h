#pragma once

#include <map>
#include <string>

#include "engine/base/ref.h"

namespace eng {

class Texture;

// Loads each image path once and keeps it until removed. GL thread only.
class TextureCache {
  public:
    static TextureCache& instance();

    // The cached texture, loading it on first use; null (logged) when the file
    // is missing or unreadable. Failed paths are tried again next time.
    Texture* addImage(const std::string& path);
    // Cached only; null when not loaded.
    Texture* getTextureForKey(const std::string& path) const;
    // Drops the cache's reference; sprites that use the texture keep it.
    void removeTextureForKey(const std::string& path);
    void removeAllTextures();
    // Drops every texture that only the cache holds (no sprite shows it).
    void removeUnusedTextures();
    // Re-reads a cached texture's file in place (after the file changed);
    // false when it is not cached or can no longer be read.
    bool reloadTexture(const std::string& path);
    std::size_t size() const { return textures_.size(); }

  private:
    TextureCache() = default;
    std::map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace eng
