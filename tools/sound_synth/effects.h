#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The short jingles the game plays as effects (start, stars, countdown, rewards, record,
// level-up, win, loss, misses), the start-up piano theme and the silent rest note.
namespace synth {

// Loudest sample of an effect: well below full scale, because a square wave overshoots once
// encoded to MP3.
constexpr float kEffectPeak = 0.7f;

// Names of every effect, as the build asks for them (the file names without extension).
const std::vector<std::string>& effectNames();

// The effect's samples (see voices.h for the format), or nothing for an unknown name.
std::optional<std::vector<float>> renderEffect(std::string_view name);

}  // namespace synth
