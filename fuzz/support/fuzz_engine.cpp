/*
 * Serves one in-memory buffer as the content of chosen files. setInput() fills the buffer, and the
 * hook from serveInputAs() copies it out at each matching read, so a new input needs no disk
 * write. setUpEngine() comes first, since it sets the search path that leads to the placed files.
 */
#include "support/fuzz_engine.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

#include "engine/base/log.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/key_value_store.h"

namespace fuzz {
namespace {

std::vector<uint8_t>& input() {
    static std::vector<uint8_t> bytes;
    return bytes;
}

// "layouts/fuzz.csb" gives "fuzz.csb"; a path without a slash is returned whole.
std::string fileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

const std::string& workDir() {
    static const std::string dir = [] {
        // Taken from the program's own link in /proc, so the folder does not depend on the current
        // directory: /x/prog gives /x/work/prog/.
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
        return (self.parent_path() / "work" / self.filename()).string() + "/";
    }();
    return dir;
}

void setUpEngine() {
    eng::setLogSink([](const std::string&) {});
    eng::KeyValueStore::setInstance(eng::KeyValueStore::createInMemory());
    std::filesystem::create_directories(workDir());
    eng::FileUtils& files = eng::FileUtils::instance();
    files.setWritablePath(workDir());
    files.setSearchPaths({workDir()});
}

void placeEmptyFile(const std::string& relative) {
    const std::filesystem::path path = workDir() + relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::trunc);
}

void serveInputAs(std::vector<std::string> fileNames) {
    eng::FileUtils::instance().setReadHook(
        [names = std::move(fileNames)](const std::string& fullPath, std::vector<uint8_t> raw) {
            const std::string name = fileNameOf(fullPath);
            if (std::find(names.begin(), names.end(), name) == names.end()) {
                return raw;
            }
            return input();
        });
}

void setInput(const uint8_t* data, size_t size) {
    input().assign(data, data + size);
}

}  // namespace fuzz
