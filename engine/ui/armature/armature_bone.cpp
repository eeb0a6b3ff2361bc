/*
 * Maps a pose onto a node's position, scale, rotation and opacity, and reads it back from there,
 * so the node itself is the only store of the current pose. The image hangs below it as a child
 * sprite.
 */
#include "engine/ui/armature/armature_bone.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/sprite.h"

namespace eng::ui {

Bone* Bone::create(const BoneData& data) {
    return createAutoreleased<Bone>([&](Bone& bone) { return bone.initWithData(data); });
}

bool Bone::initWithData(const BoneData& data) {
    boneName_ = data.name;
    Sprite* display = data.texture.empty() ? nullptr : Sprite::create(data.texture);
    // A missing or failed image falls back to an empty sprite, which keeps display_ non-null.
    display_ = display ? display : Sprite::create();
    if (!display_)
        return false;
    display_->setAnchorPoint(data.anchor);
    addChild(display_);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setLocalZOrder(data.zOrder);
    applyPose(data.pose);
    return true;
}

void Bone::applyPose(const BonePose& pose) {
    setPosition(pose.position);
    setScaleX(pose.scale.x);
    setScaleY(pose.scale.y);
    setRotation(pose.rotation);
    // Clamped before the narrowing cast, where 256 would otherwise wrap to 0.
    setOpacity(uint8_t(std::clamp(std::lround(pose.opacity), 0L, 255L)));
}

BonePose Bone::getPose() const {
    BonePose pose;
    pose.position = getPosition();
    pose.scale = Vec2(getScaleX(), getScaleY());
    pose.rotation = getRotation();
    pose.opacity = float(getOpacity());
    return pose;
}

}  // namespace eng::ui
