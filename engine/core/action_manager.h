#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

// Steps every running action once per frame.
//
// Ownership: an added action is retained until it finishes or is removed; a
// target is retained while it has actions, so a node removed from the tree by
// its own action survives until that action's step returns. Actions may be
// added or removed from inside an action's step: removed ones do not run
// again, added ones first run in the next frame.
class ActionManager {
  public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target`; `paused` holds it until the target resumes.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();

    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // One frame: steps each action; finished ones are stopped and dropped.
    void update(float dt);

  private:
    struct Entry;
    Entry* findEntry(const Node* target) const;
    void removeEntryAction(Entry& entry, std::size_t index);
    // Drops targets left without actions, unless an update is walking them.
    void pruneIdleEntries();

    std::vector<std::unique_ptr<Entry>> entries_;  // in order of first action
    std::unordered_map<const Node*, Entry*> index_;
    // While set, entries are never freed, so pointers to them stay valid.
    bool updating_ = false;
};

}  // namespace eng
