#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Node;

// Runs per-frame updates and interval schedules on the GL thread.
//
// Targets are identified by address and never retained: a node unschedules
// itself in cleanup. Anything may be scheduled or unscheduled from inside a
// callback; an entry added during `update` first runs in the next frame, an
// entry removed during `update` does not run again, even in the same frame.
class Scheduler {
  public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = 0xfffffffeu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls `target->update(dt)` every frame; lower priority values first,
    // equal priorities in the order scheduled. Re-scheduling changes nothing.
    void scheduleUpdate(Node* target, int priority, bool paused);
    void unscheduleUpdate(const void* target);

    // Calls `callback` every `interval` seconds (at most once a frame; 0 means
    // every frame), the first time once `delay` has passed (no delay: after one
    // interval), `repeat + 1` times in all unless `repeat` is kRepeatForever.
    // The callback receives the time since its previous call. A key already
    // scheduled for the target only gets the new interval.
    void schedule(const Callback& callback, const void* target, float interval, unsigned repeat,
                  float delay, bool paused, const std::string& key);
    void unschedule(const std::string& key, const void* target);
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;

    // Paused targets keep their entries but are skipped.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Queues `fn` to run on the GL thread during the next update; callable from
    // any thread.
    void performFunctionInGLThread(std::function<void()> fn);

    // One frame: updates by priority, then interval schedules, then functions
    // queued from other threads. `dt` is scaled by the time scale.
    void update(float dt);

    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

  private:
    struct UpdateEntry;
    struct TimerEntry;

    std::list<std::shared_ptr<UpdateEntry>> updates_;  // sorted by priority
    std::vector<std::shared_ptr<TimerEntry>> timers_;  // in order scheduled
    std::unordered_map<const void*, bool> pausedTargets_;
    std::mutex glThreadMutex_;
    std::vector<std::function<void()>> glThreadFunctions_;
    float timeScale_ = 1.0f;
};

}  // namespace eng
