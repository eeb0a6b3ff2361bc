/*
 * Drives a percentage through the ProgressTarget interface of the node it runs on. The interface
 * pointer is looked up when the action starts, used by each update, and dropped on stop.
 * ProgressTo reuses all of this and only replaces the starting percentage with the one the target
 * shows.
 */
#include "engine/action/progress_actions.h"

#include "engine/action/action_arguments.h"
#include "engine/action/progress_target.h"
#include "engine/base/log.h"
#include "engine/scene/node.h"

namespace eng {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    if (!action_arguments::checkDuration("ProgressFromTo", duration))
        return nullptr;
    return createAutoreleased<ProgressFromTo>(
        [&](ProgressFromTo& a) { return a.init(duration, fromPercent, toPercent); });
}

bool ProgressFromTo::init(float duration, float fromPercent, float toPercent) {
    from_ = fromPercent;
    to_ = toPercent;
    return initWithDuration(duration);
}

ProgressFromTo* ProgressFromTo::clone() const {
    return ProgressFromTo::create(duration_, from_, to_);
}

ProgressFromTo* ProgressFromTo::reverse() const {
    return ProgressFromTo::create(duration_, to_, from_);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // ProgressTarget is not a Node, so only a run-time cast can find it on the same object. The
    // result is null for other nodes, and update() then does nothing.
    progressTarget_ = dynamic_cast<ProgressTarget*>(target);
    if (!progressTarget_)
        log("progress action: node tag %d shows no percentage", target->getTag());
}

void ProgressFromTo::update(float t) {
    if (target_ && progressTarget_)
        progressTarget_->setPercentage(from_ + (to_ - from_) * t);
}

void ProgressFromTo::stop() {
    // Dropped so that no pointer into the node outlives the run; the next start looks it up again.
    progressTarget_ = nullptr;
    ActionInterval::stop();
}

ProgressTo* ProgressTo::create(float duration, float percent) {
    if (!action_arguments::checkDuration("ProgressTo", duration))
        return nullptr;
    // The 0 is a placeholder until startWithTarget() reads the real starting percentage.
    return createAutoreleased<ProgressTo>(
        [&](ProgressTo& a) { return a.init(duration, 0, percent); });
}

ProgressTo* ProgressTo::clone() const {
    return ProgressTo::create(duration_, to_);
}

void ProgressTo::startWithTarget(Node* target) {
    ProgressFromTo::startWithTarget(target);
    // Must follow the base call, which sets progressTarget_.
    if (progressTarget_)
        from_ = progressTarget_->getPercentage();
}

}  // namespace eng
