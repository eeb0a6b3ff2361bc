#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/geometry.h"

namespace eng::ui {

// What an armature file (".ExportJson", see docs/formats.md) declares, read
// once and shared, unchanged, by every armature made from it.

// Where a bone is and how it looks at one moment, in armature space
// (points, degrees clockwise, opacity 0..255).
struct BonePose {
    Vec2 position;
    Vec2 scale = Vec2(1, 1);
    float rotation = 0;
    float opacity = 255;
};

// The pose `t` of the way from `from` to `to` (t in [0, 1]).
BonePose interpolate(const BonePose& from, const BonePose& to, float t);

struct BoneData {
    std::string name;
    // The image the bone shows (a path for the texture cache); empty shows
    // nothing.
    std::string texture;
    // Where the image sits on the bone's origin, as a fraction of its size.
    Vec2 anchor = Vec2(0.5f, 0.5f);
    int zOrder = 0;
    // The pose outside any movement, and for keyframe values left out.
    BonePose pose;
};

struct BoneKeyframe {
    int frame = 0;
    BonePose pose;
};

// A bone's keyframes in one movement, in rising frame order (never empty).
struct BoneTrack {
    std::size_t bone = 0;  // index into ArmatureData::bones
    std::vector<BoneKeyframe> keyframes;

    // The pose at `frame` (fractional frames allowed): linear between the
    // keyframes around it, the first keyframe's before it, the last's after.
    BonePose poseAt(float frame) const;
};

struct FrameEventData {
    int frame = 0;
    std::string name;
};

// A named animation of the bones. Frames run at 60 per second at speed 1.
struct MovementData {
    std::string name;
    int duration = 1;  // frames, at least 1
    bool loop = false;
    // Frames over which a play blends from the pose the bones had into this
    // movement, when the play does not say.
    int blendFrames = 0;
    std::vector<BoneTrack> tracks;       // bones without a track keep their pose
    std::vector<FrameEventData> events;  // frames from 0 to duration

    // The track of bone `bone`; null when the movement leaves it alone.
    const BoneTrack* findTrack(std::size_t bone) const;
};

struct ArmatureData {
    std::string name;
    std::vector<BoneData> bones;          // in drawing order for equal z-orders
    std::vector<MovementData> movements;  // in file order: playWithIndex uses it

    // Null when there is no movement of that name.
    const MovementData* findMovement(const std::string& name) const;
};

}  // namespace eng::ui
