/*
 * Loads atlas plists into a map of named, retained sprite frames. Both addSpriteFramesWithFile
 * overloads settle on a texture path and hand over to addFrames, which checks the layout, loads
 * the texture once and turns each dictionary entry into a frame sharing it. Problems with the
 * whole atlas make the load fail, while a frame with an unreadable rect is logged and skipped.
 * Lookups return pointers the cache keeps alive only while it holds the entry.
 */
#include "engine/scene/sprite_frame_cache.h"

#include <cassert>
#include <cstdlib>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/plist.h"
#include "engine/scene/sprite_frame.h"
#include "engine/scene/texture.h"
#include "engine/scene/texture_cache.h"

namespace eng {

namespace {

// The only layout of frame dictionaries we read (documented in formats.md).
constexpr int kAtlasFormat = 2;

// "{{x,y},{w,h}}" or "{x,y}": exactly `count` numbers between braces and
// commas; false for anything else.
bool parseNumbers(const std::string& text, std::size_t count, std::vector<float>* numbers) {
    numbers->clear();
    const char* p = text.c_str();
    while (*p) {
        // Braces and commas merely separate numbers, so "{{2,4},{30,40}}" gives 2, 4, 30, 40.
        // Empty text gives no numbers and fails for a count above 0.
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        float value = std::strtof(p, &end);
        // strtof leaves end at p when it finds no number; without this exit the loop would never
        // advance.
        if (end == p)
            return false;
        numbers->push_back(value);
        p = end;
    }
    return numbers->size() == count;
}

std::string withPngExtension(const std::string& path) {
    std::size_t dot = path.find_last_of('.');
    std::size_t slash = path.find_last_of('/');
    // A dot counts as an extension only in the last path part: "ui/hud.plist" becomes
    // "ui/hud.png", but "ui.v2/hud" becomes "ui.v2/hud.png".
    bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + ".png";
}

// One entry of "frames"; null (logged) when its geometry cannot be read.
SpriteFrame* frameFromDict(const PlistValue& dict, Texture* texture, const std::string& plistPath,
                           const std::string& name) {
    std::vector<float> n;
    if (!parseNumbers(dict.textFor("frame"), 4, &n)) {
        log("atlas %s: frame \"%s\" has no readable \"frame\" rect; skipped", plistPath.c_str(),
            name.c_str());
        return nullptr;
    }
    Rect rect(n[0], n[1], n[2], n[3]);
    Vec2 offset;
    // An absent offset silently keeps the default, while an unreadable one is logged as well. The
    // vector is read only after a successful parse, since a failed one may leave fewer numbers in
    // it.
    if (dict.find("offset")) {
        if (!parseNumbers(dict.textFor("offset"), 2, &n)) {
            log("atlas %s: frame \"%s\" has an unreadable offset; using {0,0}", plistPath.c_str(),
                name.c_str());
        } else {
            offset = Vec2(n[0], n[1]);
        }
    }
    // Without a sourceSize the frame counts as untrimmed.
    Size originalSize = rect.size;
    if (dict.find("sourceSize")) {
        if (!parseNumbers(dict.textFor("sourceSize"), 2, &n)) {
            log("atlas %s: frame \"%s\" has an unreadable sourceSize; using the frame size",
                plistPath.c_str(), name.c_str());
        } else {
            originalSize = Size(n[0], n[1]);
        }
    }
    return SpriteFrame::createWithTexture(texture, rect, dict.boolFor("rotated", false), offset,
                                          originalSize);
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    PlistValue root;
    if (!loadPlistFile(plistPath, &root))
        return false;
    // The plist's own name with .png is the fallback; a texture name in the metadata replaces it.
    std::string texturePath = withPngExtension(plistPath);
    if (const PlistValue* metadata = root.find("metadata")) {
        std::string textureName = metadata->textFor("textureFileName");
        if (!textureName.empty())
            texturePath = pathBesidePlist(plistPath, textureName);
    }
    return addFrames(root, plistPath, texturePath);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath,
                                               const std::string& texturePath) {
    PlistValue root;
    // The caller's texture path is used even if the metadata names another one.
    return loadPlistFile(plistPath, &root) && addFrames(root, plistPath, texturePath);
}

bool SpriteFrameCache::addFrames(const PlistValue& root, const std::string& plistPath,
                                 const std::string& texturePath) {
    const PlistValue* frames = root.find("frames");
    if (!frames || !frames->isDict()) {
        log("atlas %s: no \"frames\" dictionary", plistPath.c_str());
        return false;
    }
    const PlistValue* metadata = root.find("metadata");
    // A file without metadata or without a format number is taken to be in the supported format.
    int format = metadata ? int(metadata->numberFor("format", kAtlasFormat)) : kAtlasFormat;
    if (format != kAtlasFormat) {
        log("atlas %s: format %d is not supported (only %d)", plistPath.c_str(), format,
            kAtlasFormat);
        return false;
    }
    // Loaded after the layout checks, so a rejected plist does not load its texture.
    Texture* texture = TextureCache::instance().addImage(texturePath);
    if (!texture) {
        log("atlas %s: texture %s cannot be loaded", plistPath.c_str(), texturePath.c_str());
        return false;
    }
    // Keys and items run in parallel: the same index gives a frame's name and its dictionary.
    // Skipped entries do not change the result, so true does not mean that every frame was added.
    for (std::size_t i = 0; i < frames->keys().size(); ++i) {
        const std::string& name = frames->keys()[i];
        if (SpriteFrame* frame = frameFromDict(frames->items()[i], texture, plistPath, name))
            addSpriteFrame(frame, name);
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    assert(frame && "addSpriteFrame needs a frame");
    // The frame carries the last name it was added under. An existing entry of that name is
    // replaced, but sprites showing the old frame retain it themselves.
    frame->setName(name);
    frames_[name] = RefPtr<SpriteFrame>(frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    // The caller gets no reference of its own and must retain the frame to keep it beyond removal
    // from the cache.
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    // An unknown name is ignored.
    frames_.erase(name);
}

void SpriteFrameCache::removeAllSpriteFrames() {
    // Releases the cache's references; frames still retained by sprites live on, along with their
    // textures.
    frames_.clear();
}

}  // namespace eng
