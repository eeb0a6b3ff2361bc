/*
 * Holds the registered armature files in one process-wide list and resolves armature names against
 * it. addArmatureFileInfo reads the bytes, has readArmatureFile parse them and appends the entry
 * last, so a failed load leaves files_ as it was. Lookups hand out shared ownership, which is why
 * an entry can be erased while its armatures are in use.
 */
#include "engine/ui/armature/armature_data_manager.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/platform/file_utils.h"
#include "engine/ui/armature/armature_file_reader.h"

namespace eng::ui {

ArmatureDataManager& ArmatureDataManager::instance() {
    static ArmatureDataManager manager;
    return manager;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& path) {
    // Registering a path again keeps its old place in the order, so it does not become the newest
    // file.
    if (isFileRegistered(path))
        return true;
    bool read = false;
    const std::vector<uint8_t> bytes = FileUtils::instance().getDataFromFile(path, &read);
    if (!read) {
        log("armature file \"%s\" cannot be read", path.c_str());
        return false;
    }
    File file{path, {}};
    if (!readArmatureFile(std::string(bytes.begin(), bytes.end()), path, &file.armatures))
        return false;
    files_.push_back(std::move(file));
    return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& path) {
    files_.erase(std::remove_if(files_.begin(), files_.end(),
                                [&](const File& file) { return file.path == path; }),
                 files_.end());
}

bool ArmatureDataManager::isFileRegistered(const std::string& path) const {
    return std::any_of(files_.begin(), files_.end(),
                       [&](const File& file) { return file.path == path; });
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(
    const std::string& name) const {
    // Newest first: if files A and B, in that order, declare "hero", B's is returned, and A's
    // again once B is removed.
    for (auto file = files_.rbegin(); file != files_.rend(); ++file)
        for (const auto& armature : file->armatures)
            if (armature->name == name)
                return armature;
    return nullptr;
}

}  // namespace eng::ui
