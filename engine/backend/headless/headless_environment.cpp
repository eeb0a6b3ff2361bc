/*
 * Swaps process-wide services for test doubles in the constructor, as the options ask, and puts
 * the earlier ones back in the destructor. The members named previous hold what was replaced, and
 * the destructor undoes only the parts that were set up. Since the state is global, overlapping
 * environments must be destroyed in reverse order of creation.
 */
#include "engine/backend/headless/headless_environment.h"

#include <cassert>
#include <utility>

#include "engine/base/autorelease_pool.h"
#include "engine/platform/file_utils.h"
#include "engine/scene/texture_cache.h"

namespace eng {

HeadlessEnvironment::HeadlessEnvironment(Options options) {
    // Installed first and restored last, so messages logged by the other steps reach this sink
    // too.
    if (options.logSink)
        previousLogSink_ = setLogSink(std::move(options.logSink));
    if (options.director) {
        // A session supplies its own clock, so manualClock counts only when no director is
        // requested.
        session_.emplace();
    } else if (options.manualClock) {
        clock_.emplace();
        previousClock_ = &eng::clock();
        setClock(&*clock_);
    }
    if (options.store) {
        // A flag of its own records the swap, so the destructor needn't infer it from the value of
        // previousStore_.
        storeInstalled_ = true;
        previousStore_ = KeyValueStore::setInstance(std::move(options.store));
    }
    if (options.recordingAudio) {
        audio_.emplace();
        previousAudio_ = &AudioEngine::instance();
        AudioEngine::install(&*audio_);
    }
    if (options.language)
        previousLanguage_ = Device::overrideLanguage(options.language);
    if (options.seed) {
        // Copies the generator's whole state, so the destructor can resume the earlier sequence
        // exactly where it stood.
        previousRandom_ = random();
        random().seed(*options.seed);
    }
    if (options.searchPaths) {
        FileUtils& files = FileUtils::instance();
        // Default paths are remembered as an empty list, which the destructor passes back to
        // setSearchPaths.
        previousSearchPaths_ = files.usesDefaultSearchPaths() ? std::vector<std::string>()
                                                              : files.getSearchPaths();
        files.setSearchPaths(std::move(*options.searchPaths));
    }
    emptyTextureCache_ = options.emptyTextureCache;
    if (emptyTextureCache_)
        TextureCache::instance().removeAllTextures();
}

HeadlessEnvironment::~HeadlessEnvironment() {
    if (previousSearchPaths_)
        FileUtils::instance().setSearchPaths(std::move(*previousSearchPaths_));
    if (previousRandom_)
        random() = *previousRandom_;
    if (previousLanguage_)
        Device::overrideLanguage(*previousLanguage_);
    // The recorder is a member and dies after this body, so the engine must stop pointing at it
    // first. The same holds for the clock below.
    if (audio_)
        AudioEngine::install(previousAudio_);
    if (storeInstalled_)
        KeyValueStore::setInstance(std::move(previousStore_));
    if (session_) {
        // Ended before the pool is drained, so that objects autoreleased during shutdown are let
        // go here too.
        session_.reset();
        AutoreleasePool::instance().drain();
    }
    if (clock_)
        setClock(previousClock_);
    // Emptied again so that textures loaded during this run don't carry over to the next.
    if (emptyTextureCache_)
        TextureCache::instance().removeAllTextures();
    if (previousLogSink_)
        setLogSink(std::move(*previousLogSink_));
}

ManualClock& HeadlessEnvironment::clock() {
    // Either source will do: the session's clock if the director was booted, else the standalone
    // one.
    assert((session_ || clock_) && "the environment has no manual clock");
    return session_ ? session_->clock() : *clock_;
}

RecordingAudio& HeadlessEnvironment::audio() {
    assert(audio_ && "the environment has no recording audio");
    return *audio_;
}

const RecordingAudio& HeadlessEnvironment::audio() const {
    assert(audio_ && "the environment has no recording audio");
    return *audio_;
}

NullRenderer& HeadlessEnvironment::renderer() {
    assert(session_ && "the environment did not boot the director");
    return session_->renderer();
}

void HeadlessEnvironment::stepFrame(double seconds) {
    assert(session_ && "the environment did not boot the director");
    session_->stepFrame(seconds);
}

}  // namespace eng
