// `state --data DIR`: prints the player's key-value store kept in DIR (the
// writable folder holding "UserDefault.sqlite") as one JSON object, keys
// ascending, each value in its stored type. Writes nothing beside the store
// unless changes in its "-wal" file need a "-shm" file to be read.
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

namespace {

void writeValue(rapidjson::PrettyWriter<rapidjson::StringBuffer>& out,
                const eng::KeyValueStore::Entry& entry) {
    const std::string& text = entry.value;
    if (entry.type == "bool") {
        out.Bool(text == "true");
    } else if (entry.type == "int") {
        out.Int64(std::strtoll(text.c_str(), nullptr, 10));
    } else if (entry.type == "float" || entry.type == "double") {
        // The store's shortest text, unless JSON has no spelling for it.
        if (std::isfinite(std::strtod(text.c_str(), nullptr))) {
            out.RawValue(text.c_str(), text.size(), rapidjson::kNumberType);
        } else {
            out.Null();
        }
    } else {
        out.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
    }
}

int runState(const std::vector<std::string>& args) {
    if (args.size() != 2 || args[0] != "--data") {
        std::fprintf(stderr, "usage: state --data DIR\n");
        return 2;
    }
    const std::filesystem::path file = std::filesystem::path(args[1]) / "UserDefault.sqlite";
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
    {"state", "state --data DIR   print the key-value store in DIR as JSON", &runState}};

}  // namespace
