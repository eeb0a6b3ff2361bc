#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/armature/armature_data.h"

namespace eng::ui {

// The armatures the game has registered, by the file (".ExportJson") that
// declared them. Armature::create looks names up here.
//
// A name declared by several registered files resolves to the file registered
// last. Removing a file forgets its armatures; armatures already made from
// them keep their data (it is shared) and go on playing. GL thread only.
class ArmatureDataManager {
  public:
    static ArmatureDataManager& instance();

    // Reads the file through eng::FileUtils and registers its armatures.
    // False, logged with the path, when the file is missing or not an armature
    // file (see readArmatureFile). A file already registered is not read
    // again (true).
    bool addArmatureFileInfo(const std::string& path);
    // Removing a file that is not registered does nothing.
    void removeArmatureFileInfo(const std::string& path);
    bool isFileRegistered(const std::string& path) const;

    // Null (silently) when no registered file declares the name.
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;

  private:
    struct File {
        std::string path;
        std::vector<std::shared_ptr<const ArmatureData>> armatures;
    };

    ArmatureDataManager() = default;
    std::vector<File> files_;  // in order of registration
};

}  // namespace eng::ui
