/*
 * Fills a particle config from a property list's dictionary. A missing key silently takes its
 * fallback, usually the value already in the config, while an unusable number is logged and
 * replaced by a fallback or a limit. Only a root that is not a dictionary makes the load fail.
 * Particle count and life are read before the emission rate, because a missing rate is derived
 * from them.
 */
#include "engine/scene/particle_system_config.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/base/log.h"
#include "engine/platform/plist.h"

namespace eng {

namespace {

// More would only be a typo in a file; the renderer draws them all each frame.
constexpr int kParticleLimit = 10000;

// Reads numbers of one file, logging the ones it has to correct.
class ConfigReader {
  public:
    // Both arguments are kept by reference and must outlive the reader; fromPlist uses it as a
    // local while its own parameters are alive.
    ConfigReader(const PlistValue& root, const std::string& path) : root_(root), path_(path) {}

    float number(const char* key, float fallback) const {
        const PlistValue* found = root_.find(key);
        if (!found)
            return fallback;
        // NaN serves as the conversion's fallback, so a value that cannot be converted fails the
        // same finiteness test as an infinite one.
        double value = found->toNumber(std::nan(""));
        if (!std::isfinite(value)) {
            log("particles %s: %s is not a number; using %g", path_.c_str(), key, double(fallback));
            return fallback;
        }
        return float(value);
    }
    float atLeast(const char* key, float fallback, float low) const {
        // The fallback passes through the same check, so a default below the limit is raised and
        // logged as well.
        float value = number(key, fallback);
        if (value >= low)
            return value;
        log("particles %s: %s %g is below %g; using %g", path_.c_str(), key, double(value),
            double(low), double(low));
        return low;
    }
    Color4F color(const std::string& prefix, const Color4F& fallback) const {
        // The prefix and component form the key, as in startColorRed. The temporary string lives
        // until the unit() call returns, so its c_str() stays valid there.
        return Color4F(unit((prefix + "Red").c_str(), fallback.r),
                       unit((prefix + "Green").c_str(), fallback.g),
                       unit((prefix + "Blue").c_str(), fallback.b),
                       unit((prefix + "Alpha").c_str(), fallback.a));
    }
    // A whole number that fits an int; anything else logs and keeps `fallback`
    // (converting an out-of-range float to int is undefined).
    int integer(const char* key, int fallback) const {
        // Compared as double because INT_MAX has no exact float form: as a float it rounds up to
        // 2147483648, which must be rejected before the cast.
        double value = number(key, float(fallback));
        if (value >= double(INT_MIN) && value <= double(INT_MAX) && std::floor(value) == value)
            return int(value);
        log("particles %s: %s %g is not a whole number in range; using %d", path_.c_str(), key,
            value, fallback);
        return fallback;
    }
    // Expects enumerators numbered 0 to count - 1 without gaps. With count 3, a value of 2 is
    // accepted, while -1, 1.5 and 3 log and give the fallback. A new enumerator needs a higher
    // count at the call.
    template <typename Enum>
    Enum choice(const char* key, Enum fallback, int count) const {
        float value = number(key, float(int(fallback)));
        // Range first: the cast below is only defined for values an int can hold.
        if (value >= 0 && value < float(count) && std::floor(value) == value)
            return Enum(int(value));
        log("particles %s: %s %g is not one of 0..%d; using %d", path_.c_str(), key, double(value),
            count - 1, int(fallback));
        return fallback;
    }

  private:
    float unit(const char* key, float fallback) const {
        float value = number(key, fallback);
        if (value >= 0 && value <= 1)
            return value;
        log("particles %s: %s %g is outside 0..1; clamped", path_.c_str(), key, double(value));
        // Clamps to the nearer end instead of using the fallback, so 1.5 becomes 1 and -0.2
        // becomes 0.
        return std::clamp(value, 0.0f, 1.0f);
    }

