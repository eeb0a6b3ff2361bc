// The result screens' NEW BEST animation and both star presentations.
#include "Base/FallOffShake.h"
#include "Base/Shake.h"
#include "data/MusicManager.h"
#include "engine/action/composite_actions.h"
#include "engine/action/ease_actions.h"
#include "engine/action/instant_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/base/log.h"
#include "engine/scene/particle_system.h"
#include "engine/ui/armature/armature.h"
#include "engine/ui/armature/armature_animation.h"
#include "engine/ui/armature/armature_data_manager.h"
#include "over/BaseOver.h"

namespace {

constexpr float kNewBestStartScale = 12.0f;
constexpr float kNewBestOvershoot = 1.2f;
constexpr float kNewBestDropSeconds = 0.15f;
constexpr float kNewBestSettleSeconds = 0.1f;
constexpr float kNewBestEaseRate = 2.0f;
constexpr float kPulseFactor = 1.05f;
constexpr float kPulseSeconds = 0.6f;
constexpr float kNewBestShakeSeconds = 0.4f;
constexpr float kNewBestShakeStrength = 6;
constexpr float kStarStartScale = 5.0f;
constexpr float kStarShakeSeconds = 0.2f;
constexpr float kStarShakeStrength = 10;
constexpr float kFineBurstScale = 1.6f;
// Where the classic star armature stands, as shares of the window.
constexpr float kArmatureX = 0.5f;
constexpr float kArmatureY = 0.792f;

}  // namespace

// The mark drops from scale 12 to 1.2 in 0.15 seconds and settles at 1.0 in another 0.1. The pulse
// delay has to outlast these 0.25 seconds, or two scale actions would work on the node at once.
void BaseOver::createBreakRecordAni(float) {
    if (newBestNode_ == nullptr)
        return;
    MusicManager::getInstance()->playNewRecord();
    newBestNode_->setVisible(true);
    newBestNode_->setScale(kNewBestStartScale);
    newBestNode_->runAction(eng::Sequence::create({
        eng::EaseIn::create(eng::ScaleTo::create(kNewBestDropSeconds, kNewBestOvershoot),
                            kNewBestEaseRate),
        eng::ScaleTo::create(kNewBestSettleSeconds, 1.0f),
    }));
    scheduleOnce([this](float dt) { onNewBestAni1(dt); }, kNewBestPulseDelay, "newBestPulse");
    scheduleOnce([this](float dt) { onNewBestAni2(dt); }, kNewBestShakeDelay, "newBestShake");
}

// Growing by 1.05 and then reversing it returns to the start scale, so the endless pulse does not
// drift. The node is used unchecked because createBreakRecordAni, which schedules this, has
// already tested it.
void BaseOver::onNewBestAni1(float) {
    eng::ScaleBy* grow = eng::ScaleBy::create(kPulseSeconds, kPulseFactor);
    newBestNode_->runAction(
        eng::RepeatForever::create(eng::Sequence::create({grow, grow->reverse()})));
}

// Shakes the whole screen, not just the mark.
void BaseOver::onNewBestAni2(float) {
    runAction(Shake::create(kNewBestShakeSeconds, kNewBestShakeStrength));
}

// endTag is one past the last earned star. With 2 stars the first two slots are earned and the
// later ones are hidden. When animating, the earned ones are hidden as well, and createStarAni
// brings them back one by one.
void BaseOver::createStar(int stars) {
    if (layoutRoot_ == nullptr)
        return;
    const int endTag = TAG_FIRST_STAR + stars;
    for (int tag = TAG_FIRST_STAR; tag < TAG_FIRST_STAR + kStarSlots; ++tag) {
        eng::Node* star = layoutRoot_->getChildByTag(tag);
        if (star != nullptr && (overAni_ || tag >= endTag))
            star->setVisible(false);
    }
    if (overAni_)
        createStarAni(TAG_FIRST_STAR, endTag);
}

