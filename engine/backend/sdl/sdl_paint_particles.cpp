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

// A particle's own space: centred on it, spun clockwise in the node's y-up space.
AffineTransform particleSpace(const ParticleSystem::Particle& particle, Vec2 center) {
    // Whole turns stay exactly upright, for the upright fast paths.
    if (std::fmod(particle.rotation, 360.0f) == 0)
        return AffineTransform{1, 0, 0, 1, center.x, center.y};
    const float angle = particle.rotation * kRadiansPerDegree;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return AffineTransform{c, -s, s, c, center.x, center.y};
}

}  // namespace

void paintParticles(const ParticleSystem& system, SdlPaintContext& context) {
    Texture* texture = system.getTexture();
    const SdlImage* image = texture ? &context.textures.get(*texture) : nullptr;
    if (image && !image->isLoaded())
        image = nullptr;  // drawn untextured, as the file failed
    const std::vector<ParticleSystem::Particle>& particles = system.getParticles();
    const std::vector<Vec2> positions = system.getParticlePositions();
    const std::size_t count = std::min(particles.size(), positions.size());
    const uint8_t opacity = system.getDisplayedOpacity();
    const SDL_BlendMode blend = blendModeOf(system);

    // Each square is an image copy (or a fill), upright or turned: far cheaper
    // than triangles in software.
    SdlCanvas& canvas = context.canvas;
    const AffineTransform nodeToPixels = canvas.getTransform();
    for (std::size_t i = 0; i < count; ++i) {
        const float size = particles[i].size;
        if (size <= 0)
            continue;
        canvas.setTransform(particleSpace(particles[i], positions[i]).then(nodeToPixels));
        const Rect square(-size / 2, -size / 2, size, size);
        const SDL_Color color = sdlColor(particles[i].color, opacity);
        if (image)
            canvas.drawImage(*image, Rect(0, 0, float(image->width), float(image->height)), square,
                             color, false, false, blend);
        else
            canvas.fillRect(square, color);
    }
    canvas.setTransform(nodeToPixels);
}

}  // namespace eng
