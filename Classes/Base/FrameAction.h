#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/base/ref.h"
#include "engine/scene/sprite.h"

namespace eng {
class Animate;
class Animation;
}  // namespace eng

// A sprite with named frame-by-frame animations built from the numbered
// pictures "<name><i>.png" of the sprite-frame cache (the owner loads them),
// a one-frame default pose, and one animation playing at a time under action
// tag kPlayTag: the next play or pose replaces it. A once-only play ends with
// its end call-back. The sprite keeps every animation until it is destroyed.
// No create(): the owner constructs it and runs init().
class FrameAction : public eng::Sprite {
  public:
    static constexpr int kPlayTag = 5;
    static constexpr float kDefaultDelay = 0.05f;

    bool init() override;

    // Builds `name` from frames 1 to `count`, skipping missing ones, at
    // kDefaultDelay per frame; replaces an earlier animation of that name.
    void addFrameActor(std::string name, int count);
    // The default pose: frame `index` of `name`. A frame missing from the
    // cache is logged and leaves the pose as it was.
    void setDefaultAnimate(const std::string& name, int index);
    // Nothing without a default pose.
    void playDefaultAnimate();
    // Plays `name` at `delay` s per frame (kept for later plays); nothing
    // for a name without an animation.
    void play(const std::string& name, float delay, bool loop, const std::function<void()>& onEnd);
    // Plays `name` at its current delay: forever with `loop` (no call-back),
    // else once and then `onEnd`. Nothing for a name without an animation.
    void playAnimate(const std::string& name, bool loop, const std::function<void()>& onEnd);

    // Null for a name with nothing stored.
    eng::Animate* getAnimateForKey(const std::string& name) const;
    eng::Animation* getAnimationForKey(const std::string& name) const;
    // The animate last started by playAnimate; null before.
    eng::Animate* getCurrentAnimate() const { return currentAnimate_; }

    // Runs the end call-back when it is set.
    void onPlayEndEvt();

  private:
    std::function<void()> onEnd_;
    std::map<std::string, eng::RefPtr<eng::Animation>> animations_;
    std::map<std::string, eng::RefPtr<eng::Animate>> animates_;
    eng::RefPtr<eng::Animate> defaultAnimate_;
    eng::Animate* currentAnimate_ = nullptr;  // one of animates_, not retained
};
