/*
 * Plays one game from command-line arguments and prints its hand-over as JSON. The arguments
 * become a PlayOptions, from which the player and the data folder are made; the folder's path must
 * be in the environment options before the PlayEnvironment is built. The game then runs with its
 * log held back, and the hand-over is printed only if it succeeded. The parsing, file and folder
 * steps report failure as a non-empty string, which runPlayCommand prints before it returns a
 * non-zero code.
 */
#include "play_command.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "data/DekaronDataManager.h"
#include "held_log.h"
#include "host/play_driver/game_run.h"
#include "host/play_driver/play_environment.h"
#include "host/play_driver/player.h"
#include "host/play_driver/touch_script.h"

namespace host {
namespace {

namespace fs = std::filesystem;

struct PlayOptions {
    play_driver::GameChoice choice;
    std::string tapsFile;
    // Empty unless --miss-at was given; frame 0 is a valid value, so no number could stand for
    // "never".
    std::optional<int> missAt;
    std::string dataDir;
    play_driver::PlayEnvironment::Options environment;
};

// A decimal in [low, high]; false for anything else.
bool readNumber(const std::string& text, long long low, long long high, long long* value) {
    // At most 18 digits, so std::stoll cannot overflow and throw. Signs and spaces are refused
    // too: "-1" and " 5" both fail.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
        text.size() > 18)
        return false;
    *value = std::stoll(text);
    return *value >= low && *value <= high;
}

// Empty on success, else what is wrong.
std::string parseOptions(const std::vector<std::string>& args, bool withTaps, PlayOptions* out) {
    bool songGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        // The one option without a value, so it is handled before the check that a value follows.
        if (name == "--returning") {
            out->choice.returning = true;
            continue;
        }
        // Exactly one of --taps and --miss-at is known, depending on the command; the other is
        // reported as unexpected.
        const bool known = name == "--song" || name == "--type" || name == "--data" ||
                           name == "--seed" || name == "--lang" || name == "--style" ||
                           (withTaps ? name == "--taps" : name == "--miss-at");
        if (!known)
            return "unexpected argument: " + name;
        if (i + 1 == args.size())
            return name + " needs a value";
        const std::string& value = args[++i];
        // A known name with a value that fails its check matches no other branch and reaches the
        // last else: "--type 104" is outside 100 to 103 and gives: bad value for --type: "104". An
        // option given twice keeps its last value.
        long long number = 0;
        if (name == "--song" && readNumber(value, 1, 1000000000, &number)) {
            out->choice.songId = static_cast<int>(number);
            songGiven = true;
        } else if (name == "--type" && readNumber(value, 100, 103, &number)) {
            out->choice.type = static_cast<GameType>(number);
        } else if (name == "--style" && (value == "1001" || value == "1002")) {
            out->choice.style = std::stoi(value);
        } else if (name == "--seed" && readNumber(value, 0, 999999999999999999LL, &number)) {
            out->environment.seed = static_cast<uint64_t>(number);
        } else if (name == "--lang" && (value == "en" || value == "zh")) {
            out->environment.language =
                value == "zh" ? eng::Language::Chinese : eng::Language::English;
        } else if (name == "--data" && !value.empty()) {
            out->dataDir = value;
        } else if (name == "--taps" && !value.empty()) {
            out->tapsFile = value;
        } else if (name == "--miss-at" &&
                   readNumber(value, 0, play_driver::kDefaultMaxFrames - 1, &number)) {
            out->missAt = static_cast<int>(number);
        } else {
            return "bad value for " + name + ": \"" + value + "\"";
        }
    }
    if (!songGiven)
        return "--song is required";
    if (withTaps && out->tapsFile.empty())
        return "--taps is required";
    return {};
}

// Empty on success, else what is wrong with the file.
std::string readTouches(const std::string& file, std::vector<play_driver::ScriptedTouch>* out) {
    std::error_code error;
    // The overloads taking an error code return false on a file system error instead of throwing.
    if (!fs::exists(file, error))
        return "no such file: " + file;
    if (!fs::is_regular_file(file, error))
        return "not a file: " + file;
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened leaves the stream failed, neither good nor at its end, and
    // is told apart here from an empty one.
    if (!in.good() && !in.eof())
        return "cannot read: " + file;
    if (text.empty())
        return "empty file: " + file;
    std::string why;
    if (!play_driver::parseTouchScript(text, play_driver::kDefaultMaxFrames, out, &why))
        return file + ": " + why;
    return {};
}

