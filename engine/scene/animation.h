#pragma once

#include <vector>

#include "engine/base/ref.h"
#include "engine/scene/sprite_frame.h"

namespace eng {

// A frame-by-frame animation: sprite frames (retained) shown one after the
// other, each for one unit of `delayPerUnit` seconds, the whole list `loops`
// times. Played on a sprite by the Animate action; an Animate made from it
// takes the duration the animation has at that moment.
class Animation : public Ref {
  public:
    // No frames yet, no delay, one loop.
    static Animation* create();
    // Null (logged) when `delayPerUnit` is negative or not a number, or
    // `loops` is 0. A null frame is a programmer error.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned loops = 1);

    // A null frame is a programmer error.
    void addSpriteFrame(SpriteFrame* frame);
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }

    // Seconds per frame; a negative delay is a programmer error.
    void setDelayPerUnit(float seconds);
    float getDelayPerUnit() const { return delayPerUnit_; }
    // At least 1 (a programmer error otherwise).
    void setLoops(unsigned loops);
    unsigned getLoops() const { return loops_; }
    // Whether the sprite goes back to the frame it showed before, when the
    // Animate ends or is stopped. Off by default.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

    // Seconds for every loop: frames x delay x loops.
    float getDuration() const;

  private:
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops);

    std::vector<RefPtr<SpriteFrame>> frames_;
    float delayPerUnit_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace eng
