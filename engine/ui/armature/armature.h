#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/scene/node.h"
#include "engine/ui/armature/armature_animation.h"
#include "engine/ui/armature/armature_data.h"

namespace eng::ui {

class Bone;

// A node that shows an armature of a registered armature file (see
// ArmatureDataManager): its bones, in their setup pose until a movement
// plays. Bones are children placed around the armature's origin (its content
// size stays zero); colour and opacity cascade to them.
//
// The movements run from the armature's per-frame update, scheduled while it
// is in a running scene, so a paused or removed armature stands still.
class Armature : public Node {
  public:
    // Prefer create().
    Armature();
    // Null, logged with the name, when no registered file declares it.
    static Armature* create(const std::string& name);
    ~Armature() override;
    bool initWithData(std::shared_ptr<const ArmatureData> data);

    // Never null; as long-lived as the armature.
    ArmatureAnimation* getAnimation() const { return animation_.get(); }
    // Null when the armature has no bone of that name.
    Bone* getBone(const std::string& name) const;
    // In the order of the file.
    const std::vector<RefPtr<Bone>>& getBones() const { return bones_; }
    const ArmatureData& getArmatureData() const { return *data_; }
    const std::string& getArmatureName() const { return data_->name; }

    void onEnter() override;
    void update(float dt) override;

  private:
    std::shared_ptr<const ArmatureData> data_;
    std::unique_ptr<ArmatureAnimation> animation_;
    std::vector<RefPtr<Bone>> bones_;  // also children
};

}  // namespace eng::ui
