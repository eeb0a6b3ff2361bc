#pragma once

#include <cstdint>
#include <random>

namespace eng {

// The one seedable source behind every random pick of the engine and the game,
// so tests and scripted runs are reproducible. Not thread-safe: GL thread only.
class Random {
  public:
    explicit Random(uint64_t seed = 5489u) : engine_(seed) {}

    void seed(uint64_t seed) { engine_.seed(seed); }
    // Uniform int in [low, high]; asserts low <= high.
    int intInRange(int low, int high);
    // Uniform real in [0, 1).
    double real01();
    // Drop-in for lrand48(): uniform in [0, 2^31).
    long lrand48();

  private:
    std::mt19937_64 engine_;
};

// The process-wide source.
Random& random();

}  // namespace eng
