#include "engine/action/animate.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/animation.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame.h"

namespace eng {

namespace {
// Frame times are rounded like action times: a frame due within this share
// of a frame's time is shown now rather than one step late.
constexpr float kFrameSlack = 1e-4f;
}  // namespace

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        log("Animate: no animation");
        return nullptr;
    }
    return createAutoreleased<Animate>([&](Animate& a) { return a.init(animation); });
}

bool Animate::init(Animation* animation) {
    animation_.reset(animation);
    return initWithDuration(animation->getDuration());
}

Animate* Animate::clone() const {
    Animate* copy = create(animation_.get());
    copy->setDuration(duration_);
    return copy;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    currentFrame_ = -1;
    originalFrame_.reset();
    sprite_ = dynamic_cast<Sprite*>(target);
    if (!sprite_) {
        log("Animate: node tag %d is not a sprite", target->getTag());
        return;
    }
    if (!animation_->getRestoreOriginalFrame())
        return;
    // A sprite showing a plain texture gets that texture back as a frame.
    originalFrame_.reset(sprite_->getSpriteFrame());
    if (!originalFrame_ && sprite_->getTexture())
        originalFrame_.reset(
            SpriteFrame::createWithTexture(sprite_->getTexture(), sprite_->getTextureRect()));
}

void Animate::update(float t) {
    const auto& frames = animation_->getFrames();
    if (!sprite_ || frames.empty())
        return;
    const std::size_t total = frames.size() * animation_->getLoops();
    const std::size_t step =
        std::min(std::size_t(std::max(0.0f, t * float(total) + kFrameSlack)), total - 1);
    const int index = int(step % frames.size());
    if (index == currentFrame_)
        return;
    currentFrame_ = index;
    sprite_->setSpriteFrame(frames[step % frames.size()].get());
}

void Animate::stop() {
    if (sprite_ && originalFrame_)
        sprite_->setSpriteFrame(originalFrame_.get());
    sprite_ = nullptr;
    originalFrame_.reset();
    ActionInterval::stop();
}

}  // namespace eng
