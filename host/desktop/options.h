#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/device.h"
#include "host/play_driver/game_choice.h"

namespace host {

// What the desktop program is told on its command line. The game's start-up
// reads the same options.
struct HostOptions {
    static constexpr int kDefaultFrames = 60;
    // The game counts local seconds in an int: the latest wall clock any time
    // zone can still hold.
    static constexpr int64_t kMaxNow = 2147483647 - 86400;
    static constexpr int kMaxFrames = 1000000;
    // 256 sample frames at 44.1 kHz is 5.8 ms: a tap is heard sooner than
    // with 512, which stays for devices that cannot keep up.
    static constexpr int kDefaultAudioBufferFrames = 256;

    std::optional<eng::Language> language;  // --lang en|zh
    std::string dataDir;                    // --data DIR: the writable path
    // --seed N: the random source's seed; none: from the clock in a window,
    // the source's fixed seed headless.
    std::optional<uint64_t> seed;
    std::string screenshot;                 // --screenshot FILE (.png or .jpg)
    // --frames N: the screenshot is taken after this many frames; a headless
    // run lasts this long. None: see runFrames().
    std::optional<int> frames;
    // --taps FILE: touches (and clock lines) played from start-up (frame 0
    // the first frame).
    std::string tapsFile;
    // --now SECONDS: the wall clock's start, seconds since the Unix epoch;
    // none: a fixed day headless, the real time in a window.
    std::optional<int64_t> now;
    bool stats = false;     // --stats: frame times printed on exit
    bool headless = false;  // --headless: no window, even with a display
    // --audio-buffer 256|512: sample frames per mixing buffer.
    int audioBufferFrames = kDefaultAudioBufferFrames;
    // --style 1001|1002: the interface style, stored when the game has
    // started up, before its first frame (and the style of --song's game).
    std::optional<int> style;
    // --song ID [--type 100..103]: this game starts as soon as the title
    // screen is up (a Music id for Classic, else a CompetitiveMode id of the
    // mode).
    std::optional<play_driver::GameChoice> game;
};

// Parses the arguments after the program name. False, with one line in
// `error`, for an unknown option, a missing or bad value, or --type without
// --song.
bool parseHostOptions(const std::vector<std::string>& args, HostOptions* options,
                      std::string* error);
// The options, one per line, and the environment variables the program reads,
// for a usage message.
const char* hostOptionsUsage();

// Puts the language and the writable path in force (the host seeds the
// random source once it knows whether a window opened).
void applyHostOptions(const HostOptions& options);

}  // namespace host
