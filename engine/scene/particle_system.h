#pragma once

#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/scene/node.h"
#include "engine/scene/particle_system_config.h"

namespace eng {

class Texture;

// A particle emitter loaded from a ".plist" particle file. It emits while
// active (for the file's duration, or forever), moves its particles every
// frame in update(dt) while it is in a running scene, and can remove itself
// from its parent once it has stopped and its last particle has died. Every
// random pick goes through eng::random(), so a seeded run repeats exactly.
class ParticleSystem : public Node {
  public:
    using PositionType = ParticleSystemConfig::PositionType;
    using EmitterType = ParticleSystemConfig::EmitterType;

    // Null, with a log line naming the file, when it is missing, is not a
    // property list or holds no dictionary. A texture that cannot be loaded
    // is logged and the particles are drawn untextured.
    static ParticleSystem* create(const std::string& plistPath);
    // A system made in code: no file, so no texture.
    static ParticleSystem* createWithConfig(const ParticleSystemConfig& config);

    const ParticleSystemConfig& getConfig() const { return config_; }
    void setPositionType(PositionType type) { config_.positionType = type; }
    PositionType getPositionType() const { return config_.positionType; }
    // When set, a system that has stopped emitting removes itself from its
    // parent (with cleanup) in the frame its last particle dies. Off by default.
    void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    // Whether it is still emitting.
    bool isActive() const { return active_; }
    // Stops emitting; live particles play out.
    void stopSystem();

    // One live particle. `position` is measured from its birth place (see
    // getParticlePositions); sizes are diameters in points, colours 0..1,
    // rotation clockwise degrees, times seconds.
    struct Particle {
        Vec2 position;
        Vec2 birthPlace;  // the emitter's world / parent position at birth
        Color4F color;
        Color4F colorPerSecond;
        float size = 0;
        float sizePerSecond = 0;
        float rotation = 0;
        float rotationPerSecond = 0;
        float timeToLive = 0;
        // Gravity emitters.
        Vec2 velocity;
        float radialAcceleration = 0;
        float tangentialAcceleration = 0;
        // Radius emitters: angle around the emitter and its change, radians.
        float angle = 0;
        float angularSpeed = 0;
        float radius = 0;
        float radiusPerSecond = 0;
    };
    const std::vector<Particle>& getParticles() const { return particles_; }
    std::size_t getParticleCount() const { return particles_.size(); }
    // Where to draw each particle now, in this node's space whatever the
    // position type, in the order of getParticles().
    std::vector<Vec2> getParticlePositions() const;

    // For the renderer: the file's texture (null when none) and blend factors.
    Texture* getTexture() const { return texture_.get(); }
    int getBlendSource() const { return config_.blendSource; }
    int getBlendDestination() const { return config_.blendDestination; }

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    bool isDrawable() const override { return !particles_.empty(); }
    DrawKind drawKind() const override { return DrawKind::ParticleSystem; }

  private:
    // `plistPath` is empty for a system made from a config.
    bool init(const ParticleSystemConfig& config, const std::string& plistPath);
    void emitParticle();
    void moveParticle(Particle& particle, float dt) const;
    // The point particles are measured from, per position type (see birthPlace).
    Vec2 emitterPlace() const;

    ParticleSystemConfig config_;
    RefPtr<Texture> texture_;
    std::vector<Particle> particles_;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;
};

}  // namespace eng
