/*
 * Samples keyframed bone poses and finds tracks and movements by linear search. BoneTrack::poseAt
 * picks the two keyframes around a frame and passes them to interpolate, which mixes the pose
 * fields through the lerp helpers. The find functions return pointers into the tracks and
 * movements vectors, so a pointer dies when its vector reallocates.
 */
#include "engine/ui/armature/armature_data.h"

#include <algorithm>

namespace eng::ui {

namespace {

float lerp(float from, float to, float t) {
    return from + (to - from) * t;
}

Vec2 lerp(Vec2 from, Vec2 to, float t) {
    return Vec2(lerp(from.x, to.x, t), lerp(from.y, to.y, t));
}

}  // namespace

BonePose interpolate(const BonePose& from, const BonePose& to, float t) {
    BonePose pose;
    pose.position = lerp(from.position, to.position, t);
    pose.scale = lerp(from.scale, to.scale, t);
    // Mixed as a plain number: 350 to 10 turns back through 180, not across 0.
    pose.rotation = lerp(from.rotation, to.rotation, t);
    pose.opacity = lerp(from.opacity, to.opacity, t);
    return pose;
}

BonePose BoneTrack::poseAt(float frame) const {
    // The first keyframe after `frame`.
    const auto next = std::upper_bound(
        keyframes.begin(), keyframes.end(), frame,
        [](float f, const BoneKeyframe& keyframe) { return f < float(keyframe.frame); });
    if (next == keyframes.begin())
        return keyframes.front().pose;
    if (next == keyframes.end())
        return keyframes.back().pose;
    const BoneKeyframe& before = *(next - 1);
    // Here before.frame <= frame < next->frame, so the divisor is at least 1. Keyframes at 10 and
    // 20 give frame 12.5 a t of 0.25.
    const float t = (frame - float(before.frame)) / float(next->frame - before.frame);
    return interpolate(before.pose, next->pose, t);
}

const BoneTrack* MovementData::findTrack(std::size_t bone) const {
    for (const BoneTrack& track : tracks)
        if (track.bone == bone)
            return &track;
    return nullptr;
}

const MovementData* ArmatureData::findMovement(const std::string& movementName) const {
    for (const MovementData& movement : movements)
        if (movement.name == movementName)
            return &movement;
    return nullptr;
}

}  // namespace eng::ui
