/*
 * Plays keyframe tracks on a node tree. A play request sets the frame range and the head;
 * startWithTarget() resolves each track's tag to a node, and step() moves the head and applies the
 * tracks there. While the action runs, nodes_ matches data_->tracks index for index; stop()
 * empties it.
 */
#include "engine/ui/layout/action_timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/ui/layout/layout_reader_lookup.h"

namespace eng::ui {

namespace {

// Float frame times of 1/60 s do not add up to whole frames exactly.
constexpr double kFrameTolerance = 1e-3;

}  // namespace

// The search finds the first keyframe past `frame`, so one exactly on it counts as `before` and
// the divisor below is above zero. With value 10 at frame 0 and 30 at frame 20, frame 5 gives t =
// 0.25 and value 15.
Vec2 TimelineTrack::valueAt(float frame) const {
    const auto next = std::upper_bound(
        keyframes.begin(), keyframes.end(), frame,
        [](float f, const TimelineKeyframe& keyframe) { return f < float(keyframe.frame); });
    if (next == keyframes.begin())
        return keyframes.front().value;
    const TimelineKeyframe& before = *(next - 1);
    if (next == keyframes.end() || property == TimelineProperty::Visible)
        return before.value;
    const float t = (frame - float(before.frame)) / float(next->frame - before.frame);
    return before.value + (next->value - before.value) * t;
}

ActionTimeline* ActionTimeline::create(std::shared_ptr<const TimelineData> data) {
    return createAutoreleased<ActionTimeline>([&](ActionTimeline& timeline) {
        // Null data leaves the default empty timeline in place, so data_ can be used without a
        // check.
        if (data)
            timeline.data_ = std::move(data);
        return true;
    });
}

// The copy shares the timeline data but starts idle: range, head and loop flag are not carried
// over.
ActionTimeline* ActionTimeline::clone() const {
    return create(data_);
}

void ActionTimeline::gotoFrameAndPlay(int from, bool loop) {
    playRange(std::clamp(from, 0, data_->duration), data_->duration, loop);
}

bool ActionTimeline::play(const std::string& name, bool loop) {
    const TimelineAnimation* animation = findAnimation(name);
    if (!animation) {
        log("timeline has no animation \"%s\"", name.c_str());
        return false;
    }
    playRange(animation->from, animation->to, loop);
    return true;
}

int ActionTimeline::getCurrentFrame() const {
    // The tolerance lifts a head that fell just short: 9.9995 counts as frame 10, not 9.
    return int(std::floor(head_ + kFrameTolerance));
}

const TimelineAnimation* ActionTimeline::findAnimation(const std::string& name) const {
    for (const TimelineAnimation& animation : data_->animations)
        if (animation.name == name)
            return &animation;
    return nullptr;
}

void ActionTimeline::playRange(int from, int to, bool loop) {
    from_ = from;
    to_ = to;
    loop_ = loop;
    head_ = from;
    // Before the action has a target this only records the play; startWithTarget() then applies
    // the first frame.
    playing_ = true;
    if (target_)
        apply(head_);
}

void ActionTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    nodes_.clear();
    for (const TimelineTrack& track : data_->tracks) {
        Node* node = findChildByTag(target, track.tag);
        if (!node)
            log("timeline: no node with tag %d; its track does nothing", track.tag);
        // A null entry is stored too, because apply() pairs nodes and tracks by index.
        nodes_.emplace_back(node);
    }
    if (playing_)
        apply(head_);
}

void ActionTimeline::stop() {
    // The play state is kept, so starting again during a play resumes at the same head.
    nodes_.clear();
    Action::stop();
}

void ActionTimeline::step(float dt) {
    if (!playing_)
        return;
    head_ += double(dt) * kFramesPerSecond;
    if (head_ >= to_ - kFrameTolerance) {
        const double length = to_ - from_;
        if (loop_ && length > 0) {
            // Carries the overshoot into the next round: in a loop over 10..30, a head of 31.5
            // becomes 11.5, and 75 becomes 15. The max() covers a head within the tolerance below
            // to_, where a negative remainder would land before from_.
            head_ = from_ + std::fmod(std::max(0.0, head_ - to_), length);
        } else {
            // A loop of one frame holds it; a single play ends on it.
            head_ = to_;
            playing_ = loop_;
        }
    }
    apply(head_);
}

void ActionTimeline::apply(double frame) {
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        Node* node = nodes_[i].get();
        if (!node)
            continue;
        const TimelineTrack& track = data_->tracks[i];
        const Vec2 value = track.valueAt(float(frame));
        switch (track.property) {
            case TimelineProperty::Position:
                node->setPosition(value);
                break;
            case TimelineProperty::Scale:
                node->setScaleX(value.x);
                node->setScaleY(value.y);
                break;
            case TimelineProperty::Rotation:
                node->setRotation(value.x);
                break;
            case TimelineProperty::Opacity:
                // Rounded and clamped before the cast, which would otherwise wrap: 254.6 gives
                // 255, and so does 300.
                node->setOpacity(uint8_t(std::clamp(std::lround(value.x), 0L, 255L)));
                break;
            case TimelineProperty::Visible:
                node->setVisible(value.x != 0);
                break;
        }
    }
}

}  // namespace eng::ui
