#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The short jingles the game plays as effects (start, stars, countdown, rewards, record,
// level-up, win, loss, misses), the start-up piano theme and the silent rest note.
namespace synth {

// Names of every effect, as the build asks for them (the file names without extension).
const std::vector<std::string>& effectNames();

// The effect's samples (see voices.h for the format), peaking at kEffectPeak (levels.h), or
// nothing for an unknown name.
std::optional<std::vector<float>> renderEffect(std::string_view name);

}  // namespace synth
