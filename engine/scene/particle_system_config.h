#pragma once

#include <string>

#include "engine/base/color.h"
#include "engine/base/geometry.h"

namespace eng {

class PlistValue;

// Everything a particle file says, with the defaults a missing key falls back
// to. Times are seconds, angles degrees (counter-clockwise, 0 pointing
// right), lengths points; each "variance" widens its value to value +/-
// variance, picked per particle. The keys are listed in docs/formats.md.
struct ParticleSystemConfig {
    enum class EmitterType { kGravity = 0, kRadius = 1 };
    // Where live particles are kept: in the world (they stay where they were
    // born when the emitter moves), relative to the emitter's parent, or in
    // the emitter's own space (they move with it).
    enum class PositionType { kFree = 0, kRelative = 1, kGrouped = 2 };
    static constexpr float kDurationForever = -1;
    static constexpr float kSizeOfStart = -1;

    int maxParticles = 100;
    // Emission time; kDurationForever never stops.
    float duration = kDurationForever;
    // Particles per second; files without the key get maxParticles / life.
    float emissionRate = 100;

    float life = 1;
    float lifeVariance = 0;
    float angle = 90;
    float angleVariance = 0;
    // Birth point around the emitter's position.
    Vec2 sourcePositionVariance;

    EmitterType emitterType = EmitterType::kGravity;
    PositionType positionType = PositionType::kFree;

    // Gravity emitters: start speed along the angle, then accelerations
    // (radial away from the birth point's centre, tangential around it).
    Vec2 gravity;
    float speed = 0;
    float speedVariance = 0;
    float radialAcceleration = 0;
    float radialAccelerationVariance = 0;
    float tangentialAcceleration = 0;
    float tangentialAccelerationVariance = 0;

    // Radius emitters: particles circle the emitter at `degreesPerSecond`,
    // the radius going from `startRadius` to `endRadius` over their life.
    float startRadius = 0;
    float startRadiusVariance = 0;
    float endRadius = 0;
    float endRadiusVariance = 0;
    float degreesPerSecond = 0;
    float degreesPerSecondVariance = 0;

    // Colour components in 0..1.
    Color4F startColor{1, 1, 1, 1};
    Color4F startColorVariance{0, 0, 0, 0};
    Color4F finishColor{1, 1, 1, 1};
    Color4F finishColorVariance{0, 0, 0, 0};

    // Diameters; kSizeOfStart keeps a particle at its start size.
    float startSize = 16;
    float startSizeVariance = 0;
    float finishSize = kSizeOfStart;
    float finishSizeVariance = 0;

    // Spin of each particle, clockwise degrees.
    float startSpin = 0;
    float startSpinVariance = 0;
    float endSpin = 0;
    float endSpinVariance = 0;

    // Relative to the file's folder; empty draws untextured squares.
    std::string textureFileName;
    // OpenGL blend factors as written (kept for the renderer):
    // GL_ONE (1) and GL_ONE_MINUS_SRC_ALPHA (771) by default.
    int blendSource = 1;
    int blendDestination = 771;

    // Reads a particle file's top-level dictionary; missing keys keep the
    // defaults above, out-of-range values are clamped (logged with `path`).
    // False (logged) when the root is not a dictionary.
    static bool fromPlist(const PlistValue& root, const std::string& path,
                          ParticleSystemConfig* config);
};

}  // namespace eng
