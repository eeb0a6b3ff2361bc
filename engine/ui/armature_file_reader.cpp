/*
 * Parses armature JSON and builds ArmatureData objects, checking names and frame numbers as it
 * goes. For an armature, readBones runs first, then readMovements, which calls readTracks and
 * readEvents; this order lets tracks resolve bone names to indexes and lets frames be checked
 * against a known duration. Duplicates are found by searching what has been stored so far, so the
 * first entry of a name wins. Problems inside an entry are logged and cost that entry or value,
 * while a broken document or a missing "armatures" array fails the whole read.
 */
#include "engine/ui/armature_file_reader.h"

#include <rapidjson/document.h>

#include <algorithm>

#include "engine/base/log.h"
#include "engine/ui/layout_reader_fields.h"

namespace eng::ui {

namespace {

// Values come from the JSON where present and from `fallback` otherwise, so a keyframe can state
// just what differs from its bone's pose. Opacity is a float in the pose but is read as a byte,
// hence the cast of its fallback.
BonePose readPose(const JsonFields& fields, const BonePose& fallback) {
    BonePose pose;
    pose.position = fields.vec2("position", fallback.position);
    pose.scale = fields.vec2("scale", fallback.scale);
    pose.rotation = fields.number("rotation", fallback.rotation);
    pose.opacity = fields.byte("opacity", uint8_t(fallback.opacity));
    return pose;
}

void readBones(const JsonFields& armature, ArmatureData& data) {
    forEachObject(
        armature, "bones", "bone", "name", [&](const JsonFields& fields, const std::string& name) {
            // Names must be unique because findBone stops at the first match; a second bone of the
            // same name could not be reached by a track.
            const bool known = std::any_of(data.bones.begin(), data.bones.end(),
                                           [&](const BoneData& bone) { return bone.name == name; });
            if (known) {
                fields.warn("a second bone of that name; skipped");
                return;
            }
            BoneData bone;
            bone.name = name;
            bone.texture = fields.text("texture", "");
            bone.anchor = fields.vec2("anchor", bone.anchor);
            bone.zOrder = fields.integer("zOrder", 0);
            bone.pose = readPose(fields, BonePose());
            data.bones.push_back(std::move(bone));
        });
}

// Returns the number of bones when the name is unknown, one past the last valid index. Callers
// must compare against that before indexing.
std::size_t findBone(const ArmatureData& data, const std::string& name) {
    for (std::size_t i = 0; i < data.bones.size(); ++i)
        if (data.bones[i].name == name)
            return i;
    return data.bones.size();
}

void readTracks(const JsonFields& fields, const ArmatureData& data, MovementData& movement) {
    forEachObject(
        fields, "tracks", "track", "bone",
        [&](const JsonFields& track, const std::string& boneName) {
            const std::size_t bone = findBone(data, boneName);
            if (bone == data.bones.size()) {
                track.warn("names no bone of the armature; skipped");
                return;
            }
            // The search covers tracks already stored. One dropped for having no keyframes is not
            // among them, so a later track of the same bone is still accepted.
            if (movement.findTrack(bone)) {
                track.warn("a second track of that bone; skipped");
                return;
            }
            BoneTrack result;
            result.bone = bone;
            forEachObject(
                track, "keyframes", "keyframe", nullptr,
                [&](const JsonFields& keyframe, const std::string&) {
                    // -1 makes a missing frame fail the same range check as a wrong one. Both ends
                    // count: duration 30 accepts 0 and 30.
                    const int frame = keyframe.integer("frame", -1);
                    if (frame < 0 || frame > movement.duration) {
                        keyframe.warn("\"frame\" should be from 0 to %d; skipped",
                                      movement.duration);
                        return;
                    }
                    // Frames must rise strictly, since BoneTrack::poseAt does a binary search over
                    // them. The comparison is with the last accepted keyframe: for 10, 8, 10, 12
                    // the result holds 10 and 12.
                    if (!result.keyframes.empty() && frame <= result.keyframes.back().frame) {
                        keyframe.warn("frame %d does not follow frame %d; skipped", frame,
                                      result.keyframes.back().frame);
                        return;
                    }
                    result.keyframes.push_back({frame, readPose(keyframe, data.bones[bone].pose)});
                });
            // Checked after the loop because skipped keyframes can leave the list empty too, and
            // poseAt needs at least one.
            if (result.keyframes.empty()) {
                track.warn("has no keyframe; skipped");
                return;
            }
            movement.tracks.push_back(std::move(result));
        });
}

void readEvents(const JsonFields& fields, MovementData& movement) {
    forEachObject(
        fields, "events", "event", "name", [&](const JsonFields& event, const std::string& name) {
            const int frame = event.integer("frame", -1);
            if (frame < 0 || frame > movement.duration) {
                event.warn("\"frame\" should be from 0 to %d; skipped", movement.duration);
                return;
            }
            // Names are not compared here, so one event name can occur at several frames.
            movement.events.push_back({frame, name});
        });
    // Puts events in frame order whatever their order in the file. Those on the same frame keep
    // their file order, which a plain sort would not promise.
    std::stable_sort(
        movement.events.begin(), movement.events.end(),
        [](const FrameEventData& a, const FrameEventData& b) { return a.frame < b.frame; });
}

void readMovements(const JsonFields& armature, ArmatureData& data) {
    forEachObject(armature, "movements", "movement", "name",
                  [&](const JsonFields& fields, const std::string& name) {
                      // Looks among the movements stored so far, so the earlier one stays and the
                      // later one is dropped before its tracks are read.
                      if (data.findMovement(name)) {
                          fields.warn("a second movement of that name; skipped");
                          return;
                      }
                      MovementData movement;
                      movement.name = name;
                      movement.duration = fields.integer("duration", 1);
                      // A duration of 0 or -4 becomes 1, which leaves frames 0 and 1 valid for
                      // keyframes and events.
                      if (movement.duration < 1) {
                          fields.warn("\"duration\" %d should be at least 1 frame; 1 is used",
                                      movement.duration);
                          movement.duration = 1;
                      }
                      movement.loop = fields.flag("loop", false);
                      // Negative blends are raised to 0 silently, unlike a bad duration.
                      movement.blendFrames = std::max(0, fields.integer("blend", 0));
                      // Both calls read movement.duration, so they must follow the correction
                      // above.
                      readTracks(fields, data, movement);
                      readEvents(fields, movement);
                      data.movements.push_back(std::move(movement));
                  });
}

}  // namespace

bool readArmatureFile(const std::string& text, const std::string& path,
                      std::vector<std::shared_ptr<const ArmatureData>>* armatures) {
    // Emptied up front, so both failure returns below hand back an empty list.
    armatures->clear();
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError()) {
        log("armature file \"%s\": not JSON: %s", path.c_str(),
            describeParseError(document).c_str());
        return false;
    }
    const JsonFields file(document, "armature file \"" + path + "\"");
    // The root is tested before its member is looked up; JSON such as [1, 2] parses but stops
    // here.
    if (!document.IsObject() || !file.array("armatures")) {
        file.warn("has no \"armatures\" array");
        return false;
    }
    forEachObject(
        file, "armatures", "armature", "name",
        [&](const JsonFields& fields, const std::string& name) {
            // A linear search over the armatures already finished; the one being read is added at
            // the end, so it cannot match itself.
            const bool known = std::any_of(
                armatures->begin(), armatures->end(),
                [&](const std::shared_ptr<const ArmatureData>& a) { return a->name == name; });
            if (known) {
                fields.warn("a second armature of that name; skipped");
                return;
            }
            // Stays mutable while bones and movements are filled in, then becomes a pointer to
            // const when pushed into the output.
            auto data = std::make_shared<ArmatureData>();
            data->name = name;
            readBones(fields, *data);
            readMovements(fields, *data);
            armatures->push_back(std::move(data));
        });
    // Reached even if entries were skipped, so the list may be empty on success.
    return true;
}

}  // namespace eng::ui
