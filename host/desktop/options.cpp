#include "options.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>

#include "engine/base/random.h"
#include "engine/platform/file_utils.h"

namespace host {
namespace {

bool parseCount(const std::string& text, unsigned long long max, unsigned long long* value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    try {
        *value = std::stoull(text);
    } catch (const std::out_of_range&) {
        return false;
    }
    return *value <= max;
}

}  // namespace

const char* hostOptionsUsage() {
    return "  --lang en|zh         the game's language (default: from the locale)\n"
           "  --data DIR           where saved data goes (the writable path)\n"
           "  --seed N             seed of the random source\n"
           "  --screenshot FILE    save a frame as FILE (.png or .jpg), then exit\n"
           "  --frames N           frames before the screenshot; length of a headless run (60)\n"
           "  --stats              print update and draw times per frame on exit\n"
           "  --headless           no window, even when a display is available\n";
}

bool parseHostOptions(const std::vector<std::string>& args, HostOptions* options,
                      std::string* error) {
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
        if (name != "--lang" && name != "--data" && name != "--seed" && name != "--screenshot" &&
            name != "--frames") {
            *error = "unknown option: " + name;
            return false;
        }
        if (i + 1 == args.size()) {
            *error = name + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        unsigned long long number = 0;
        if (name == "--lang" && (value == "en" || value == "zh")) {
            options->language = value == "zh" ? eng::Language::Chinese : eng::Language::English;
        } else if (name == "--data" && !value.empty()) {
            options->dataDir = value;
        } else if (name == "--seed" && parseCount(value, UINT64_MAX, &number)) {
            options->seed = number;
        } else if (name == "--screenshot" && !value.empty()) {
            options->screenshot = value;
        } else if (name == "--frames" && parseCount(value, 1000000, &number) && number > 0) {
            options->frames = int(number);
        } else {
            *error = "bad value for " + name + ": \"" + value + "\"";
            return false;
        }
    }
    return true;
}

void applyHostOptions(const HostOptions& options) {
    if (options.language)
        eng::Device::overrideLanguage(options.language);
    if (!options.dataDir.empty())
        eng::FileUtils::instance().setWritablePath(
            std::filesystem::absolute(options.dataDir).string());
    if (options.seed)
        eng::random().seed(*options.seed);
}

}  // namespace host
