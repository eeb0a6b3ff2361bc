#pragma once

#include <memory>

#include "engine/ui/layout/action_timeline.h"
#include "engine/ui/layout/layout_reader_fields.h"

namespace eng::ui {

// Reads the "timeline" object of a layout file. Tracks without a tag or a
// known property, keyframes out of frame order and animations with a bad
// frame range are logged and skipped; a duration shorter than the frames
// used is logged and lengthened to the last of them.
std::shared_ptr<const TimelineData> readLayoutTimeline(const JsonFields& timeline);

}  // namespace eng::ui
