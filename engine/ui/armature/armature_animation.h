#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/armature/armature_data.h"

namespace eng::ui {

class Armature;

// The values are part of the contract: game code compares with them.
enum class MovementEventType { START = 0, COMPLETE = 1, LOOP_COMPLETE = 2 };

// Plays the movements of one armature; reached through
// Armature::getAnimation() and living exactly as long as its armature.
//
// Time: movements run at 60 frames per second times the speed scale. play()
// puts the bones at the movement's first frame at once; every update after it
// advances the play head, so a 30-frame movement at speed 1 ends on the 30th
// update.
//
// Events, sent from the armature's update:
// - START on the first update after a play;
// - frame events when the play head reaches their frame (events at frame 0
//   right after START, and again at the start of every lap of a loop);
// - a movement that does not loop sends COMPLETE when it reaches its last
//   frame and stops there; a looping one sends LOOP_COMPLETE at the end of
//   every lap and never COMPLETE.
// A callback may play, stop, pause, change the callbacks or remove the
// armature: the update then does nothing more with the old movement.
class ArmatureAnimation {
  public:
    using MovementEventCallback = std::function<void(Armature* armature, MovementEventType type,
                                                     const std::string& movementID)>;
    using FrameEventCallback =
        std::function<void(Armature* armature, const std::string& eventName, int frame)>;

    static constexpr float kFramesPerSecond = 60;

    explicit ArmatureAnimation(Armature& armature) : armature_(armature) {}
    ArmatureAnimation(const ArmatureAnimation&) = delete;
    ArmatureAnimation& operator=(const ArmatureAnimation&) = delete;

    // Starts the movement from its first frame, unpaused. `blendFrames`: the
    // frames over which the bones move from the pose they have into the
    // movement (-1: the movement's own, 0: none). `loop`: -1 the movement's
    // own setting, 0 once, above 0 looping. An unknown name or index is logged
    // and changes nothing.
    void play(const std::string& name, int blendFrames = -1, int loop = -1);
    // Movements are numbered in file order from 0.
    void playWithIndex(int index, int blendFrames = -1, int loop = -1);
    // Ends the movement where it is, sending nothing; the bones keep their pose.
    void stop();
    // Holds the play head; resume() goes on from there.
    void pause();
    void resume();

    // 1 by default; a negative scale counts as 0 (the play head stands still).
    void setSpeedScale(float scale);
    float getSpeedScale() const { return speedScale_; }

    // The movement played last; empty before the first play and after stop().
    const std::string& getCurrentMovementID() const;
    // A movement is running: played, not paused, stopped or complete.
    bool isPlaying() const { return movement_ && !complete_ && !paused_; }
    bool isPaused() const { return paused_; }
    int getMovementCount() const;

    // One callback of each kind; a new one replaces the old, empty removes it.
    void setMovementEventCallback(MovementEventCallback callback);
    void setFrameEventCallback(FrameEventCallback callback);

    // Advances the play head by `dt` seconds; the armature calls it each frame.
    void update(float dt);

  private:
    void start(const MovementData& movement, int blendFrames, int loop);
    // Sends the events, returning false when a callback changed what plays.
    bool sendMovementEvent(MovementEventType type);
    // Frame events after frame `after` up to frame `upTo`.
    bool sendFrameEvents(double after, double upTo);
    bool stillCurrent(unsigned generation) const { return generation == generation_ && !paused_; }
    void applyPose(double frame);

    Armature& armature_;
    const MovementData* movement_ = nullptr;  // owned by the armature's data
    std::string movementID_;
    bool loop_ = false;
    bool started_ = false;  // START sent
    bool complete_ = false;
    bool paused_ = false;
    double head_ = 0;  // frames from the movement's start, within the lap
    int blendFrames_ = 0;
    std::vector<BonePose> blendFrom_;  // per bone, while blending
    float speedScale_ = 1;
    unsigned generation_ = 0;  // counts plays and stops
    MovementEventCallback movementCallback_;
    FrameEventCallback frameCallback_;
};

}  // namespace eng::ui
