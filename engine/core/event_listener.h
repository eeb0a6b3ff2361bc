#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/core/event.h"

namespace eng {

class Node;
class Touch;

// A set of callbacks for one kind of event, registered with the event
// dispatcher (which retains it until it is removed). A listener is ordered by
// scene-graph priority (attached to a node) or by a fixed priority; see
// EventDispatcher. Callbacks left empty are simply not called. A listener can
// be registered once at a time.
class EventListener : public Ref {
  public:
    enum class Type { TouchOneByOne, TouchAllAtOnce, Keyboard, Custom };

    Type getType() const { return type_; }
    bool isRegistered() const { return registered_; }
    // The node it is attached to; null for fixed priority or when unregistered.
    Node* getSceneGraphNode() const { return node_; }
    // 0 for scene-graph priority.
    int getFixedPriority() const { return fixedPriority_; }
    // Paused while its node is not running or is paused.
    bool isPaused() const { return paused_; }

  protected:
    explicit EventListener(Type type) : type_(type) {}

  private:
    friend class EventDispatcher;
    Type type_;
    bool registered_ = false;
    bool paused_ = false;
    Node* node_ = nullptr;  // not retained: the node removes its listeners when it goes
    int fixedPriority_ = 0;
    int drawOrder_ = -1;  // set by the dispatcher before each sort
};

// Gets each touch on its own. A listener claims a touch by returning true from
// onTouchBegan; only then does it get that touch's moved, ended and cancelled.
// A swallowing listener that claims a touch keeps it from every listener after
// it, for the touch's whole life.
class EventListenerTouchOneByOne : public EventListener {
  public:
    // Prefer create().
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    static EventListenerTouchOneByOne* create();

    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }
    // Whether the touch with this id is claimed by this listener right now.
    bool hasClaimed(int touchId) const;

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

  private:
    friend class EventDispatcher;
    void claim(int touchId);
    // Returns whether the touch was claimed.
    bool unclaim(int touchId);

    bool swallowTouches_ = false;
    std::vector<int> claimedTouchIds_;
};

// Gets every touch of an event together (multi-touch), after the one-by-one
// listeners and without the touches they swallowed.
class EventListenerTouchAllAtOnce : public EventListener {
  public:
    // Prefer create().
    EventListenerTouchAllAtOnce() : EventListener(Type::TouchAllAtOnce) {}
    static EventListenerTouchAllAtOnce* create();

    using Callback = std::function<void(const std::vector<Touch*>&, Event*)>;
    Callback onTouchesBegan;
    Callback onTouchesMoved;
    Callback onTouchesEnded;
    Callback onTouchesCancelled;
};

class EventListenerKeyboard : public EventListener {
  public:
    // Prefer create().
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

// Gets the custom events of one name.
class EventListenerCustom : public EventListener {
  public:
    using Callback = std::function<void(EventCustom*)>;

    // Prefer create().
    EventListenerCustom() : EventListener(Type::Custom) {}
    // The name must not be empty.
    static EventListenerCustom* create(const std::string& eventName, Callback callback);

    const std::string& getEventName() const { return eventName_; }

  private:
    friend class EventDispatcher;
    std::string eventName_;
    Callback callback_;
};

}  // namespace eng
