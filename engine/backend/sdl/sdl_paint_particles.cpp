// The particle painter: one quad per live particle, all in one draw.
#include <cmath>

#include "engine/backend/sdl/sdl_mesh.h"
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

}  // namespace

void paintParticles(const ParticleSystem& system, SdlPaintContext& context) {
    Texture* texture = system.getTexture();
    SDL_Texture* sdlTexture =
        texture && texture->getPixelsWide() > 0 && texture->getPixelsHigh() > 0
            ? context.textures.get(*texture)
            : nullptr;
    const std::vector<ParticleSystem::Particle>& particles = system.getParticles();
    const std::vector<Vec2> positions = system.getParticlePositions();
    const uint8_t opacity = system.getDisplayedOpacity();
    const Vec2 coords[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (std::size_t i = 0; i < particles.size() && i < positions.size(); ++i) {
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
        context.mesh.addQuad(corners, coords, sdlColor(particle.color, opacity));
    }
    const SDL_BlendMode blend = blendModeOf(system);
    if (sdlTexture) {
        SDL_SetTextureBlendMode(sdlTexture, blend);
        context.mesh.draw(context.renderer, sdlTexture);
        SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
    } else {
        SDL_SetRenderDrawBlendMode(context.renderer, blend);
        context.mesh.draw(context.renderer, nullptr);
        SDL_SetRenderDrawBlendMode(context.renderer, SDL_BLENDMODE_BLEND);
    }
}

}  // namespace eng