// The writable folder of the run; a fresh one under the temp folder, removed
// with the object, unless one was named.
class DataFolder {
  public:
    // Empty on success, else what is wrong.
    std::string open(const std::string& named) {
        std::error_code error;
        if (!named.empty()) {
            // The result of the creation is not looked at: a folder that already exists is fine,
            // and the next check catches a path that is a file or could not be made.
            fs::create_directories(named, error);
            if (!fs::is_directory(named, error))
                return "not a folder: " + named;
            path_ = fs::absolute(named, error).string();
            return {};
        }
        // mkdtemp replaces the six X characters in this buffer, so afterwards the string holds the
        // path of the folder it made.
        std::string pattern = (fs::temp_directory_path(error) / "tiles-play-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return "cannot make a temporary data folder";
        path_ = temporary_ = pattern;
        return {};
    }
    ~DataFolder() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        if (!temporary_.empty())
            fs::remove_all(temporary_, ignored);
    }

    const std::string& path() const { return path_; }

  private:
    std::string path_;
    // Set only for a folder made by open(), so the destructor never deletes one the user named.
    std::string temporary_;
};

int fail(const char* name, const std::string& message, int code) {
    std::fprintf(stderr, "%s: %s\n", name, message.c_str());
    return code;
}

}  // namespace

std::string playCommandUsage(const char* name, bool withTaps) {
    return std::string(name) + " --song ID [--type 100|101|102|103]" +
           (withTaps ? " --taps FILE" : " [--miss-at FRAME]") +
           " [--returning] [--data DIR] [--seed N] [--lang en|zh] [--style 1001|1002]";
}

int runPlayCommand(const char* name, const std::vector<std::string>& args, bool withTaps) {
    PlayOptions options;
    if (const std::string why = parseOptions(args, withTaps, &options); !why.empty()) {
        std::fprintf(stderr, "%s: %s\nusage: %s\n", name, why.c_str(),
                     playCommandUsage(name, withTaps).c_str());
        return 2;
    }
    std::unique_ptr<play_driver::Player> player;
    if (withTaps) {
        std::vector<play_driver::ScriptedTouch> touches;
        // The taps file is read before the data folder is opened, so a bad file leaves no new
        // folder behind.
        if (const std::string why = readTouches(options.tapsFile, &touches); !why.empty())
            return fail(name, why, 1);
        player = std::make_unique<play_driver::ScriptedPlayer>(std::move(touches));
    } else {
        player = std::make_unique<play_driver::AutoPlayer>(options.missAt);
    }
    // Declared before the environment, so a temporary folder is removed only after the environment
    // using it is gone.
    DataFolder data;
    if (const std::string why = data.open(options.dataDir); !why.empty())
        return fail(name, why, 1);
    options.environment.dataDir = data.path();

    // One message on failure: the game's log lines are held back until the run has succeeded.
    HeldLog runLog;
    play_driver::HandOver handOver;
    std::string why;
    bool played = false;
    {
        // The inner scope ends the environment before the log is passed on, so lines logged while
        // it shuts down are held back too. If the store did not open, no game is played and
        // `played` stays false.
        play_driver::PlayEnvironment environment(options.environment);
        if (!environment.storeOpened())
            why = "cannot keep the results in " + environment.storeFailure();
        else
            played = play_driver::playGame(options.choice, *player, environment.clock(),
                                           environment.audio(), play_driver::kDefaultMaxFrames,
                                           &handOver, &why);
    }
    // Returning here destroys runLog without passOn(), which drops the held lines and leaves the
    // one message on stderr.
    if (!played)
        return fail(name, why, 1);
    runLog.passOn();
    std::printf("%s\n", play_driver::handOverAsJson(handOver).c_str());
    // Output is buffered, so a failed write, such as to a full disk, may only show at the flush;
    // it then gives exit code 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace host
