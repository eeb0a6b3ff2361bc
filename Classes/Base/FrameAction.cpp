/*
 * Turns numbered cache frames into named animations and runs them on the sprite. Each name has two
 * entries, the animation with its frames and delay and the animate made from it, and both are
 * filled by addFrameActor, which must come before any play of that name. All playing goes through
 * a single action tag: the old action is stopped before the new one is tagged and run. A once-only
 * play ends in a call to onPlayEndEvt, which passes on to the stored call-back.
 */
#include "Base/FrameAction.h"

#include <cassert>
#include <vector>

#include "engine/action/animate.h"
#include "engine/action/composite_actions.h"
#include "engine/action/instant_actions.h"
#include "engine/base/log.h"
#include "engine/scene/animation.h"
#include "engine/scene/sprite_frame_cache.h"
#include "engine/scene/texture.h"

namespace {

std::string frameName(const std::string& name, int index) {
    return name + std::to_string(index) + ".png";
}

eng::Animation* makeAnimation(const std::vector<eng::SpriteFrame*>& frames) {
    eng::Animation* animation =
        eng::Animation::createWithSpriteFrames(frames, FrameAction::kDefaultDelay);
    assert(animation && "animation error");
    // Without this the sprite would go back to its earlier picture when a once-only play ends; as
    // it is, the last frame stays, which is also what makes a one-frame pose hold.
    animation->setRestoreOriginalFrame(false);
    return animation;
}

}  // namespace

bool FrameAction::init() {
    return Sprite::init();
}

void FrameAction::addFrameActor(std::string name, int count) {
    std::vector<eng::SpriteFrame*> frames;
    // Frame numbers start at 1: the name "run_" with a count of 3 looks up "run_1.png" to
    // "run_3.png".
    for (int i = 1; i <= count; ++i)
        if (eng::SpriteFrame* frame =
                eng::SpriteFrameCache::instance().getSpriteFrameByName(frameName(name, i)))
            frames.push_back(frame);
    eng::Animation* animation = makeAnimation(frames);
    animations_[name].reset(animation);
    animates_[name].reset(eng::Animate::create(animation));
}

void FrameAction::setDefaultAnimate(const std::string& name, int index) {
    eng::SpriteFrame* frame =
        eng::SpriteFrameCache::instance().getSpriteFrameByName(frameName(name, index));
    if (!frame) {
        eng::log("FrameAction: no frame %s", frameName(name, index).c_str());
        return;
    }
    defaultAnimate_.reset(eng::Animate::create(makeAnimation({frame})));
}

void FrameAction::playDefaultAnimate() {
    if (!defaultAnimate_)
        return;
    // Stops a running animation first, or it would overwrite the pose with its next frame.
    stopActionByTag(kPlayTag);
    eng::Action* pose = eng::Sequence::create({defaultAnimate_.get()});
    pose->setTag(kPlayTag);
    runAction(pose);
}

void FrameAction::play(const std::string& name, float delay, bool loop,
                       const std::function<void()>& onEnd) {
    auto found = animations_.find(name);
    if (found == animations_.end())
        return;
    found->second->setDelayPerUnit(delay);
    // Builds the animate anew after the delay has changed, so that its total time matches the new
    // delay. Storing it under the same name lets playAnimate find it.
    animates_[name].reset(eng::Animate::create(found->second.get()));
    playAnimate(name, loop, onEnd);
}

void FrameAction::playAnimate(const std::string& name, bool loop,
                              const std::function<void()>& onEnd) {
    onEnd_ = onEnd;
    stopActionByTag(kPlayTag);
    eng::Animate* animate = getAnimateForKey(name);
    if (!animate)
        return;
    eng::Action* action = nullptr;
    if (loop)
        action = eng::RepeatForever::create(animate);
    else
        action =
            eng::Sequence::create({animate, eng::CallFunc::create([this] { onPlayEndEvt(); })});
    action->setTag(kPlayTag);
    runAction(action);
    currentAnimate_ = animate;
}

eng::Animate* FrameAction::getAnimateForKey(const std::string& name) const {
    auto found = animates_.find(name);
    return found == animates_.end() ? nullptr : found->second.get();
}

eng::Animation* FrameAction::getAnimationForKey(const std::string& name) const {
    auto found = animations_.find(name);
    return found == animations_.end() ? nullptr : found->second.get();
}

void FrameAction::onPlayEndEvt() {
    if (onEnd_)
        onEnd_();
}
