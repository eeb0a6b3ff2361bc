/*
 * Turns the argument list into a HostOptions in one pass from left to right; applyHostOptions()
 * later hands two of the values to the engine. Values are stored as they are read, so a repeated
 * option keeps its last value, and after a failure the struct still holds what came before the bad
 * argument. The song, its type and its style may come in any order, so they are gathered in a
 * local GameChoice and stored after the loop.
 */
#include "options.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>

#include "data/DekaronDataManager.h"
#include "engine/platform/file_utils.h"

namespace host {
namespace {

// Digits alone are accepted, because std::stoull by itself skips leading blanks, wraps "-1" to a
// huge number and reads "12x" as 12. `max` is inclusive. When the number is above `max`, *value
// has been overwritten although the result is false.
bool parseCount(const std::string& text, unsigned long long max, unsigned long long* value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    try {
        *value = std::stoull(text);
    } catch (const std::out_of_range&) {
        // Reached by digits too large for 64 bits, such as 99999999999999999999.
        return false;
    }
    return *value <= max;
}

}  // namespace

// One string literal, so the pointer stays valid for the whole run. The limits and defaults in it
// are typed by hand (60 frames, buffer 256, 18 store frames), so a change to the constants or to
// the checks in parseHostOptions() has to be made here as well.
const char* hostOptionsUsage() {
    return "  --lang en|zh         the game's language (default: from the locale)\n"
           "  --data DIR           where saved data goes (the writable path)\n"
           "  --seed N             seed of the random source (default: from the clock in a\n"
           "                       window, fixed headless)\n"
           "  --screenshot FILE    save a frame as FILE (.png or .jpg), then exit\n"
           "  --frames N           frames before the screenshot; length of a headless run\n"
           "                       (60; with --taps, until 60 after the script's last line)\n"
           "  --taps FILE          touches played from start-up, a line per touch:\n"
           "                       FRAME X Y [ID [down|up]] in window points of 640 x 1136,\n"
           "                       origin bottom left, frame 0 the first; no phase: a tap;\n"
           "                       FRAME clock SECONDS sets the wall clock from that frame\n"
           "  --now SECONDS        the wall clock at start-up, seconds since 1970 (default:\n"
           "                       2026-01-01 headless, the real time in a window)\n"
           "  --stats              print update and draw times per frame on exit\n"
           "  --headless           no window, even when a display is available\n"
           "  --audio-buffer N     sample frames per sound buffer: 256 (default, a tap is\n"
           "                       heard sooner) or 512; --stats counts the late ones\n"
           "  --song ID            play this song right after start-up (a Music id; with\n"
           "                       --type 101..103 a CompetitiveMode id of that mode)\n"
           "  --type T             the game type of --song: 100 classic (default), 101..103\n"
           "  --style S            the interface style: 1001 or 1002, stored at start-up\n"
           "\n"
           "environment:\n"
           "  TILES_LANG=zh|en     the language when --lang is not given\n"
           "  LC_ALL, LC_MESSAGES, LANG\n"
           "                       the locale, else: one starting \"zh\" chooses Chinese\n"
           "  TILES_WRITABLE_PATH  where saved data goes when --data is not given\n"
           "  XDG_DATA_HOME        else saved data goes to $XDG_DATA_HOME/tiles/ (absolute)\n"
           "  HOME                 else to $HOME/.local/share/tiles/\n"
           "  TILES_RESOURCES      the Resources folder to read (default: the source tree's)\n"
           "  TILES_GENERATED_RESOURCES\n"
           "                       the generated assets (default: those of the build)\n"
           "  TILES_SYSTEM_FONT    the TrueType file behind every system-font name\n"
           "                       (default: DejaVu Sans, DejaVu Sans Bold for bold names)\n"
           "  FONTCONFIG_FILE      fontconfig's configuration, where the font for Chinese\n"
           "                       text is looked up\n"
           "  TILES_STORE=fail|owned\n"
           "                       how the simulated store answers a purchase (headless:\n"
           "                       18 frames after it, and the run waits for the answer)\n"
           "  TILES_GAME_SERVER, TILES_GAME_SERVER_FALLBACK, TILES_RANKING_SERVER\n"
           "                       the game server, its fallback and the ranking server\n"
           "                       (scheme and host; default: the build's loopback ones)\n"
           "  DISPLAY, WAYLAND_DISPLAY\n"
           "                       the display for the window; without one (and without\n"
           "                       SDL_VIDEODRIVER) the game runs headless\n"
           "  SDL_VIDEODRIVER      SDL's video driver; set, a window is opened with it\n"
           "  SDL_AUDIODRIVER      SDL's sound driver (headless default: the silent dummy)\n";
}

bool parseHostOptions(const std::vector<std::string>& args, HostOptions* options,
                      std::string* error) {
    play_driver::GameChoice game;
    std::optional<int> song;
    // Kept beside game.type, which cannot tell an explicit "--type 100" from the default.
    bool typeGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--stats") {
            options->stats = true;
            continue;
        }
        if (name == "--headless") {
            options->headless = true;
            continue;
        }
        // Names are checked before the value is looked for, so a misspelt last argument is
        // reported as unknown, not as lacking a value. A new option with a value has to be added
        // both here and to the chain below; with this list alone, its values would all be reported
        // as bad.
        if (name != "--lang" && name != "--data" && name != "--seed" && name != "--screenshot" &&
            name != "--frames" && name != "--song" && name != "--type" && name != "--style" &&
            name != "--audio-buffer" && name != "--taps" && name != "--now") {
            *error = "unknown option: " + name;
            return false;
        }
        if (i + 1 == args.size()) {
            *error = name + " needs a value";
            return false;
        }
        // The next argument is taken whatever it looks like: "--data --stats" stores "--stats" as
        // the folder and leaves the statistics off. The increment keeps the loop from reading the
        // value as an option.
        const std::string& value = args[++i];
        unsigned long long number = 0;
        // Each branch tests the name together with its value, so a known name with a refused value
        // falls through to the last else and its "bad value" message. parseCount() runs only when
        // the name before it matched.
        if (name == "--lang" && (value == "en" || value == "zh")) {
            options->language = value == "zh" ? eng::Language::Chinese : eng::Language::English;
        } else if (name == "--data" && !value.empty()) {
            options->dataDir = value;
        } else if (name == "--seed" && parseCount(value, UINT64_MAX, &number)) {
            options->seed = number;
        } else if (name == "--screenshot" && !value.empty()) {
            options->screenshot = value;
        } else if (name == "--frames" && parseCount(value, HostOptions::kMaxFrames, &number) &&
                   number > 0) {
            // The cast cannot overflow, as the count lies between 1 and 1000000.
            options->frames = int(number);
        } else if (name == "--now" &&
                   parseCount(value, static_cast<unsigned long long>(HostOptions::kMaxNow),
                              &number)) {
            // The largest value accepted is 2147483647 - 86400 = 2147397247.
            options->now = static_cast<int64_t>(number);
        } else if (name == "--taps" && !value.empty()) {
            options->tapsFile = value;
        } else if (name == "--audio-buffer" && (value == "256" || value == "512")) {
            options->audioBufferFrames = std::stoi(value);
        } else if (name == "--song" && parseCount(value, 1000000000, &number) && number > 0) {
            song = int(number);
        } else if (name == "--type" && parseCount(value, 103, &number) && number >= 100) {
            // The number is cast unchanged, so what the user types is the enum's own value.
            game.type = static_cast<GameType>(number);
            typeGiven = true;
        } else if (name == "--style" && (value == "1001" || value == "1002")) {
            // Stored twice: in the options for the interface, with or without a song, and in the
            // game choice, which is dropped when no --song is given.
            options->style = std::stoi(value);
            game.style = options->style;
        } else {
            *error = "bad value for " + name + ": \"" + value + "\"";
            return false;
        }
    }
    // Tested after the loop because "--type 101 --song 5" is as valid as the other order. --style
    // needs no such test, since it also works alone.
    if (!song && typeGiven) {
        *error = "--type needs --song";
        return false;
    }
    if (song) {
        game.songId = *song;
        options->game = game;
    }
    return true;
}

void applyHostOptions(const HostOptions& options) {
    if (options.language)
        eng::Device::overrideLanguage(options.language);
    // The folder is made absolute against the current directory at this moment, so "--data save"
    // started in /tmp means /tmp/save even if the process changes directory later.
    if (!options.dataDir.empty())
        eng::FileUtils::instance().setWritablePath(
            std::filesystem::absolute(options.dataDir).string());
}

}  // namespace host
