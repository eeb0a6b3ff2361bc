#pragma once

#include <string>

#include "engine/base/ref.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_frame.h"

namespace eng {

class Texture;

// An image on screen: a texture (or a rectangle of it) drawn at the node's
// content size. Anchored at its centre by default. The sprite retains its
// texture; the texture cache keeps loaded textures for other sprites.
class Sprite : public Node {
public:
    // Null, with a log line naming the path, when the image cannot be loaded.
    static Sprite* create(const std::string& path);
    static Sprite* createWithTexture(Texture* texture);
    // A sprite with no texture yet (draws nothing until one is set).
    static Sprite* create();

    bool init() override;
    bool initWithFile(const std::string& path);
    bool initWithTexture(Texture* texture);

    // Swaps the image; children, position and transform stay. The content
    // size becomes the new texture's size. A path that cannot be loaded logs
    // and keeps the current texture; returns whether the swap happened.
    bool setTexture(const std::string& path);
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_.get(); }

    // The part of the texture shown, in texture pixels (origin top-left); the
    // content size follows it.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    // --- Sprite frames ------------------------------------------------------
    // Shows a frame of the sprite-frame cache; null, with a log line naming
    // the frame, when the cache has no frame of that name.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    // A null frame is a programmer error.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Shows `frame` (retained): its texture and rect, at the frame's original
    // (untrimmed) size, which becomes the content size. Children, position and
    // transform stay. Setting a texture or a texture rect drops the frame.
    void setSpriteFrame(SpriteFrame* frame);
    // The frame shown; null when a texture or rect was set directly.
    SpriteFrame* getSpriteFrame() const { return spriteFrame_.get(); }
    // Whether the texture rect is stored turned in the texture (see SpriteFrame).
    bool isTextureRectRotated() const;
    // Where the texture rect is drawn, in node space: the whole content, or
    // for a trimmed frame the part its offset puts it in (scaled with the
    // content size).
    Rect getDrawRect() const;

    bool isDrawable() const override { return bool(texture_); }
    DrawKind drawKind() const override { return DrawKind::Sprite; }

private:
    RefPtr<Texture> texture_;
    Rect textureRect_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    RefPtr<SpriteFrame> spriteFrame_;
};

}  // namespace eng
