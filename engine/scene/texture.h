#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace eng {

// An image known by its path and its real pixel size. The file's bytes are
// kept (as read through the file hook, so already decrypted) for a backend to
// decode; a backend may attach its own GPU object in `backendData`.
class Texture : public Ref {
  public:
    // Reads the file through eng::FileUtils and its size from the PNG or JPEG
    // header. Null, with a log line naming the path, when the file is missing
    // or not a PNG/JPEG we can read.
    static Texture* createFromFile(const std::string& path);
    // A texture of a given size with no file (offscreen targets, tests).
    static Texture* createBlank(const std::string& name, int width, int height);

    // Re-reads the file in place (sprites using the texture see the new image)
    // and drops the backend's copy. False, with the texture unchanged, when the
    // file can no longer be read.
    bool reloadFromFile();

    const std::string& getPath() const { return path_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    const std::vector<uint8_t>& getFileBytes() const { return bytes_; }

    // Owned by the backend that set it; dropped with the texture.
    std::shared_ptr<void> backendData;

  private:
    bool load(const std::string& path);

    std::string path_;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> bytes_;
};

// The pixel size in an image file's header; false for anything else, and for
// truncated headers (never reads past `size`).
bool readImageSize(const uint8_t* data, std::size_t size, int* width, int* height);

}  // namespace eng
