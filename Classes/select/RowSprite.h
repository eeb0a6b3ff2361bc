#pragma once

#include <map>

#include "engine/base/color.h"
#include "engine/scene/node.h"

namespace eng {
class Sprite;
}

// One bar of the title screen's equaliser: a column of segments stacked
// upwards from the node's origin, coloured from the bottom colour towards the
// top colour. A push (addVisibleNumber) raises the bar's target; the bar then
// shows one more segment per rise delay up to it, falls one segment per fall
// delay to a random floor of 3 to 5 and bounces up again, for as long as it
// lives. A bar that was never pushed keeps its first segments still.
//
// The delays come from the demo song current when the bar is made (80 ms up,
// 400 ms down without one). Every step is a delay action on the bar, one at a
// time: a push first stops the step that runs. The segments are children.
class RowSprite : public eng::Node {
  public:
    // Kind 1: 16 segments, violet to pink, opaque (the lower row). Any other
    // kind: 12 segments, blue to cyan, at opacity 153 (the upper row).
    static RowSprite* create(int kind);
    bool init(int kind);
    // Draws the first target and builds the segments; segments above the
    // target start hidden.
    bool init() override;

    // target = min(target + n, count); stops the running step and, when the
    // target is at least 1, rises at once.
    void addVisibleNumber(int n);
    // One rise step: shows the next segment, or falls when the target is reached.
    void updateShowTrue();
    // One fall step: hides the top segment, or bounces up once at the floor.
    void updateShowFalse();

    static constexpr const char* kSegmentImage = "image/qingjian_04.png";

    int getCount() const { return count_; }
    int getShown() const { return shown_; }
    int getTarget() const { return target_; }
    float getRiseDelay() const { return riseDelay_; }
    float getFallDelay() const { return fallDelay_; }
    // Segment `index` (0 at the bottom), null outside 0..count-1.
    eng::Sprite* getSegment(int index) const;
    // Segments shown now.
    int visibleSegments() const;

  private:
    void runStepAfter(float delay, void (RowSprite::*step)());

    std::map<int, eng::Sprite*> segments_;  // children
    eng::Color3B bottomColor_;
    eng::Color3B topColor_;
    int opacity_ = 255;
    int fallFloorMin_ = 3;
    int fallFloorMax_ = 5;
    int count_ = 0;
    int shown_ = 0;
    int target_ = 0;
    float riseDelay_ = 0;  // seconds
    float fallDelay_ = 0;  // seconds
};
