/*
 * Keeps three queues and runs them once per frame in update: node updates by priority, keyed
 * timers, then functions handed over from other threads. Update and timer entries are shared
 * pointers, so a frame can walk a copy of each list while callbacks change the real one; the
 * removed flag on the shared entry tells the copy that it is dead. The pause table is keyed by
 * target address and covers a target's updates and timers alike. Only the function queue is
 * locked.
 */
#include "engine/core/scheduler.h"

#include <algorithm>
#include <cassert>

#include "engine/scene/node.h"

namespace eng {

struct Scheduler::UpdateEntry {
    Node* target;
    int priority;
    bool removed = false;
};

struct Scheduler::TimerEntry {
    Callback callback;
    const void* target;
    std::string key;
    float interval;
    unsigned repeat;
    float delay;
    float elapsed = 0;
    unsigned timesRun = 0;
    bool waitingForDelay;
    bool removed = false;
    bool addedThisFrame = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
    for (const auto& e : updates_)
        if (e->target == target && !e->removed)
            return;
    auto entry = std::make_shared<UpdateEntry>(UpdateEntry{target, priority});
    // Inserting before the first higher value keeps the list sorted and equal priorities in order
    // of arrival: a new 0 in 0, 0, 5 lands third.
    auto at = std::find_if(updates_.begin(), updates_.end(),
                           [&](const auto& e) { return e->priority > priority; });
    updates_.insert(at, entry);
    if (paused)
        pausedTargets_[target] = true;
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto it = updates_.begin(); it != updates_.end();) {
        // The flag reaches a snapshot that update may be walking; erasing alone would leave the
        // entry callable there.
        if ((*it)->target == target) {
            (*it)->removed = true;
            it = updates_.erase(it);
        } else {
            ++it;
        }
    }
}

void Scheduler::schedule(const Callback& callback, const void* target, float interval,
                         unsigned repeat, float delay, bool paused, const std::string& key) {
    assert(!key.empty() && "a schedule needs a key");
    for (const auto& t : timers_) {
        if (t->target == target && t->key == key && !t->removed) {
            t->interval = interval;
            return;
        }
    }
    auto entry = std::make_shared<TimerEntry>();
    entry->callback = callback;
    entry->target = target;
    entry->key = key;
    entry->interval = interval;
    entry->repeat = repeat;
    entry->delay = delay;
    entry->waitingForDelay = delay > 0;
    entry->addedThisFrame = true;
    timers_.push_back(entry);
    if (paused)
        pausedTargets_[target] = true;
}

// Only flags the entry; update erases it after the timers have run, so lookups must skip removed
// entries until then.
void Scheduler::unschedule(const std::string& key, const void* target) {
    for (auto& t : timers_)
        if (t->target == target && t->key == key)
            t->removed = true;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto& t : timers_)
        if (t->target == target)
            t->removed = true;
    unscheduleUpdate(target);
    // Targets are known by address alone, so a pause left behind would also hold for a later
    // object at the same address.
    pausedTargets_.erase(target);
}

void Scheduler::unscheduleAll() {
    for (auto& t : timers_)
        t->removed = true;
    for (auto& u : updates_)
        u->removed = true;
    updates_.clear();
    pausedTargets_.clear();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    for (const auto& t : timers_)
        if (t->target == target && t->key == key && !t->removed)
            return true;
    return false;
}

void Scheduler::pauseTarget(const void* target) {
    pausedTargets_[target] = true;
}

void Scheduler::resumeTarget(const void* target) {
    pausedTargets_.erase(target);
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = pausedTargets_.find(target);
    return it != pausedTargets_.end() && it->second;
}

void Scheduler::performFunctionInGLThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(glThreadMutex_);
    glThreadFunctions_.push_back(std::move(fn));
}

void Scheduler::update(float dt) {
    dt *= timeScale_;

    // Snapshots: callbacks may add or remove entries; removed ones are flagged
    // so a snapshot never calls them.
    std::vector<std::shared_ptr<UpdateEntry>> updates(updates_.begin(), updates_.end());
    for (const auto& e : updates) {
        if (e->removed || isTargetPaused(e->target))
            continue;
        // The update may drop the last outside reference to its own node; this one holds it until
        // the call returns.
        RefPtr<Node> keepAlive(e->target);
        e->target->update(dt);
    }

    for (auto& t : timers_)
        t->addedThisFrame = false;
    std::vector<std::shared_ptr<TimerEntry>> timers(timers_);
    for (const auto& t : timers) {
        if (t->removed || t->addedThisFrame || isTargetPaused(t->target))
            continue;
        t->elapsed += dt;
        float due = t->waitingForDelay ? t->delay : t->interval;
        // Frame times are rounded: a 1 s interval stepped by 1/60 s must fire
        // on the 60th frame, not the 61st.
        constexpr float kRoundingSlack = 1e-5f;
        if (t->elapsed + kRoundingSlack < due)
            continue;
        float sinceLast = t->elapsed;
        // Overshoot past a delay counts towards the first interval: a 0.5 s delay reached at 0.6 s
        // leaves 0.1 s. Overshoot past an interval is dropped, so 0.1 s stepped by 0.06 s fires
        // every 0.12 s.
        t->elapsed = t->waitingForDelay ? t->elapsed - t->delay : 0;
        t->waitingForDelay = false;
        ++t->timesRun;
        // Repeat counts the calls after the first: with 2, the third call makes timesRun 3 and is
        // the last. Flagging the entry before the callback lets that callback schedule the same
        // key afresh.
        bool last = t->repeat != kRepeatForever && t->timesRun > t->repeat;
        if (last)
            t->removed = true;
        Callback callback = t->callback;  // the entry may be replaced by the call
        callback(sinceLast);
    }
    timers_.erase(
        std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->removed; }),
        timers_.end());

    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(glThreadMutex_);
        // Swapped out so the functions run unlocked: one that queues another would otherwise
        // deadlock on the mutex. What it queues waits for the next update.
        functions.swap(glThreadFunctions_);
    }
    for (auto& fn : functions)
        fn();
}

}  // namespace eng
