/*
 * Turns JSON text into shared ArmatureData objects, working from the document down through
 * armatures, bones and movements to keyframes and events. Bones are read before movements, because
 * a track stores its bone as an index into data.bones and borrows that bone's pose for missing
 * values. A movement's duration is settled before its tracks and events, whose frames are checked
 * against it. Entries are built as locals and moved into their owner when finished, so a rejected
 * one leaves nothing behind.
 */
#include "engine/ui/armature/armature_file_reader.h"

#include <rapidjson/document.h>

#include <algorithm>

#include "engine/base/log.h"
#include "engine/ui/layout/layout_reader_fields.h"

namespace eng::ui {

namespace {

// The fallback is the default pose for a bone and the bone's own pose for a keyframe. A keyframe
// giving just rotation 90, for a bone at (10, 20), keeps position (10, 20).
BonePose readPose(const JsonFields& fields, const BonePose& fallback) {
    BonePose pose;
    pose.position = fields.vec2("position", fallback.position);
    pose.scale = fields.vec2("scale", fallback.scale);
    pose.rotation = fields.number("rotation", fallback.rotation);
    pose.opacity = fields.byte("opacity", uint8_t(fallback.opacity));
    return pose;
}

void readBone(const JsonFields& fields, const std::string& name, ArmatureData& data) {
    BoneData bone;
    bone.name = name;
    bone.texture = fields.text("texture", "");
    // Passing the field itself makes the default declared in BoneData, the middle of the image,
    // the fallback.
    bone.anchor = fields.vec2("anchor", bone.anchor);
    bone.zOrder = fields.integer("zOrder", 0);
    bone.pose = readPose(fields, BonePose());
    data.bones.push_back(std::move(bone));
}

void readKeyframe(const JsonFields& fields, const BoneData& bone, int duration, BoneTrack& track) {
    // -1 stands for "no keyframe yet"; it lies below frame 0, so a first keyframe at 0 still
    // counts as rising.
    const int previous = track.keyframes.empty() ? -1 : track.keyframes.back().frame;
    const int frame = readKeyframeFrame(fields, previous, duration);
    // A negative frame marks a keyframe that must be left out.
    if (frame >= 0)
        track.keyframes.push_back({frame, readPose(fields, bone.pose)});
}

void readTrack(const JsonFields& fields, const std::string& boneName, const ArmatureData& data,
               MovementData& movement) {
    const auto bone = std::find_if(data.bones.begin(), data.bones.end(),
                                   [&](const BoneData& b) { return b.name == boneName; });
    if (bone == data.bones.end()) {
        fields.warn("names no bone of the armature; skipped");
        return;
    }
    BoneTrack track;
    // The distance from the start is the index: with bones "hip" and "arm", a track for "arm"
    // stores 1. The index stays right because no bones are added once movements are being read.
    track.bone = std::size_t(bone - data.bones.begin());
    forEachObject(fields, "keyframes", "keyframe", nullptr, EntryNames::Indexed,
                  [&](const JsonFields& keyframe, const std::string&) {
                      readKeyframe(keyframe, *bone, movement.duration, track);
                  });
    // BoneTrack::poseAt reads the first or last keyframe without checking for an empty list, so a
    // track without keyframes must not reach the movement.
    if (track.keyframes.empty()) {
        fields.warn("has no keyframe; skipped");
        return;
    }
    movement.tracks.push_back(std::move(track));
}

void readEvent(const JsonFields& fields, const std::string& name, MovementData& movement) {
    // A missing frame becomes -1 and fails the range check below. With duration 30, frames 0 and
    // 30 are both accepted and 31 is skipped.
    const int frame = fields.integer("frame", -1);
    if (frame < 0 || frame > movement.duration) {
        fields.warn("\"frame\" should be from 0 to %d; skipped", movement.duration);
        return;
    }
    movement.events.push_back({frame, name});
}

void readMovement(const JsonFields& fields, const std::string& name, ArmatureData& data) {
    MovementData movement;
    movement.name = name;
    movement.duration = fields.integer("duration", 1);
    if (movement.duration < 1) {
        fields.warn("\"duration\" %d should be at least 1 frame; 1 is used", movement.duration);
        movement.duration = 1;
    }
    movement.loop = fields.flag("loop", false);
    // A negative blend counts as no blend, without a log line.
    movement.blendFrames = std::max(0, fields.integer("blend", 0));
    forEachObject(fields, "tracks", "track", "bone", EntryNames::Unique,
                  [&](const JsonFields& track, const std::string& bone) {
                      readTrack(track, bone, data, movement);
                  });
    // Asks for Required names where tracks and movements ask for Unique ones.
    forEachObject(fields, "events", "event", "name", EntryNames::Required,
                  [&](const JsonFields& event, const std::string& eventName) {
                      readEvent(event, eventName, movement);
                  });
    // Events may be listed in any order in the file. The stable sort keeps file order within a
    // frame: a at 20, b at 5, c at 20 becomes b, a, c.
    std::stable_sort(
        movement.events.begin(), movement.events.end(),
        [](const FrameEventData& a, const FrameEventData& b) { return a.frame < b.frame; });
    data.movements.push_back(std::move(movement));
}

std::shared_ptr<const ArmatureData> readArmature(const JsonFields& fields,
                                                 const std::string& name) {
    // Filled through a mutable pointer here, then returned as a pointer to const, so holders
    // cannot change the shared data.
    auto data = std::make_shared<ArmatureData>();
    data->name = name;
    forEachObject(fields, "bones", "bone", "name", EntryNames::Unique,
                  [&](const JsonFields& bone, const std::string& boneName) {
                      readBone(bone, boneName, *data);
                  });
    forEachObject(fields, "movements", "movement", "name", EntryNames::Unique,
                  [&](const JsonFields& movement, const std::string& movementName) {
                      readMovement(movement, movementName, *data);
                  });
    return data;
}

}  // namespace

bool readArmatureFile(const std::string& text, const std::string& path,
                      std::vector<std::shared_ptr<const ArmatureData>>* armatures) {
    // Cleared before the first early return, so output from a previous call does not survive a
    // failure.
    armatures->clear();
    rapidjson::Document document;
    // Iterative: deeply nested text cannot exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (document.HasParseError()) {
        log("armature file \"%s\": not JSON: %s", path.c_str(),
            describeParseError(document).c_str());
        return false;
    }
    const JsonFields file(document, "armature file \"" + path + "\"");
    // The object test comes first, so the member lookup is not tried on a root that is an array or
    // a plain value.
    if (!document.IsObject() || !file.array("armatures")) {
        file.warn("has no \"armatures\" array");
        return false;
    }
    forEachObject(file, "armatures", "armature", "name", EntryNames::Unique,
                  [&](const JsonFields& armature, const std::string& name) {
                      armatures->push_back(readArmature(armature, name));
                  });
    // Skipped entries do not affect the result, so true can come with an empty output.
    return true;
}

}  // namespace eng::ui
