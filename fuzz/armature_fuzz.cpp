// An ".ExportJson" armature file, registered through the file reader; then
// every armature it declares is made and plays each movement for a while.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/autorelease_pool.h"
#include "engine/ui/armature/armature.h"
#include "engine/ui/armature/armature_animation.h"
#include "engine/ui/armature/armature_data_manager.h"
#include "engine/ui/armature/armature_file_reader.h"
#include "support/fuzz_engine.h"

namespace {

constexpr const char* kArmaturePath = "armatures/fuzz.ExportJson";
// 20 frames of 1/60 s play the first third of a second of each movement.
constexpr int kFramesPerMovement = 20;
constexpr float kFrameSeconds = 1.0f / 60;

// Armature::create() looks the armature up by name, so the file must still be registered with the
// manager when this runs. A name that yields no armature is skipped.
void playEveryMovement(const eng::ui::ArmatureData& data) {
    eng::ui::Armature* armature = eng::ui::Armature::create(data.name);
    if (!armature) {
        return;
    }
    eng::ui::ArmatureAnimation* animation = armature->getAnimation();
    for (int movement = 0; movement < animation->getMovementCount(); ++movement) {
        animation->playWithIndex(movement);
        for (int frame = 0; frame < kFramesPerMovement; ++frame) {
            armature->update(kFrameSeconds);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpEngine();
    // The served name below is this path's last part; the two must match, or the reader would get
    // the empty file instead of the input.
    fuzz::placeEmptyFile(kArmaturePath);
    fuzz::serveInputAs({"fuzz.ExportJson"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setInput(data, size);
    eng::ui::ArmatureDataManager& armatures = eng::ui::ArmatureDataManager::instance();
    if (armatures.addArmatureFileInfo(kArmaturePath)) {
        // The reader again, for the names the manager does not list.
        std::vector<std::shared_ptr<const eng::ui::ArmatureData>> declared;
        // Parses the very bytes the read hook served to the manager, so the names found here are
        // those of the file just registered.
        eng::ui::readArmatureFile(std::string(data, data + size), kArmaturePath, &declared);
        for (const auto& armature : declared) {
            playEveryMovement(*armature);
        }
        // The manager outlives the input: without this the next input would meet this one's
        // armatures under the same path.
        armatures.removeArmatureFileInfo(kArmaturePath);
    }
    // No director loop runs in this target, so the pool is drained here.
    eng::AutoreleasePool::instance().drain();
    return 0;
}
