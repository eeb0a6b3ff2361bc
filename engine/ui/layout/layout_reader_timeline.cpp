/*
 * Converts the "timeline" object into a TimelineData of tracks and named animations.
 * readLayoutTimeline passes each track to readTrack and each animation to readAnimation, which
 * append to the shared data only what passes their checks. The duration is settled last, because
 * it depends on the last frame that the accepted entries use.
 */
#include "engine/ui/layout/layout_reader_timeline.h"

#include <algorithm>
#include <limits>
#include <string>

namespace eng::ui {

namespace {

struct PropertyName {
    const char* name;
    TimelineProperty property;
};

constexpr PropertyName kProperties[] = {
    {"position", TimelineProperty::Position}, {"scale", TimelineProperty::Scale},
    {"rotation", TimelineProperty::Rotation}, {"opacity", TimelineProperty::Opacity},
    {"visible", TimelineProperty::Visible},
};

// A keyframe's value; a wrong type is logged and takes the property's default.
Vec2 readValue(const JsonFields& keyframe, TimelineProperty property) {
    // Every property is stored as a Vec2; single numbers go into x with y at 0. An opacity of 128
    // becomes (128, 0), and a visible flag of true becomes (1, 0).
    switch (property) {
        case TimelineProperty::Position:
            return keyframe.vec2("value", Vec2());
        case TimelineProperty::Scale:
            return keyframe.vec2("value", Vec2(1, 1));
        case TimelineProperty::Rotation:
            return Vec2(keyframe.number("value", 0), 0);
        case TimelineProperty::Opacity:
            return Vec2(float(keyframe.byte("value", 255)), 0);
        case TimelineProperty::Visible:
            return Vec2(keyframe.flag("value", true) ? 1.0f : 0.0f, 0);
    }
    return Vec2();
}

void readTrack(const JsonFields& fields, TimelineData& data) {
    // No default tag: it would animate whichever node has it.
    constexpr int kNoTag = std::numeric_limits<int>::min();
    // The sentinel stands for an absent member and for one of the wrong type, so the smallest int
    // cannot be used as a tag.
    const int tag = fields.integer("tag", kNoTag);
    if (tag == kNoTag) {
        fields.warn("has no whole-number \"tag\"; skipped");
        return;
    }
    const std::string propertyName = fields.text("property", "");
    const auto found = std::find_if(std::begin(kProperties), std::end(kProperties),
                                    [&](const PropertyName& p) { return propertyName == p.name; });
    if (found == std::end(kProperties)) {
        fields.warn(
            "\"property\" \"%s\" is not one of position, scale, rotation, opacity, visible; "
            "skipped",
            propertyName.c_str());
        return;
    }
    TimelineTrack track;
    track.tag = tag;
    track.property = found->property;
    forEachObject(fields, "keyframes", "keyframe", nullptr, EntryNames::Indexed,
                  [&](const JsonFields& keyframe, const std::string&) {
                      // Frames must rise strictly, and a rejected keyframe does not move the
                      // bound: of 0, 10, 5, 20 the 5 is dropped and 20 is still compared with 10.
                      const int previous =
                          track.keyframes.empty() ? -1 : track.keyframes.back().frame;
                      const int frame = readKeyframeFrame(keyframe, previous, kNoLastFrame);
                      if (frame >= 0)
                          track.keyframes.push_back({frame, readValue(keyframe, track.property)});
                  });
    // readLayoutTimeline calls back() on the keyframes of each stored track, so an empty one must
    // not get in.
    if (track.keyframes.empty()) {
        fields.warn("has no keyframe; skipped");
        return;
    }
    data.tracks.push_back(std::move(track));
}

void readAnimation(const JsonFields& fields, const std::string& name, TimelineData& data) {
    TimelineAnimation animation{name, fields.integer("from", 0), 0};
    // Read separately because its fallback is "from": with "from" 10 and no "to", the animation
    // covers frame 10 alone.
    animation.to = fields.integer("to", animation.from);
    if (animation.from < 0 || animation.to < animation.from) {
        fields.warn("frames %d to %d are not a range from 0; skipped", animation.from,
                    animation.to);
        return;
    }
    data.animations.push_back(std::move(animation));
}

}  // namespace

std::shared_ptr<const TimelineData> readLayoutTimeline(const JsonFields& timeline) {
    auto data = std::make_shared<TimelineData>();
    forEachObject(timeline, "tracks", "track", nullptr, EntryNames::Indexed,
                  [&](const JsonFields& track, const std::string&) { readTrack(track, *data); });
    // A name counts as taken even if readAnimation then rejects its range, so a later entry with
    // the same name is skipped as well.
    forEachObject(timeline, "animations", "animation", "name", EntryNames::Unique,
                  [&](const JsonFields& animation, const std::string& name) {
                      readAnimation(animation, name, *data);
                  });
    // The last keyframe of a track is its highest, as frames rise. With tracks ending at 30 and an
    // animation at 45, an absent duration becomes 45 silently, and a duration of 40 is raised to
    // 45 with a log line.
    int lastUsed = 0;
    for (const TimelineTrack& track : data->tracks)
        lastUsed = std::max(lastUsed, track.keyframes.back().frame);
    for (const TimelineAnimation& animation : data->animations)
        lastUsed = std::max(lastUsed, animation.to);
    data->duration = timeline.integer("duration", lastUsed);
    if (data->duration < lastUsed) {
        timeline.warn("\"duration\" %d ends before frame %d; %d is used", data->duration, lastUsed,
                      lastUsed);
        data->duration = lastUsed;
    }
    return data;
}

}  // namespace eng::ui
