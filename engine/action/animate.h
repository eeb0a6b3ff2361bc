#pragma once

#include "engine/action/action.h"
#include "engine/base/ref.h"

namespace eng {

class Animation;
class Sprite;
class SpriteFrame;

// Plays an Animation on a Sprite: shows frame i of a loop from i x delay
// until (i + 1) x delay, for as long as the animation lasted when the action
// was made. The animation is retained and shared with clones. On a node that
// is not a sprite the action logs when it starts and then only waits.
class Animate : public ActionInterval {
  public:
    // Null (logged) when `animation` is null.
    static Animate* create(Animation* animation);
    Animate* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // Puts the frame shown before back when the animation says so.
    void stop() override;

    Animation* getAnimation() const { return animation_.get(); }
    // Index (within a loop) of the frame shown; -1 before the first.
    int getCurrentFrameIndex() const { return currentFrame_; }

  private:
    bool init(Animation* animation);

    RefPtr<Animation> animation_;
    Sprite* sprite_ = nullptr;  // the target as a sprite, while running
    RefPtr<SpriteFrame> originalFrame_;
    int currentFrame_ = -1;
};

}  // namespace eng
