#pragma once

#include <string>

#include "engine/scene/node.h"
#include "engine/ui/armature/armature_data.h"

namespace eng {

class Sprite;

namespace ui {

// One bone of an armature: a node that the playing movement places, turns,
// scales and fades, showing its image as a child sprite anchored on the
// bone's origin. Its colour and opacity cascade to the image. An armature
// makes its bones and keeps them as children.
class Bone : public Node {
  public:
    // Prefer create().
    Bone() = default;
    // A bone in its setup pose. An image that cannot be loaded is logged (with
    // its path) and leaves the bone showing nothing.
    static Bone* create(const BoneData& data);
    bool initWithData(const BoneData& data);

    const std::string& getBoneName() const { return boneName_; }
    // Never null; without a texture when the bone shows nothing.
    Sprite* getDisplay() const { return display_; }

    // Opacity is rounded and clamped to 0..255.
    void applyPose(const BonePose& pose);
    BonePose getPose() const;

  private:
    std::string boneName_;
    Sprite* display_ = nullptr;  // a child, retained as such
};

}  // namespace ui
}  // namespace eng
