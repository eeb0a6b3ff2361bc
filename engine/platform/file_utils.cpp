/*
 * Turns game paths into full paths, reads whole files through an optional hook, and writes saved
 * data by way of a temporary file. Reads by string, vector or malloc'ed buffer end in
 * getDataFromFile(), so lookup, hook and failure logging happen in one place. The resource,
 * generated and writable roots feed the default search list, which is rebuilt when a root changes
 * unless the caller has set a list of its own. Folder strings get their trailing slash when they
 * are stored, so lookups can simply append the file name.
 */
#include "engine/platform/file_utils.h"

#include <pwd.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/base/log.h"

namespace eng {
namespace {

constexpr const char* kGameFolder = "tiles/";

std::string withTrailingSlash(std::string dir) {
    // An empty string stays empty; adding a slash would turn it into the file system's root.
    if (!dir.empty() && dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

// Empty counts as unset, as the XDG rules say.
const char* environment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::string homeFolder() {
    if (const char* home = environment("HOME")) {
        return home;
    }
    // Without HOME, the user database is asked for the home folder of the current user id.
    const passwd* entry = getpwuid(getuid());
    if (entry && entry->pw_dir && *entry->pw_dir) {
        return entry->pw_dir;
    }
    log("FileUtils: no home folder; saving under the current folder");
    return ".";
}

bool isRegularFile(const std::string& path) {
    std::error_code error;
    // The overload with an error code reports a missing or inaccessible path as false instead of
    // throwing.
    return std::filesystem::is_regular_file(path, error);
}

bool readWholeFile(const std::string& fullPath, std::vector<uint8_t>* bytes) {
    // Opened at the end, so tellg() gives the size before the seek back to the start.
    std::ifstream in(fullPath, std::ios::binary | std::ios::ate);
    if (!in) {
        return false;
    }
    std::streamoff size = in.tellg();
    if (size < 0) {
        return false;
    }
    bytes->resize(static_cast<size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes->data()), size);
    // A read that comes up short sets the stream's fail state, so a file that shrank in between
    // counts as unreadable. Reading 0 bytes from an empty file succeeds.
    return static_cast<bool>(in);
}

bool hasNul(const std::string& text) {
    return text.find('\0') != std::string::npos;
}

}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils files;
    return files;
}

FileUtils::FileUtils() : writablePath_(writablePathFromEnvironment()) {
    const char* resources = environment("TILES_RESOURCES");
    resourceRoot_ = withTrailingSlash(resources ? resources : TILES_DEFAULT_RESOURCES);
    const char* generated = environment("TILES_GENERATED_RESOURCES");
    generatedRoot_ = withTrailingSlash(generated ? generated : TILES_GENERATED_RESOURCES);
    // Must come after the three roots are set, as it builds the list from their current values.
    refreshDefaultSearchPaths();
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    // This flag decides whether later root changes reach the list. A custom list is left as it is
    // until an empty one is passed.
    searchPathsAreDefault_ = paths.empty();
    if (searchPathsAreDefault_) {
        refreshDefaultSearchPaths();
        return;
    }
    for (std::string& path : paths) {
        path = withTrailingSlash(std::move(path));
    }
    searchPaths_ = std::move(paths);
}

void FileUtils::setResourceRoot(const std::string& dir) {
    assert(!dir.empty());
    resourceRoot_ = withTrailingSlash(dir);
    refreshDefaultSearchPaths();
}

void FileUtils::setGeneratedRoot(const std::string& dir) {
    // Empty is kept as the mark for "no generated root", which defaultSearchPaths() tests.
    generatedRoot_ = dir.empty() ? std::string() : withTrailingSlash(dir);
    refreshDefaultSearchPaths();
}

const std::string& FileUtils::getWritablePath() {
    if (!writablePathCreated_) {
        // Set before the attempt, so a failed creation is logged once and not tried again until
        // setWritablePath() clears the flag.
        writablePathCreated_ = true;
        std::error_code error;
        std::filesystem::create_directories(writablePath_, error);
        if (error) {
            log("FileUtils: cannot create the writable path %s: %s", writablePath_.c_str(),
                error.message().c_str());
        }
    }
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& dir) {
    assert(!dir.empty());
    writablePath_ = withTrailingSlash(dir);
    writablePathCreated_ = false;
    refreshDefaultSearchPaths();
}

std::string FileUtils::writablePathFromEnvironment() {
    if (const char* chosen = environment("TILES_WRITABLE_PATH")) {
        return withTrailingSlash(chosen);
    }
    // The XDG rules ignore a relative XDG_DATA_HOME.
    const char* dataHome = environment("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') {
        return withTrailingSlash(dataHome) + kGameFolder;
    }
    return withTrailingSlash(homeFolder()) + ".local/share/" + kGameFolder;
}

std::string FileUtils::fullPathForFilename(const std::string& path) const {
    if (path.empty()) {
        return {};
    }
    // An absolute path skips the search list: it either names a regular file itself or yields
    // nothing.
    if (path[0] == '/') {
        return isRegularFile(path) ? path : std::string();
    }
    // The first match wins, so a file in an earlier folder hides one of the same name in a later
    // folder.
    for (const std::string& dir : searchPaths_) {
        std::string candidate = dir + path;
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& path) const {
    return !fullPathForFilename(path).empty();
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
    std::vector<uint8_t> data = getDataFromFile(path);
    return std::string(data.begin(), data.end());
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& path, bool* ok) const {
    // Cleared first, so each early return below reports failure without setting it again.
    if (ok) {
        *ok = false;
    }
    std::string fullPath = fullPathForFilename(path);
    if (fullPath.empty()) {
        log("FileUtils: file not found: %s", path.c_str());
        return {};
    }
    std::vector<uint8_t> raw;
    if (!readWholeFile(fullPath, &raw)) {
        log("FileUtils: cannot read %s", fullPath.c_str());
        return {};
    }
    if (readHook_) {
        // The hook gets the resolved path, not the name the caller asked for, and takes over the
        // raw bytes. After this `raw` holds nothing useful until the result is moved back into it.
        std::optional<std::vector<uint8_t>> handedOn = readHook_(fullPath, std::move(raw));
        if (!handedOn) {
            return {};
        }
        raw = std::move(*handedOn);
    }
    if (ok) {
        *ok = true;
    }
    return raw;
}

unsigned char* FileUtils::getFileData(const std::string& path, size_t* size) const {
    assert(size);
    *size = 0;
    bool ok = false;
    std::vector<uint8_t> data = getDataFromFile(path, &ok);
    // Tested by `ok` and not by data.empty(), because an empty file is a successful read.
    if (!ok) {
        return nullptr;
    }
    // At least one byte, so an empty file still yields a buffer.
    auto* buffer = static_cast<unsigned char*>(std::malloc(data.empty() ? 1 : data.size()));
    // An empty vector's data() may be null, which memcpy must not be given even for 0 bytes.
    if (!data.empty()) {
        std::memcpy(buffer, data.data(), data.size());
    }
    *size = data.size();
    return buffer;
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data,
                                const std::string& fullPath) const {
    // Next to the target, so both are normally on one file system, which rename() needs. Two
    // writes to the same target would share this name.
    std::string temporary = fullPath + ".tmp";
    FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) {
        log("FileUtils: cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    bool written = std::fwrite(data.data(), 1, data.size(), out) == data.size();
    // fclose() flushes buffered bytes, so a full disk may show up only here. It stands first in
    // the condition so that the file is closed even after a short write.
    written = std::fclose(out) == 0 && written;
    // rename() replaces an existing target in one step; until then the old file is untouched.
    if (!written || std::rename(temporary.c_str(), fullPath.c_str()) != 0) {
        log("FileUtils: cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool FileUtils::isSafeFileName(const std::string& name, const char* what) {
    // The backslash is refused too, although it is an ordinary character in a POSIX file name.
    bool safe = !name.empty() && name != "." && name != ".." && !hasNul(name) &&
                name.find_first_of("/\\") == std::string::npos;
    if (!safe) {
        log("%s: refused file name \"%s\"", what, name.c_str());
    }
    return safe;
}

bool FileUtils::isSafeRelativePath(const std::string& relative, const char* what) {
    bool safe = !relative.empty() && relative[0] != '/' && relative[0] != '\\' && !hasNul(relative);
    // Checks one part per round. "a/../b" gives "a", then "..", and stops there as refused; "a..b"
    // is a single part and passes. The last part ends at the string's size, so start becomes size
    // + 1 and the loop ends.
    for (size_t start = 0; safe && start <= relative.size();) {
        size_t end = relative.find_first_of("/\\", start);
        if (end == std::string::npos) {
            end = relative.size();
        }
        safe = relative.compare(start, end - start, "..") != 0;
        start = end + 1;
    }
    if (!safe) {
        log("%s: refused path \"%s\"", what, relative.c_str());
    }
    return safe;
}

std::vector<std::string> FileUtils::defaultSearchPaths() const {
    std::vector<std::string> paths{resourceRoot_};
    // Left out when empty: an empty entry would make lookups relative to the current folder.
    if (!generatedRoot_.empty()) paths.push_back(generatedRoot_);
    paths.push_back(writablePath_);
    return paths;
}

void FileUtils::refreshDefaultSearchPaths() {
    if (searchPathsAreDefault_) {
        searchPaths_ = defaultSearchPaths();
    }
}

}  // namespace eng
