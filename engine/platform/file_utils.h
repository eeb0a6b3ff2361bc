#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// Reads the game's files. A relative path is looked up in the search paths in
// order: the Resources folder, the generated assets, the writable path; an absolute path
// is used as it is (only code, never outside data, passes absolute paths).
//
// Every whole-file read passes through one read hook (raw bytes -> bytes
// handed on, or none: the file counts as not read, as a missing one does);
// the game installs its resource decryption there. GL thread only.
class FileUtils {
  public:
    // A hook that hands on nothing logs why itself.
    using ReadHook = std::function<std::optional<std::vector<uint8_t>>(const std::string& fullPath,
                                                                       std::vector<uint8_t> raw)>;

    // The one the game uses.
    static FileUtils& instance();
    // A fresh one with the default roots (tests use their own and leave the
    // game's alone).
    FileUtils();
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    // Search paths, tried in order; each ends in '/'. By default {resource root,
    // generated root, writable path}, following later changes of any; an empty
    // list goes back to that default.
    void setSearchPaths(std::vector<std::string> paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    // Whether the search paths are the default ones (following the roots).
    bool usesDefaultSearchPaths() const { return searchPathsAreDefault_; }
    // The default list as the roots are now.
    std::vector<std::string> defaultSearchPaths() const;
    // The Resources folder, ending in '/'. Default: TILES_RESOURCES, else the
    // folder the build was configured with.
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return resourceRoot_; }
    // The assets the build generates (images, sounds), searched after the
    // Resources folder. Default: TILES_GENERATED_RESOURCES, else the build
    // folder's. An empty dir leaves it out of the search.
    void setGeneratedRoot(const std::string& dir);
    const std::string& getGeneratedRoot() const { return generatedRoot_; }

    // Per-user folder for saved data, always ending in '/'. Default:
    // writablePathFromEnvironment(). Created (with its parents) on the first
    // call after it was set; a failure logs and the path is returned anyway.
    const std::string& getWritablePath();
    // Points the writable path elsewhere (tests: a temp folder); creates nothing.
    void setWritablePath(const std::string& dir);
    // TILES_WRITABLE_PATH, else $XDG_DATA_HOME/tiles/ (when absolute), else
    // ~/.local/share/tiles/; always ending in '/'. Reads the environment now.
    static std::string writablePathFromEnvironment();

    // The full path of the first regular file that matches in the search paths
    // (an absolute path: itself, when it is a regular file); empty when none.
    std::string fullPathForFilename(const std::string& path) const;
    bool isFileExist(const std::string& path) const;

    // Whole-file reads through the hook. A missing or unreadable file logs its
    // path and yields empty, as does a file the hook refuses; getDataFromFile
    // tells these from an empty file by `ok`.
    std::string getStringFromFile(const std::string& path) const;
    std::vector<uint8_t> getDataFromFile(const std::string& path, bool* ok = nullptr) const;
    // Reads into a malloc'ed buffer the caller frees; null and size 0 when
    // missing or not read, a non-null buffer of size 0 for an empty file.
    unsigned char* getFileData(const std::string& path, size_t* size) const;

    // Installs the hook (an empty function hands the raw bytes on unchanged).
    void setReadHook(ReadHook hook) { readHook_ = std::move(hook); }

    // Writes a whole file (the writable path is the only place the game
    // writes). Goes through a temporary file and a rename, so a crash leaves
    // the old content or the new one, never half. False (logged) on failure.
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const;

    // True when `name` is a plain file name from outside data: no separator, not
    // "." or "..", not empty, no NUL. Logs the refusal with `what` otherwise.
    static bool isSafeFileName(const std::string& name, const char* what);
    // True when `relative` stays inside its folder: not empty, relative, no ".."
    // part ('/' and '\\' both separate parts), no NUL. Logs the refusal with
    // `what` otherwise.
    static bool isSafeRelativePath(const std::string& relative, const char* what);

  private:
    void refreshDefaultSearchPaths();

    std::string resourceRoot_;
    std::string generatedRoot_;
    std::string writablePath_;
    bool writablePathCreated_ = false;
    std::vector<std::string> searchPaths_;
    bool searchPathsAreDefault_ = true;
    ReadHook readHook_;
};

}  // namespace eng
