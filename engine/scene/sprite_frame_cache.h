#pragma once

#include <map>
#include <string>

#include "engine/base/ref.h"

namespace eng {

class PlistValue;
class SpriteFrame;

// Sprite frames by name, mostly loaded from atlases: a ".plist" property
// list with a "frames" dictionary (frame name -> frame rect, offset,
// rotated, sourceSize) and a "metadata" dictionary naming the texture (see
// docs/formats.md). The cache retains its frames until they are removed;
// sprites showing a frame keep it alive on their own. GL thread only.
class SpriteFrameCache {
  public:
    static SpriteFrameCache& instance();

    // Adds every frame of the atlas; a frame whose name is already cached
    // replaces it. The texture is metadata's textureFileName, next to the
    // atlas (else the atlas's path with ".png"). False, with a log line naming
    // the file, when the atlas or its texture cannot be read; a single bad
    // frame is logged and skipped.
    bool addSpriteFramesWithFile(const std::string& plistPath);
    // The same with the texture given (a path for the texture cache).
    bool addSpriteFramesWithFile(const std::string& plistPath, const std::string& texturePath);
    // Adds or replaces one frame under `name` (and names the frame); the
    // frame must not be null.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // The frame, or null (silently) when no frame has that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // Removing an unknown name does nothing.
    void removeSpriteFrameByName(const std::string& name);
    void removeAllSpriteFrames();
    std::size_t size() const { return frames_.size(); }

  private:
    SpriteFrameCache() = default;
    bool addFrames(const PlistValue& root, const std::string& plistPath,
                   const std::string& texturePath);
    std::map<std::string, RefPtr<SpriteFrame>> frames_;
};

}  // namespace eng
