#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/backend/headless/headless_session.h"
#include "engine/backend/headless/recording_audio.h"
#include "engine/platform/device.h"

namespace play_driver {

// The process-wide state one headless game runs on: the director booted on a
// manual clock with the null renderer, the recording audio engine, the
// player's store, the language, the random seed and the resource decryption
// on the file reader. The destructor releases the game-data singletons and
// puts back the defaults of what it replaced (store, audio engine, language,
// writable path from the environment),
// so runs in one process do not leak into each other. One at a time.
class PlayEnvironment {
  public:
    struct Options {
        // The writable path holding the store "UserDefault.sqlite" (made when
        // missing); empty: a store in memory and the writable path untouched.
        std::string dataDir;
        std::optional<eng::Language> language;  // none: the device's
        uint64_t seed = 1;
    };

    explicit PlayEnvironment(const Options& options);
    ~PlayEnvironment();
    PlayEnvironment(const PlayEnvironment&) = delete;
    PlayEnvironment& operator=(const PlayEnvironment&) = delete;

    // False when the store file in dataDir could not be opened for writing
    // (also a read-only file); storeFailure() then names the file and why, and
    // the run has a store in memory.
    bool storeOpened() const { return storeFailure_.empty(); }
    const std::string& storeFailure() const { return storeFailure_; }

    eng::ManualClock& clock() { return session_->clock(); }
    eng::RecordingAudio& audio() { return audio_; }

  private:
    std::unique_ptr<eng::HeadlessSession> session_;
    eng::RecordingAudio audio_;
    bool movedWritablePath_ = false;
    std::string storeFailure_;
};

}  // namespace play_driver
