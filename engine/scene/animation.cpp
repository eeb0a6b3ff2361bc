/*
 * Builds animations and keeps their frame list, delay and loop count. createWithSpriteFrames turns
 * bad numbers away with a log line and null before init runs, because init goes through the public
 * setters, which merely assert.
 */
#include "engine/scene/animation.h"

#include <cassert>

#include "engine/base/log.h"

namespace eng {

Animation* Animation::create() {
    return createAutoreleased<Animation>([](Animation& a) { return a.init({}, 0, 1); });
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned loops) {
    // Negated rather than written as `< 0` so that NaN, which fails the comparison, is refused
    // too; 0 passes.
    if (!(delayPerUnit >= 0)) {
        log("Animation: delay per frame %g is not a duration", double(delayPerUnit));
        return nullptr;
    }
    if (loops == 0) {
        log("Animation: 0 loops");
        return nullptr;
    }
    return createAutoreleased<Animation>(
        [&](Animation& a) { return a.init(frames, delayPerUnit, loops); });
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    for (SpriteFrame* frame : frames)
        addSpriteFrame(frame);
    setDelayPerUnit(delayPerUnit);
    setLoops(loops);
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    assert(frame && "null frame in an animation");
    frames_.emplace_back(frame);
}

void Animation::setDelayPerUnit(float seconds) {
    assert(seconds >= 0 && "negative animation delay");
    delayPerUnit_ = seconds;
}

void Animation::setLoops(unsigned loops) {
    assert(loops > 0 && "animation without loops");
    loops_ = loops;
}

// 4 frames at 0.25 s and 2 loops give 4 x 0.25 x 2 = 2 s; without frames it is 0.
float Animation::getDuration() const {
    return float(frames_.size()) * delayPerUnit_ * float(loops_);
}

}  // namespace eng
