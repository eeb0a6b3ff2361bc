// The particle painter: one square per live particle.
#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/sdl_canvas.h"
#include "engine/backend/sdl/sdl_painters.h"
#include "engine/backend/sdl/sdl_texture_store.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/texture.h"

namespace eng {
namespace {

constexpr int kGlOne = 1;  // the blend factor particle files write for "add"
constexpr float kRadiansPerDegree = 3.14159265358979f / 180;

// SDL has no arbitrary blend factors on every renderer: a destination factor
// of one is additive, everything else blends by alpha (our images are not
// premultiplied, so the usual one / one-minus-source-alpha pair blends too).
SDL_BlendMode blendModeOf(const ParticleSystem& system) {
    return system.getBlendDestination() == kGlOne ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

bool anyTurned(const std::vector<ParticleSystem::Particle>& particles) {
    for (const ParticleSystem::Particle& particle : particles)
        if (std::fmod(particle.rotation, 360.0f) != 0)
            return true;
    return false;
}

}  // namespace

void paintParticles(const ParticleSystem& system, SdlPaintContext& context) {
    Texture* texture = system.getTexture();
    const SdlImage* image = texture ? &context.textures.get(*texture) : nullptr;
    if (image && !image->texture)
        image = nullptr;  // drawn untextured, as the file failed
    const std::vector<ParticleSystem::Particle>& particles = system.getParticles();
    const std::vector<Vec2> positions = system.getParticlePositions();
    const std::size_t count = std::min(particles.size(), positions.size());
    const uint8_t opacity = system.getDisplayedOpacity();
    const SDL_BlendMode blend = blendModeOf(system);

    // Upright squares are copies (or fills), much cheaper than triangles in software.
    if (context.canvas.isUpright() && !anyTurned(particles)) {
        for (std::size_t i = 0; i < count; ++i) {
            const float size = particles[i].size;
            if (size <= 0)
                continue;
            const Rect square(positions[i] - Vec2(size, size) / 2, Size(size, size));
            const SDL_Color color = sdlColor(particles[i].color, opacity);
            if (image)
                context.canvas.drawImage(*image,
                                         Rect(0, 0, float(image->width), float(image->height)),
                                         square, color, false, false, blend);
            else
                context.canvas.fillRect(square, color);
        }
        return;
    }
    const Vec2 coords[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (std::size_t i = 0; i < count; ++i) {
        const ParticleSystem::Particle& particle = particles[i];
        const float half = particle.size / 2;
        if (half <= 0)
            continue;
        // Clockwise spin in a y-up space.
        const float angle = particle.rotation * kRadiansPerDegree;
        const float c = std::cos(angle) * half;
        const float s = std::sin(angle) * half;
        const Vec2 center = positions[i];
        const Vec2 corners[4] = {center + Vec2(-c - s, s - c), center + Vec2(c - s, -s - c),
                                 center + Vec2(c + s, -s + c), center + Vec2(-c + s, s + c)};
        context.canvas.addQuad(corners, coords, sdlColor(particle.color, opacity));
    }
    context.canvas.drawTriangles(image, blend);
}

}  // namespace eng
