#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/armature/armature_data.h"

namespace eng::ui {

// Reads the text of an armature file (".ExportJson", our JSON format; see
// docs/formats.md) into the armatures it declares. `path` only names the file
// in log lines.
//
// False, logged, when the text is not JSON or has no "armatures" array; the
// output is then left empty. Otherwise every entry that cannot be used (no
// name, a duplicate name, an unknown bone, a keyframe or event outside the
// movement) is logged and skipped, and every field of the wrong type is logged
// and takes its default, so one bad entry does not lose the rest of the file.
bool readArmatureFile(const std::string& text, const std::string& path,
                      std::vector<std::shared_ptr<const ArmatureData>>* armatures);

}  // namespace eng::ui
