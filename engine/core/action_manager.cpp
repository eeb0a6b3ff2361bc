/*
 * Runs actions on nodes, grouped into one entry per target, with an index from node to entry for
 * quick lookup. Entries retain their target and actions, so both stay alive while an action runs.
 * Each update steps a snapshot of the unpaused actions and removes the finished ones. Steps and
 * stops may call back into the manager, so entries emptied during an update stay allocated until
 * it ends.
 */
#include "engine/core/action_manager.h"

#include <algorithm>
#include <cassert>

#include "engine/action/action.h"
#include "engine/base/ref.h"
#include "engine/scene/node.h"

namespace eng {

// Held by unique_ptr so its address stays put when entries_ grows or shrinks; index_ and the
// update snapshot both keep raw pointers to it.
struct ActionManager::Entry {
    RefPtr<Node> target;
    std::vector<RefPtr<Action>> actions;
    bool paused = false;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Entry* ActionManager::findEntry(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    assert(action && target);
    Entry* entry = findEntry(target);
    if (!entry) {
        entries_.push_back(std::make_unique<Entry>());
        entry = entries_.back().get();
        entry->target.reset(target);
        // Only a new entry takes the flag. If the target already has one, the action follows that
        // entry's current state, whatever `paused` says.
        entry->paused = paused;
        index_[target] = entry;
    }
    assert(std::none_of(entry->actions.begin(), entry->actions.end(),
                        [&](const RefPtr<Action>& a) { return a.get() == action; }) &&
           "action already running");
    entry->actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeEntryAction(Entry& entry, std::size_t index) {
    // The local reference keeps the action alive through stop() once the entry has let go of it.
    // Erasing comes first so that code called from stop() no longer finds the action here.
    RefPtr<Action> action = entry.actions[index];
    entry.actions.erase(entry.actions.begin() + static_cast<long>(index));
    action->stop();
    pruneIdleEntries();
}

void ActionManager::pruneIdleEntries() {
    // update() holds raw Entry pointers, so nothing may be freed until it has finished; it prunes
    // once itself at the end.
    if (updating_)
        return;
    // Erasing releases targets, whose destructors may come back here: move the
    // idle entries out first.
    std::vector<std::unique_ptr<Entry>> idle;
    for (auto& e : entries_) {
        if (e->actions.empty()) {
            index_.erase(e->target.get());
            idle.push_back(std::move(e));
        }
    }
    // Moved-out slots are null and are dropped here, before `idle` goes out of scope. Target
    // destructors therefore run when the list and the index agree again.
    entries_.erase(std::remove(entries_.begin(), entries_.end(), nullptr), entries_.end());
}

void ActionManager::removeAction(Action* action) {
    if (!action)
        return;
    for (const auto& e : entries_) {
        for (std::size_t i = 0; i < e->actions.size(); ++i) {
            if (e->actions[i].get() == action) {
                removeEntryAction(*e, i);
                return;
            }
        }
    }
}

// Takes out only the first match, in the order the actions were added.
void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = findEntry(target);
    if (!e)
        return;
    for (std::size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i]->getTag() == tag) {
            removeEntryAction(*e, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Entry* e = findEntry(target);
    if (!e)
        return;
    for (std::size_t i = 0; i < e->actions.size();) {
        if (e->actions[i]->getTag() == tag) {
            removeEntryAction(*e, i);
        } else {
            ++i;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // stop() may remove further actions of this target or prune the entry;
    // look it up again each time.
    while (Entry* e = findEntry(target)) {
        // During an update the emptied entry stays and would be found again forever, so the loop
        // has to leave here.
        if (e->actions.empty()) {
            pruneIdleEntries();
            return;
        }
        removeEntryAction(*e, e->actions.size() - 1);
    }
}

void ActionManager::removeAllActions() {
    // Removal changes entries_, so the targets are copied first; the copies also keep each node
    // alive until its turn.
    std::vector<RefPtr<Node>> targets;
    for (const auto& e : entries_)
        targets.push_back(e->target);
    for (const RefPtr<Node>& t : targets)
        removeAllActionsFromTarget(t.get());
}

// The pointer is not retained for the caller and may dangle once the action is removed.
Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* e = findEntry(target);
    if (!e)
        return nullptr;
    for (const auto& a : e->actions)
        if (a->getTag() == tag)
            return a.get();
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* e = findEntry(target);
    return e ? e->actions.size() : 0;
}

// Does nothing for a target without an entry, and the request is not remembered for actions added
// later.
void ActionManager::pauseTarget(Node* target) {
    if (Entry* e = findEntry(target))
        e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = findEntry(target))
        e->paused = false;
}

void ActionManager::update(float dt) {
    // Snapshot of (entry, action) pairs. Entries are not freed while updating,
    // but an earlier step may have removed a later action, so each is checked
    // again before its step.
    struct Pending {
        Entry* entry;
        // Retained, so an action removed by an earlier step can still be compared. Actions added
        // while stepping are not in the snapshot and wait for the next update.
        RefPtr<Action> action;
    };
    std::vector<Pending> pending;
    updating_ = true;
    for (const auto& e : entries_) {
        if (e->paused)
            continue;
        for (const auto& a : e->actions)
            pending.push_back({e.get(), a});
    }
    auto position = [](const Entry& e, const Action* action) {
        return std::find_if(e.actions.begin(), e.actions.end(),
                            [&](const RefPtr<Action>& a) { return a.get() == action; });
    };
    for (const Pending& p : pending) {
        Entry& e = *p.entry;
        // Paused is tested again because an earlier step may have paused this target since the
        // snapshot.
        if (e.paused || position(e, p.action.get()) == e.actions.end())
            continue;
        p.action->step(dt);
        // The step may have removed the action, or everything of the target.
        auto it = position(e, p.action.get());
        if (it != e.actions.end() && p.action->isDone()) {
            // The index is worked out after the step, since the step may have shifted the action's
            // place in the list.
            removeEntryAction(e, static_cast<std::size_t>(it - e.actions.begin()));
        }
    }
    // Must be cleared before pruning, which returns at once while the flag is set.
    updating_ = false;
    pruneIdleEntries();
}

}  // namespace eng
