#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/action/action.h"
#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace eng {

class Node;

namespace ui {

// What a layout file's timeline declares (see docs/formats.md), shared by
// every timeline object made from it.
enum class TimelineProperty { Position, Scale, Rotation, Opacity, Visible };

struct TimelineKeyframe {
    int frame = 0;
    // Position and scale use x and y; rotation (degrees) and opacity (0..255)
    // use x; visibility is x != 0.
    Vec2 value;
};

// One property of the node with `tag`, keyframes in rising frame order
// (never empty).
struct TimelineTrack {
    int tag = 0;
    TimelineProperty property = TimelineProperty::Position;
    std::vector<TimelineKeyframe> keyframes;

    // At `frame` (fractional frames allowed): linear between the keyframes
    // around it (visibility holds the last keyframe's), the first keyframe's
    // value before it, the last's after it.
    Vec2 valueAt(float frame) const;
};

// A named range of frames, both ends included.
struct TimelineAnimation {
    std::string name;
    int from = 0;
    int to = 0;
};

struct TimelineData {
    int duration = 0;  // the last frame
    std::vector<TimelineAnimation> animations;
    std::vector<TimelineTrack> tracks;
};

// An action that plays a layout's timeline on the node it runs on (the
// layout's root): each track drives the property of the node with its tag,
// the root itself or any node below it. It never finishes on its own; it
// stays on its node, idle between plays, until removed.
//
// Time: 60 frames per second. A play sets the nodes to its first frame at
// once (or when the action starts, if it is not running yet); every action
// step after it advances the play head. A play that does not loop stops on
// its last frame; a loop goes back to its first frame at the end.
//
// Nodes are found by tag when the action starts and kept (retained) until it
// stops; a tag that matches no node is logged and its tracks do nothing.
class ActionTimeline : public Action {
  public:
    static constexpr float kFramesPerSecond = 60;

    // Prefer create().
    ActionTimeline() = default;
    // An empty timeline when `data` is null.
    static ActionTimeline* create(std::shared_ptr<const TimelineData> data);

    // Plays from frame `from` (clamped to 0..duration) to the last frame.
    void gotoFrameAndPlay(int from, bool loop);
    // Plays the frames of the animation of that name; false, logged, when
    // there is none.
    bool play(const std::string& name, bool loop);
    bool isPlaying() const { return playing_; }
    // The whole frame the play head is on.
    int getCurrentFrame() const;
    int getDuration() const { return data_->duration; }
    bool hasAnimation(const std::string& name) const { return findAnimation(name) != nullptr; }

    ActionTimeline* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;

  private:
    const TimelineAnimation* findAnimation(const std::string& name) const;
    void playRange(int from, int to, bool loop);
    void apply(double frame);

    std::shared_ptr<const TimelineData> data_ = std::make_shared<TimelineData>();
    std::vector<RefPtr<Node>> nodes_;  // per track while running; null: no node
    bool playing_ = false;
    bool loop_ = false;
    int from_ = 0;
    int to_ = 0;
    double head_ = 0;  // frames
};

}  // namespace ui
}  // namespace eng
