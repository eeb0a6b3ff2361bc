#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/backend/headless/headless_environment.h"
#include "engine/platform/device.h"

namespace play_driver {

// The process-wide state one headless game runs on: a headless environment
// with the director booted, the recording audio engine, the player's store,
// the language and the random seed, plus the resource decryption on the file
// reader and the game's singletons released on entry. The destructor leaves
// the play screen, releases the game's singletons again and lets the
// environment put back what it replaced; a moved writable path goes back to
// the one from the process environment. So runs in one process do not leak
// into each other. One at a time.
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

    eng::ManualClock& clock() { return environment_->clock(); }
    eng::RecordingAudio& audio() { return environment_->audio(); }

  private:
    // Moves the writable path to options.dataDir (when set) and opens the
    // store there; a store in memory otherwise or when it cannot be opened.
    std::unique_ptr<eng::KeyValueStore> openStore(const Options& options);

    bool movedWritablePath_ = false;
    std::string storeFailure_;
    std::optional<eng::HeadlessEnvironment> environment_;
};

}  // namespace play_driver
