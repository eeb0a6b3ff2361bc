/*
 * Simulates a particle emitter frame by frame. A config, read from a plist or built in code, is
 * copied in by init; entering a running scene schedules update(), which emits new particles at the
 * configured rate, then ages and moves the live ones. Emission stops once the duration has passed
 * or stopSystem() is called, while live particles play out. A particle stores an offset plus the
 * birth place recorded at emission, and getParticlePositions() joins the two in this node's space
 * for drawing.
 */
#include "engine/scene/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/base/random.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/plist.h"
#include "engine/scene/texture.h"
#include "engine/scene/texture_cache.h"

namespace eng {

namespace {

constexpr float kRadiansPerDegree = 3.14159265358979f / 180;

// value +/- variance, uniformly.
float spread(float value, float variance) {
    // Maps a 0..1 pick to -1..1 before scaling, so value 10 with variance 2 gives 8 to 12. A zero
    // variance still consumes one pick.
    return value + variance * float(random().real01() * 2 - 1);
}

Color4F spreadColor(const Color4F& value, const Color4F& variance) {
    auto unit = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    // One pick per component, in a fixed order, so seeded runs repeat.
    float r = unit(spread(value.r, variance.r));
    float g = unit(spread(value.g, variance.g));
    float b = unit(spread(value.b, variance.b));
    float a = unit(spread(value.a, variance.a));
    return Color4F(r, g, b, a);
}

// The change per second that gets from `from` to `to` over a life.
float perSecond(float from, float to, float life) {
    // A zero life gives a rate of 0 instead of a division by zero. Going from 10 to 4 over 2
    // seconds gives -3 per second.
    return life > 0 ? (to - from) / life : 0;
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistPath) {
    PlistValue root;
    ParticleSystemConfig config;
    // Both steps run before any node is allocated, so a bad file leaves nothing to release.
    if (!loadPlistFile(plistPath, &root) ||
        !ParticleSystemConfig::fromPlist(root, plistPath, &config))
        return nullptr;
    return createAutoreleased<ParticleSystem>(
        [&](ParticleSystem& s) { return s.init(config, plistPath); });
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleSystemConfig& config) {
    // This config has not been through fromPlist and its corrections, which is why init and update
    // guard against a negative maxParticles themselves.
    return createAutoreleased<ParticleSystem>(
        [&](ParticleSystem& s) { return s.init(config, ""); });
}

bool ParticleSystem::init(const ParticleSystemConfig& config, const std::string& plistPath) {
    config_ = config;
    // The clamp comes before the cast because a negative int would become a huge size_t.
    particles_.reserve(std::size_t(std::max(config_.maxParticles, 0)));
    if (!config_.textureFileName.empty()) {
        // Next to the file first, as the name stands otherwise.
        std::string path = pathBesidePlist(plistPath, config_.textureFileName);
        if (!FileUtils::instance().isFileExist(path))
            path = config_.textureFileName;
        texture_.reset(TextureCache::instance().addImage(path));
    }
    return true;
}

void ParticleSystem::stopSystem() {
    active_ = false;
    // Drops the fraction of an interval saved up so far.
    emitCounter_ = 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::update(float dt) {
    if (active_) {
        const std::size_t capacity = std::size_t(std::max(config_.maxParticles, 0));
        if (config_.emissionRate > 0) {
            const float interval = 1 / config_.emissionRate;
            // Time is saved up only while there is room; otherwise a long spell at full capacity
            // would be followed by a burst as soon as particles died.
            if (particles_.size() < capacity)
                emitCounter_ += dt;
            // Emits one particle per whole interval and carries the rest over. At 10 per second
            // with an empty counter, a dt of 0.25 emits two and leaves about 0.05 for the next
            // frame.
            while (particles_.size() < capacity && emitCounter_ > interval) {
                emitParticle();
                emitCounter_ -= interval;
            }
        }
        // Checked after emission, so the frame that crosses the duration still emits.
        elapsed_ += dt;
        if (config_.duration != ParticleSystemConfig::kDurationForever &&
            elapsed_ > config_.duration)
            stopSystem();
    }

    // Dead particles are replaced by the last one, so the walk stays in bounds.
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& particle = particles_[i];
        // Particles emitted above are aged by the full dt too, so one whose life is no longer than
        // dt is gone before it is ever drawn.
        particle.timeToLive -= dt;
        if (particle.timeToLive > 0) {
            moveParticle(particle, dt);
            ++i;
        } else {
            // The index stays put so that the particle moved into this slot is aged in the same
            // pass. This changes the order of particles_.
            particle = particles_.back();
            particles_.pop_back();
        }
    }

    // Kept as the last step, since removal runs cleanup on this node and may drop its parent's
    // reference.
    if (!active_ && particles_.empty() && autoRemoveOnFinish_ && getParent())
        removeFromParentAndCleanup(true);
}

void ParticleSystem::emitParticle() {
    const ParticleSystemConfig& c = config_;
    Particle p;
    // A variance larger than the life could give a negative time; at 0 all the rates below become
    // 0 and the particle dies at its first ageing.
    p.timeToLive = std::max(0.0f, spread(c.life, c.lifeVariance));
    p.position = Vec2(spread(0, c.sourcePositionVariance.x), spread(0, c.sourcePositionVariance.y));
    // Recorded once at birth, so with the free and relative types a particle does not follow later
    // moves of the emitter.
    p.birthPlace = emitterPlace();

    p.color = spreadColor(c.startColor, c.startColorVariance);
    const Color4F end = spreadColor(c.finishColor, c.finishColorVariance);
    p.colorPerSecond = Color4F(
        perSecond(p.color.r, end.r, p.timeToLive), perSecond(p.color.g, end.g, p.timeToLive),
        perSecond(p.color.b, end.b, p.timeToLive), perSecond(p.color.a, end.a, p.timeToLive));

    p.size = std::max(0.0f, spread(c.startSize, c.startSizeVariance));
    // With kSizeOfStart the rate stays 0 and the particle keeps its starting size.
    if (c.finishSize != ParticleSystemConfig::kSizeOfStart) {
        const float endSize = std::max(0.0f, spread(c.finishSize, c.finishSizeVariance));
        p.sizePerSecond = perSecond(p.size, endSize, p.timeToLive);
    }

    p.rotation = spread(c.startSpin, c.startSpinVariance);
    p.rotationPerSecond = perSecond(p.rotation, spread(c.endSpin, c.endSpinVariance), p.timeToLive);

    const float angle = spread(c.angle, c.angleVariance) * kRadiansPerDegree;
    if (c.emitterType == EmitterType::kGravity) {
        const float speed = spread(c.speed, c.speedVariance);
        p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAcceleration = spread(c.radialAcceleration, c.radialAccelerationVariance);
        p.tangentialAcceleration =
            spread(c.tangentialAcceleration, c.tangentialAccelerationVariance);
    } else {
        // The radius fields replace velocity here. The position picked above is overwritten by the
        // first moveParticle call, which derives it from angle and radius.
        p.angle = angle;
        p.radius = spread(c.startRadius, c.startRadiusVariance);
        p.radiusPerSecond =
            perSecond(p.radius, spread(c.endRadius, c.endRadiusVariance), p.timeToLive);
        p.angularSpeed = spread(c.degreesPerSecond, c.degreesPerSecondVariance) * kRadiansPerDegree;
    }
    particles_.push_back(p);
}

void ParticleSystem::moveParticle(Particle& p, float dt) const {
    if (config_.emitterType == EmitterType::kGravity) {
        Vec2 radial;
        // At the exact origin there is no outward direction, so radial stays zero and neither
        // radial nor tangential acceleration acts.
        const float distance = p.position.length();
        if (distance > 0)
            radial = p.position / distance;
        // The radial direction turned a quarter turn counter-clockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAcceleration;
        // Velocity changes before position, so the new speed counts in this step. From rest,
        // gravity (0, -100) and dt 0.1 give velocity (0, -10) and a move of (0, -1).
        p.velocity += (radial * p.radialAcceleration + tangential + config_.gravity) * dt;
        p.position += p.velocity * dt;
    } else {
        p.angle += p.angularSpeed * dt;
        p.radius += p.radiusPerSecond * dt;
        // The negated terms put angle 0 on the left: radius 50 gives (-50, 0).
        p.position = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
    }
    auto unit = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    p.color = Color4F(
        unit(p.color.r + p.colorPerSecond.r * dt), unit(p.color.g + p.colorPerSecond.g * dt),
        unit(p.color.b + p.colorPerSecond.b * dt), unit(p.color.a + p.colorPerSecond.a * dt));
    p.size = std::max(0.0f, p.size + p.sizePerSecond * dt);
    p.rotation += p.rotationPerSecond * dt;
}

Vec2 ParticleSystem::emitterPlace() const {
    // The space chosen here must match the inverse transform in getParticlePositions(): world for
    // free, parent for relative, and no birth place for grouped.
    switch (config_.positionType) {
        case PositionType::kFree:
            return convertToWorldSpace(Vec2());
        case PositionType::kRelative:
            return getPosition();
        case PositionType::kGrouped:
            break;
    }
    return Vec2();
}

std::vector<Vec2> ParticleSystem::getParticlePositions() const {
    // Birth places are world or parent points; bring them into this node.
    AffineTransform toNode;
    if (config_.positionType == PositionType::kFree)
        toNode = getWorldToNodeTransform();
    else if (config_.positionType == PositionType::kRelative)
        toNode = getNodeToParentTransform().inverse();
    std::vector<Vec2> positions;
    positions.reserve(particles_.size());
    for (const Particle& p : particles_) {
        // The offset is added untransformed, in this node's axes. For an unscaled, unrotated free
        // emitter that moved from x 100 to x 130, a birth place at 100 maps to -30, so an offset
        // of 5 draws at -25.
        positions.push_back(config_.positionType == PositionType::kGrouped
                                ? p.position
                                : p.position + toNode.apply(p.birthPlace));
    }
    return positions;
}

}  // namespace eng