    const PlistValue& root_;
    const std::string& path_;
};

}  // namespace

bool ParticleSystemConfig::fromPlist(const PlistValue& root, const std::string& path,
                                     ParticleSystemConfig* config) {
    // Checked before anything is written, so on failure the caller's config is unchanged.
    if (!root.isDict()) {
        log("particles %s: the file does not hold a dictionary", path.c_str());
        return false;
    }
    ParticleSystemConfig& c = *config;
    ConfigReader read(root, path);

    // The upper limit is applied while the value is still a float, which keeps the cast within int
    // range. 20000 becomes 10000 without a log line, -5 becomes 0 with one, and 12.7 is cut to 12.
    c.maxParticles = int(
        std::min(read.atLeast("maxParticles", float(c.maxParticles), 0), float(kParticleLimit)));
    c.duration = read.number("duration", c.duration);
    // Any negative duration is folded into the one constant that ParticleSystem::update compares
    // for equality.
    if (c.duration < 0)
        c.duration = kDurationForever;
    c.life = read.atLeast("particleLifespan", c.life, 0);
    c.lifeVariance = read.number("particleLifespanVariance", c.lifeVariance);
    // Without a rate, emission is set to keep the system about full: 100 particles living 2
    // seconds give 50 per second. A life of 0 gives rate 0, which emits nothing. A key that is
    // present but not numeric falls back to the config's own rate, not to this derived one.
    c.emissionRate = root.find("emissionRate") ? read.atLeast("emissionRate", c.emissionRate, 0)
                                               : (c.life > 0 ? float(c.maxParticles) / c.life : 0);
    c.angle = read.number("angle", c.angle);
    c.angleVariance = read.number("angleVariance", c.angleVariance);
    // Falls back to 0 rather than to the config's current value, so a missing key clears the
    // field. Gravity, both acceleration variances and the rotation speed variance do the same.
    c.sourcePositionVariance =
        Vec2(read.number("sourcePositionVariancex", 0), read.number("sourcePositionVariancey", 0));
    // The last argument is the number of enumerators and has to grow with the enum.
    c.emitterType = read.choice("emitterType", c.emitterType, 2);
    c.positionType = read.choice("positionType", c.positionType, 3);

    c.gravity = Vec2(read.number("gravityx", 0), read.number("gravityy", 0));
    c.speed = read.number("speed", c.speed);
    c.speedVariance = read.number("speedVariance", c.speedVariance);
    c.radialAcceleration = read.number("radialAcceleration", c.radialAcceleration);
    // The key is shortened to Accel here, unlike the one for the acceleration itself; the same
    // goes for the tangential pair.
    c.radialAccelerationVariance = read.number("radialAccelVariance", 0);
    c.tangentialAcceleration = read.number("tangentialAcceleration", c.tangentialAcceleration);
    c.tangentialAccelerationVariance = read.number("tangentialAccelVariance", 0);

    // The file's maximum radius is where a particle starts and its minimum is where it ends. Their
    // order is not checked, so a larger minimum makes particles move outward.
    c.startRadius = read.number("maxRadius", c.startRadius);
    c.startRadiusVariance = read.number("maxRadiusVariance", c.startRadiusVariance);
    c.endRadius = read.number("minRadius", c.endRadius);
    c.endRadiusVariance = read.number("minRadiusVariance", c.endRadiusVariance);
    c.degreesPerSecond = read.number("rotatePerSecond", c.degreesPerSecond);
    c.degreesPerSecondVariance = read.number("rotatePerSecondVariance", 0);

    c.startColor = read.color("startColor", c.startColor);
    // Variances use the same reader as colours, so they are limited to 0..1 too.
    c.startColorVariance = read.color("startColorVariance", c.startColorVariance);
    c.finishColor = read.color("finishColor", c.finishColor);
    c.finishColorVariance = read.color("finishColorVariance", c.finishColorVariance);

    c.startSize = read.atLeast("startParticleSize", c.startSize, 0);
    c.startSizeVariance = read.number("startParticleSizeVariance", c.startSizeVariance);
    c.finishSize = read.number("finishParticleSize", c.finishSize);
    // emitParticle tests for this exact constant, so every negative size is turned into it and
    // means that the size stays constant.
    if (c.finishSize < 0)
        c.finishSize = kSizeOfStart;
    c.finishSizeVariance = read.number("finishParticleSizeVariance", c.finishSizeVariance);

    c.startSpin = read.number("rotationStart", c.startSpin);
    c.startSpinVariance = read.number("rotationStartVariance", c.startSpinVariance);
    c.endSpin = read.number("rotationEnd", c.endSpin);
    c.endSpinVariance = read.number("rotationEndVariance", c.endSpinVariance);

    c.textureFileName = root.textFor("textureFileName", c.textureFileName);
    // Checked only for being a whole number within int range, not for naming a known blend factor.
    c.blendSource = read.integer("blendFuncSource", c.blendSource);
    c.blendDestination = read.integer("blendFuncDestination", c.blendDestination);
    return true;
}

}  // namespace eng
