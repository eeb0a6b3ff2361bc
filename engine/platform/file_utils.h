#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

// Reads the game's files. A relative path is looked up in the search paths in
// order: the Resources folder first, then the writable path; an absolute path
// is used as it is (only code, never outside data, passes absolute paths).
//
// Every whole-file read passes through one read hook (raw bytes -> bytes
// handed on); the game installs its resource decryption there. GL thread only.
class FileUtils {
public:
    using ReadHook = std::function<std::vector<uint8_t>(const std::string& fullPath,
                                                        std::vector<uint8_t> raw)>;

    static FileUtils& instance();

    // Search paths, tried in order. Reset to {Resources folder, writable path}.
    void setSearchPaths(std::vector<std::string> paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return resourceRoot_; }

    // Per-user folder for saved data, always ending in '/'. From, in order:
    // TILES_WRITABLE_PATH, $XDG_DATA_HOME/<game>/, ~/.local/share/<game>/.
    // Created on first use. Tests point it elsewhere with setWritablePath.
    const std::string& getWritablePath();
    void setWritablePath(const std::string& dir);

    // The full path of the first match in the search paths; empty when none.
    std::string fullPathForFilename(const std::string& path) const;
    bool isFileExist(const std::string& path) const;

    // Whole-file reads through the hook. A missing file logs its path and yields
    // empty; getDataFromFile tells a missing file from an empty one by `ok`.
    std::string getStringFromFile(const std::string& path) const;
    std::vector<uint8_t> getDataFromFile(const std::string& path, bool* ok = nullptr) const;
    // Reads into a malloc'ed buffer the caller frees; null and size 0 when missing.
    unsigned char* getFileData(const std::string& path, size_t* size) const;

    // Installs the hook (an empty function hands the raw bytes on unchanged).
    void setReadHook(ReadHook hook) { readHook_ = std::move(hook); }

    // Writes a whole file (the writable path is the only place the game writes).
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const;

    // True when `name` is a plain file name from outside data: no separator, not
    // "." or "..", not empty, no NUL. Logs the refusal with `what` otherwise.
    static bool isSafeFileName(const std::string& name, const char* what);
    // True when `relative` stays inside its folder: relative, no ".." part, no
    // NUL. Logs the refusal with `what` otherwise.
    static bool isSafeRelativePath(const std::string& relative, const char* what);

private:
    FileUtils();

    std::string resourceRoot_;
    std::string writablePath_;
    std::vector<std::string> searchPaths_;
    ReadHook readHook_;
};

}  // namespace eng
