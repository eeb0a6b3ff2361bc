// `state --data DIR`: prints the player's key-value store kept in DIR (the
// writable folder holding "UserDefault.sqlite") as one JSON object, keys
// ascending, each value in its stored type. Writes nothing beside the store
// unless changes in its "-wal" file need a "-shm" file to be read.
// `state --data DIR --write FILE` writes the keys of such an object into it
// instead (state_writer.h).
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "command.h"
#include "engine/platform/key_value_store.h"
#include "state_writer.h"

namespace {

void writeValue(rapidjson::PrettyWriter<rapidjson::StringBuffer>& out,
                const eng::KeyValueStore::Entry& entry) {
    const std::string& text = entry.value;
    if (entry.type == "bool") {
        out.Bool(text == "true");
    } else if (entry.type == "int") {
        out.Int64(std::strtoll(text.c_str(), nullptr, 10));
    } else if (entry.type == "float" || entry.type == "double") {
        // The store's shortest text, unless JSON has no spelling for it; a
        // whole number keeps a fraction, so that --write reads it back as a
        // double, not an int.
        if (std::isfinite(std::strtod(text.c_str(), nullptr))) {
            const std::string number =
                text.find_first_of(".e") == std::string::npos ? text + ".0" : text;
            out.RawValue(number.c_str(), number.size(), rapidjson::kNumberType);
        } else {
            out.Null();
        }
    } else {
        out.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
    }
}

constexpr const char* kUsage = "state --data DIR [--write FILE]";

int writeState(const std::string& dataDir, const std::string& jsonFile) {
    if (const std::string why = host::writeStateFile(dataDir, jsonFile); !why.empty()) {
        std::fprintf(stderr, "state: %s\n", why.c_str());
        return 1;
    }
    return 0;
}

// The folder (required) and the file to write (optional) of the arguments;
// false when they are not "--data DIR [--write FILE]" in any order.
bool readArguments(const std::vector<std::string>& args, std::string* dataDir,
                   std::string* jsonFile) {
    for (size_t i = 0; i < args.size(); i += 2) {
        std::string* value =
            args[i] == "--data" ? dataDir : args[i] == "--write" ? jsonFile : nullptr;
        if (!value || !value->empty() || i + 1 == args.size() || args[i + 1].empty())
            return false;
        *value = args[i + 1];
    }
    return !dataDir->empty();
}

int runState(const std::vector<std::string>& args) {
    std::string dataDir;
    std::string jsonFile;
    if (!readArguments(args, &dataDir, &jsonFile)) {
        std::fprintf(stderr, "usage: %s\n", kUsage);
        return 2;
    }
    if (!jsonFile.empty())
        return writeState(dataDir, jsonFile);
    const std::filesystem::path file = std::filesystem::path(dataDir) / "UserDefault.sqlite";
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        std::fprintf(stderr, "state: no key-value store at %s\n", file.string().c_str());
        return 1;
    }
    std::string reason;
    std::unique_ptr<eng::KeyValueStore> store =
        eng::KeyValueStore::openFileForReading(file.string(), &reason);
    if (!store) {
        std::fprintf(stderr, "state: %s is not a readable key-value store (%s)\n",
                     file.string().c_str(), reason.c_str());
        return 1;
    }
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> out(buffer);
    out.StartObject();
    for (const eng::KeyValueStore::Entry& entry : store->allEntries()) {
        out.Key(entry.key.c_str(), static_cast<rapidjson::SizeType>(entry.key.size()));
        writeValue(out, entry);
    }
    out.EndObject();
    std::printf("%s\n", buffer.GetString());
    return 0;
}

host::CommandRegistration registration{
    {"state",
     "state --data DIR [--write FILE]   print the key-value store in DIR as JSON, or write "
     "the keys of such an object into it",
     &runState}};

}  // namespace
