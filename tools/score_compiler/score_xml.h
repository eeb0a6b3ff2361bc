#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/score_compiler/score_chapters.h"

namespace score {

// The score document the game reads: a <score> root whose direct children are the
// chapters, each an empty <chapter> element with the decimal attributes MusicNum,
// Duration, TileMode and Space. A leading comment names the notation file it came from.
std::string writeScoreXml(const std::vector<Chapter>& chapters, std::string_view sourceName);

}  // namespace score
