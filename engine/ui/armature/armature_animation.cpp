/*
 * Moves a play head through a movement and turns its position into bone poses and callbacks. Each
 * update advances the head, sends the events it passed, wraps or completes at the end of a lap,
 * and poses the bones last. Callbacks may change what plays at any point, so plays and stops bump
 * a generation counter, and the update gives up as soon as the counter has moved or the animation
 * is paused.
 */
#include "engine/ui/armature/armature_animation.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/ui/armature/armature.h"
#include "engine/ui/armature/armature_bone.h"

namespace eng::ui {

namespace {

// Float frame times of 1/60 s do not add up to whole frames exactly.
constexpr double kFrameTolerance = 1e-3;
// Before frame 0, so that a lap's first call takes in the events at frame 0.
constexpr double kBeforeFirstFrame = -1;

const std::string kNoMovement;

}  // namespace

void ArmatureAnimation::play(const std::string& name, int blendFrames, int loop) {
    const MovementData* movement = armature_.getArmatureData().findMovement(name);
    if (!movement) {
        log("armature \"%s\" has no movement \"%s\"", armature_.getArmatureName().c_str(),
            name.c_str());
        return;
    }
    start(*movement, blendFrames, loop);
}

void ArmatureAnimation::playWithIndex(int index, int blendFrames, int loop) {
    if (index < 0 || index >= getMovementCount()) {
        log("armature \"%s\" has no movement %d (it has %d)", armature_.getArmatureName().c_str(),
            index, getMovementCount());
        return;
    }
    start(armature_.getArmatureData().movements[std::size_t(index)], blendFrames, loop);
}

void ArmatureAnimation::start(const MovementData& movement, int blendFrames, int loop) {
    // Tells an update that is waiting on a callback that its movement has been replaced.
    ++generation_;
    movement_ = &movement;
    movementID_ = movement.name;
    loop_ = loop < 0 ? movement.loop : loop > 0;
    blendFrames_ = blendFrames < 0 ? movement.blendFrames : blendFrames;
    // The current poses are captured before applyPose(0) overwrites them; they are the starting
    // point of the blend, in bone order.
    blendFrom_.clear();
    if (blendFrames_ > 0)
        for (const RefPtr<Bone>& bone : armature_.getBones())
            blendFrom_.push_back(bone->getPose());
    started_ = false;
    complete_ = false;
    paused_ = false;
    head_ = 0;
    applyPose(0);
}

void ArmatureAnimation::stop() {
    // An update in progress sees the new count and returns before it touches movement_, which is
    // null from here on.
    ++generation_;
    movement_ = nullptr;
    movementID_.clear();
    paused_ = false;
    blendFrom_.clear();
}

void ArmatureAnimation::pause() {
    if (movement_)
        paused_ = true;
}

void ArmatureAnimation::resume() {
    paused_ = false;
}

void ArmatureAnimation::setSpeedScale(float scale) {
    speedScale_ = std::max(0.0f, scale);
}

const std::string& ArmatureAnimation::getCurrentMovementID() const {
    return movement_ ? movementID_ : kNoMovement;
}

int ArmatureAnimation::getMovementCount() const {
    return int(armature_.getArmatureData().movements.size());
}

void ArmatureAnimation::setMovementEventCallback(MovementEventCallback callback) {
    movementCallback_ = std::move(callback);
}

void ArmatureAnimation::setFrameEventCallback(FrameEventCallback callback) {
    frameCallback_ = std::move(callback);
}

void ArmatureAnimation::update(float dt) {
    if (!isPlaying())
        return;
    double reached = head_;
    if (!started_) {
        started_ = true;
        reached = kBeforeFirstFrame;
        if (!sendMovementEvent(MovementEventType::START))
            return;
    }
    head_ += double(dt) * kFramesPerSecond * double(speedScale_);
    const double duration = movement_->duration;
    // One round per lap, so a long step skips no events: with a looping 30-frame movement, a head
    // at 75 sends LOOP_COMPLETE twice, going to 45 and then 15, and poses the bones at 15.
    for (;;) {
        // The tolerance lets a head at 29.9999 end a 30-frame lap now and not one update later.
        const bool lapEnds = head_ >= duration - kFrameTolerance;
        if (!sendFrameEvents(reached, lapEnds ? duration : head_))
            return;
        if (!lapEnds)
            break;
        if (!loop_) {
            head_ = duration;
            // State and pose are final before COMPLETE goes out, so a callback that plays another
            // movement is not overwritten afterwards.
            complete_ = true;
            applyPose(duration);
            sendMovementEvent(MovementEventType::COMPLETE);
            return;
        }
        // The next lap starts at its first frame, without the blend.
        head_ = std::max(0.0, head_ - duration);
        reached = kBeforeFirstFrame;
        blendFrom_.clear();
        if (!sendMovementEvent(MovementEventType::LOOP_COMPLETE))
            return;
    }
    applyPose(head_);
}

bool ArmatureAnimation::sendMovementEvent(MovementEventType type) {
    const unsigned generation = generation_;
    if (movementCallback_) {
        // A copy: the callback may replace itself.
        const MovementEventCallback callback = movementCallback_;
        // A callback that calls play or stop changes movementID_, so the callback gets a copy that
        // stays as it was.
        const std::string movementID = movementID_;
        callback(&armature_, type, movementID);
    }
    return stillCurrent(generation);
}

bool ArmatureAnimation::sendFrameEvents(double after, double upTo) {
    const unsigned generation = generation_;
    for (const FrameEventData& event : movement_->events) {
        const double frame = event.frame;
        // The range leaves out its start and includes its end, so adjoining updates send an event
        // once: from 10 to 11, frame 10 is skipped and 11 is sent. A start of -1 lets frame 0
        // through.
        if (frame <= after + kFrameTolerance || frame > upTo + kFrameTolerance)
            continue;
        if (frameCallback_) {
            const FrameEventCallback callback = frameCallback_;
            callback(&armature_, event.name, event.frame);
            if (!stillCurrent(generation))
                return false;
        }
    }
    return true;
}

void ArmatureAnimation::applyPose(double frame) {
    const std::vector<RefPtr<Bone>>& bones = armature_.getBones();
    const std::vector<BoneData>& data = armature_.getArmatureData().bones;
    // The blend is measured in movement frames: with 10 blend frames, frame 4 gives a fraction of
    // 0.4. From frame 10 on the movement's pose is used alone.
    const bool blending = !blendFrom_.empty() && frame < blendFrames_;
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const BoneTrack* track = movement_->findTrack(i);
        // A bone the movement has no track for goes to its setup pose, so nothing lingers from the
        // previous movement.
        BonePose pose = track ? track->poseAt(float(frame)) : data[i].pose;
        if (blending)
            pose = interpolate(blendFrom_[i], pose, float(frame / blendFrames_));
        bones[i]->applyPose(pose);
    }
}

}  // namespace eng::ui