// Shows one star and calls itself for the next until it reaches endTag, so 0 stars end at once. A
// star missing from the layout stops the chain, and those after it stay hidden.
void BaseOver::createStarAni(int tag, int endTag) {
    if (tag >= endTag)
        return;
    eng::Node* star = layoutRoot_->getChildByTag(tag);
    if (star == nullptr) {
        eng::log("BaseOver: the layout has no star %d", tag);
        return;
    }
    star->setVisible(true);
    star->setScale(kStarStartScale);
    MusicManager::getInstance()->playStar();
    // The sequence keeps the order: the star lands, bursts with a shake, and only then the next
    // one starts.
    star->runAction(eng::Sequence::create({
        eng::EaseBackInOut::create(eng::ScaleTo::create(kStarLanding, 1.0f)),
        eng::CallFunc::create([this, star] {
            // The star's position is in its parent's space while the burst becomes a child of the
            // screen, hence the way through world space.
            onStarAni(
                convertToNodeSpace(star->getParent()->convertToWorldSpace(star->getPosition())));
        }),
        eng::CallFunc::create([this, tag, endTag] { createStarAni(tag + 1, endTag); }),
    }));
}

// The larger scale and higher z-order belong to the fine style alone; the classic stars use
// addStarBurst as it is. The shake also runs when the particle file did not load.
void BaseOver::onStarAni(const eng::Vec2& position) {
    if (eng::ParticleSystem* burst = addStarBurst(position)) {
        burst->setScale(kFineBurstScale);
        burst->setLocalZOrder(kStarParticleZOrder);
    }
    runAction(FallOffShake::create(kStarShakeSeconds, kStarShakeStrength));
}

// Null when the file cannot be loaded, so callers test the result before changing it.
eng::ParticleSystem* BaseOver::addStarBurst(const eng::Vec2& position) {
    eng::ParticleSystem* burst = eng::ParticleSystem::create(kStarParticleFile);
    if (burst == nullptr)
        return nullptr;  // logged by the loader
    burst->setPosition(position);
    // Grouped particles stay tied to their emitter, so they move along when the screen shakes.
    burst->setPositionType(eng::ParticleSystem::PositionType::kGrouped);
    // Nothing keeps a finished burst to clean it up later, so it removes itself.
    burst->setAutoRemoveOnFinish(true);
    addChild(burst, 0, TAG_STAR_PARTICLE);
    return burst;
}

// Shows the classic stars as one armature with a movement for each star; onStarEnd chains them.
// With 0 stars the armature is added but nothing plays.
void BaseOver::createStar2(int stars) {
    eng::ui::ArmatureDataManager::instance().addArmatureFileInfo(kStarArmatureFile);
    // Set before the armature is created, so the destructor takes the file back even when the
    // creation fails.
    starArmatureRegistered_ = true;
    starArmature_ = eng::ui::Armature::create(kStarArmatureName);
    if (starArmature_ == nullptr)
        return;  // logged by the armature
    starArmature_->setPosition(
        eng::Vec2(winSize_.width * kArmatureX, winSize_.height * kArmatureY));
    addChild(starArmature_, 0, TAG_STAR_ARMATURE);
    if (stars > 0) {
        starsShown_ = 0;
        starsToShow_ = stars;
        starArmature_->getAnimation()->playWithIndex(0, -1, 0);
        starArmature_->getAnimation()->setMovementEventCallback(
            [this](eng::ui::Armature* armature, eng::ui::MovementEventType type,
                   const std::string& movement) { onStarEnd(armature, type, movement); });
    }
    eng::log("star===============%d============", stars);
}

// Completion of one movement starts the next. For 3 stars, createStar2 plays index 0, the first
// two completions play 1 and 2, and the third raises starsShown_ to 3 and stops.
void BaseOver::onStarEnd(eng::ui::Armature* armature, eng::ui::MovementEventType type,
                         const std::string& movement) {
    if (type != eng::ui::MovementEventType::COMPLETE)
        return;
    MusicManager::getInstance()->playStar();
    // The armature is a direct child of the screen, so its position needs no conversion here,
    // unlike that of a fine star.
    addStarBurst(armature->getPosition());
    runAction(FallOffShake::create(kStarShakeSeconds, kStarShakeStrength));
    ++starsShown_;
    if (starsShown_ < starsToShow_) {
        armature->getAnimation()->playWithIndex(starsShown_, -1, 0);
        eng::log("movementID===========%s", movement.c_str());
    }
}
