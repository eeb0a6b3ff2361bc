/*
 * Builds a node tree from shared armature data, one child bone per entry, and drives it from the
 * node's update. The animation object holds a reference to this armature and poses the bones
 * through it, while the armature keeps the data alive that the current movement points into.
 */
#include "engine/ui/armature/armature.h"

#include "engine/base/log.h"
#include "engine/ui/armature/armature_bone.h"
#include "engine/ui/armature/armature_data_manager.h"

namespace eng::ui {

Armature::Armature() : animation_(std::make_unique<ArmatureAnimation>(*this)) {}

Armature::~Armature() = default;

Armature* Armature::create(const std::string& name) {
    std::shared_ptr<const ArmatureData> data =
        ArmatureDataManager::instance().getArmatureData(name);
    if (!data) {
        log("armature \"%s\" is in no registered armature file", name.c_str());
        return nullptr;
    }
    return createAutoreleased<Armature>(
        [&](Armature& armature) { return armature.initWithData(std::move(data)); });
}

bool Armature::initWithData(std::shared_ptr<const ArmatureData> data) {
    if (!data || !init())
        return false;
    data_ = std::move(data);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    // bones_ must match data_->bones index for index, since the animation pairs poses and tracks
    // with bones by position. One bone that cannot be made therefore fails the whole armature
    // instead of being skipped.
    for (const BoneData& boneData : data_->bones) {
        Bone* bone = Bone::create(boneData);
        if (!bone)
            return false;
        bones_.emplace_back(bone);
        addChild(bone);
    }
    return true;
}

Bone* Armature::getBone(const std::string& name) const {
    for (const RefPtr<Bone>& bone : bones_)
        if (bone->getBoneName() == name)
            return bone.get();
    return nullptr;
}

void Armature::onEnter() {
    Node::onEnter();
    // A cleanup drops the schedule; entering again brings it back.
    scheduleUpdate();
}

void Armature::update(float dt) {
    // A movement callback may remove the armature; it lives until we return.
    RefPtr<Armature> keepAlive(this);
    animation_->update(dt);
}

}  // namespace eng::ui
