// `tables [--lang en|zh] [--dir DIR]`: every loaded design-table record as JSON.
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ResourceDecrypt.h"
#include "command.h"
#include "data/JsonManager.h"
#include "data/JsonTableDump.h"
#include "data/JsonTableReader.h"
#include "engine/platform/device.h"
#include "engine/platform/file_utils.h"
#include "held_log.h"

namespace {

constexpr const char* kUsage = "tables [--lang en|zh] [--dir DIR]";

int fail(const std::string& message) {
    std::fprintf(stderr, "tables: %s\nusage: %s\n", message.c_str(), kUsage);
    return 2;
}

// "<file>: why" for the first table file of `folder` that is empty, cannot be
// read or is not JSON, in name order; empty when every one parses.
std::string firstBrokenTable(const std::vector<std::string>& searchPaths,
                             const std::string& folder) {
    for (const std::string& root : searchPaths) {
        std::error_code error;
        std::filesystem::path dir = std::filesystem::path(root) / folder;
        if (!std::filesystem::is_directory(dir, error))
            continue;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir, error))
            if (entry.path().extension() == ".json")
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const std::filesystem::path& file : files) {
            if (std::filesystem::file_size(file, error) == 0)
                return file.string() + ": empty";
            host::HeldLog readLog;
            bool read = false;
            std::vector<uint8_t> bytes =
                eng::FileUtils::instance().getDataFromFile(file.string(), &read);
            if (!read || bytes.empty())
                return file.string() + ": cannot be read" + readLog.reason();
            rapidjson::Document doc;
            jsontable::parseTable(reinterpret_cast<const char*>(bytes.data()), bytes.size(), doc);
            if (doc.HasParseError()) {
                return file.string() + ": not valid JSON at offset " +
                       std::to_string(doc.GetErrorOffset());
            }
        }
        return {};
    }
    return {};
}

int runTables(const std::vector<std::string>& args) {
    std::string dir;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (i + 1 >= args.size() || (option != "--lang" && option != "--dir")) {
            return fail("unexpected argument: " + option);
        }
        const std::string& value = args[++i];
        if (option == "--dir") {
            dir = value;
        } else if (value == "en") {
            eng::Device::overrideLanguage(eng::Language::English);
        } else if (value == "zh") {
            eng::Device::overrideLanguage(eng::Language::Chinese);
        } else {
            return fail("unknown language: " + value);
        }
    }
    eng::FileUtils& files = eng::FileUtils::instance();
    // Through the game's read hook, so the encrypted build reads as the game reads it.
    resource_crypt::installResourceDecryption(files);
    if (!dir.empty()) {
        std::error_code error;
        std::filesystem::path folder = std::filesystem::absolute(dir, error);
        if (error || !std::filesystem::is_directory(folder, error)) {
            std::fprintf(stderr, "tables: not a folder: %s\n", dir.c_str());
            return 1;
        }
        files.setSearchPaths({folder.string()});
    }
    // One message on failure: the loader's log lines wait until the tables are known good.
    host::HeldLog loadLog;
    // The folder the device language picks must exist, or every table would be empty.
    JsonManager* tables = JsonManager::getInstance();
    const std::string& folder = tables->getTableFolder();
    const std::vector<std::string>& paths = files.getSearchPaths();
    bool found = std::any_of(paths.begin(), paths.end(), [&folder](const std::string& path) {
        std::error_code error;
        return std::filesystem::is_directory(path + folder, error);
    });
    if (!found) {
        std::fprintf(stderr, "tables: no %s folder in the search paths\n", folder.c_str());
        return 1;
    }
    // The game quietly skips a broken table; an inspection command says so.
    if (std::string bad = firstBrokenTable(paths, folder); !bad.empty()) {
        std::fprintf(stderr, "tables: %s\n", bad.c_str());
        return 1;
    }
    loadLog.passOn();
    std::string json = dumpTablesAsJson(*tables);
    std::fwrite(json.data(), 1, json.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

host::CommandRegistration registration{{"tables", kUsage, &runTables}};

}  // namespace
