#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace testing_support {

// A fresh folder under the system temp folder, removed with its contents when
// the object goes. path() ends in '/'; empty when it could not be made.
class TempDir {
  public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tiles-test-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path_ = pattern + "/";
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace testing_support
