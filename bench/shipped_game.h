#pragma once

namespace eng {
class Scene;
}

// What the benchmarks that run the game share.
namespace bench_support {

// The log silenced, English, a store in memory, the random source seeded
// with 7, and the search paths: the shipped Resources, then the generated
// art and sounds next to this build (<build>/bench/<program> ->
// <build>/generated/Resources/).
void useShippedResources();
// Drops the game's singletons and the textures, and undoes useShippedResources.
void releaseGameData();

// A new classic game of shipped song 1001, newcomer guide done: the scene of
// its play screen, not yet running; the chosen instrument's notes are loaded
// into the audio engine installed. Null when it cannot be built.
eng::Scene* classicPlayScene();

}  // namespace bench_support
