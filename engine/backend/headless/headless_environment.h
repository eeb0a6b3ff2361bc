#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/headless/headless_session.h"
#include "engine/backend/headless/recording_audio.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/platform/device.h"
#include "engine/platform/key_value_store.h"

namespace eng {

// The process-wide engine state a headless run or a test replaces, as one
// object. Each part is an option; the constructor installs the parts asked
// for and leaves the rest alone, the destructor puts each part back as it
// found it (in the reverse order). The environment owns the clock and the
// recording audio it installs and keeps the store it replaced until then.
//
// Environments nest: an inner one puts back what the outer one installed.
// Only one at a time may boot the director (HeadlessSession asserts it).
class HeadlessEnvironment {
  public:
    struct Options {
        // The director reset and booted on a manual clock with the null
        // renderer (a HeadlessSession); at the end the director is reset again
        // and the autorelease pool drained. Implies manualClock.
        bool director = false;
        // A manual clock installed as the engine clock.
        bool manualClock = false;
        // Taken over and installed as the key-value store (e.g.
        // KeyValueStore::createInMemory()); it is deleted at the end.
        std::unique_ptr<KeyValueStore> store;
        // A recording audio engine, owned by the environment, installed.
        bool recordingAudio = false;
        // Pinned as the device language.
        std::optional<Language> language;
        // The random source seeded; its state before is put back at the end.
        std::optional<uint64_t> seed;
        // The file search paths, tried in order; an empty list is the defaults.
        std::optional<std::vector<std::string>> searchPaths;
        // Where log lines go; installed first and put back last, so the
        // set-up and the tear-down log there too.
        LogSink logSink;
        // The texture cache emptied on entry and again at the end, once the
        // director is reset.
        bool emptyTextureCache = false;
    };

    explicit HeadlessEnvironment(Options options);
    ~HeadlessEnvironment();
    HeadlessEnvironment(const HeadlessEnvironment&) = delete;
    HeadlessEnvironment& operator=(const HeadlessEnvironment&) = delete;

    // The installed manual clock; asserts that one was asked for.
    ManualClock& clock();
    // The recording audio engine; asserts that it was asked for.
    RecordingAudio& audio();
    const RecordingAudio& audio() const;
    // The booted director's renderer; asserts the director option.
    NullRenderer& renderer();
    // Advances the clock by `seconds` and runs one frame; asserts the
    // director option.
    void stepFrame(double seconds = 1.0 / 60);

  private:
    std::optional<HeadlessSession> session_;
    std::optional<ManualClock> clock_;
    Clock* previousClock_ = nullptr;
    std::unique_ptr<KeyValueStore> previousStore_;
    bool storeInstalled_ = false;
    std::optional<RecordingAudio> audio_;
    AudioEngine* previousAudio_ = nullptr;
    std::optional<std::optional<Language>> previousLanguage_;
    std::optional<Random> previousRandom_;
    std::optional<std::vector<std::string>> previousSearchPaths_;  // {}: the defaults
    std::optional<LogSink> previousLogSink_;
    bool emptyTextureCache_ = false;
};

}  // namespace eng
