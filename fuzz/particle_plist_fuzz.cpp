// A particle file: the plist read into an emitter's settings, then the emitter
// run for a second of frames so every setting is used.
#include "engine/base/autorelease_pool.h"
#include "engine/base/random.h"
#include "engine/scene/particle_system.h"
#include "support/fuzz_engine.h"

namespace {

constexpr const char* kParticlePath = "particles/fuzz.plist";
constexpr int kFrames = 30;
constexpr float kFrameSeconds = 1.0f / kFrames;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpEngine();
    fuzz::placeEmptyFile(kParticlePath);
    fuzz::serveInputAs({"fuzz.plist"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setInput(data, size);
    eng::random().seed(1);
    if (eng::ParticleSystem* particles = eng::ParticleSystem::create(kParticlePath)) {
        for (int frame = 0; frame < kFrames; ++frame) {
            particles->update(kFrameSeconds);
        }
        particles->getParticlePositions();
    }
    eng::AutoreleasePool::instance().drain();
    return 0;
}
