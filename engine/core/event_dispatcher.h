#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/ref.h"
#include "engine/core/event.h"
#include "engine/core/event_listener.h"

namespace eng {

class Node;

// Dispatches touches, keys and custom events to listeners. One per director,
// GL thread only.
//
// Order of a dispatch: listeners with a negative fixed priority (lower
// first), then scene-graph listeners, the front-most node first (the reverse
// of drawing order: z-order, then order of arrival; several listeners on one
// node in the order added), then positive fixed priorities (lower first).
// Equal fixed priorities go in the order added. For touches, every one-by-one
// listener is offered a touch before any all-at-once listener.
//
// A scene-graph listener only gets events while its node is running and not
// paused (the node's life cycle pauses and resumes it); visibility does not
// matter here. Touches are dropped while the running scene is a transition.
//
// Callbacks may add and remove listeners and nodes, and dispatch other
// events: a listener removed during a dispatch is not called again, one added
// takes part from the next dispatch on. A node is kept alive while one of its
// listeners is being called.
class EventDispatcher {
  public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Retains the listener until it is removed or the node is cleaned up.
    // Registering a listener that is already registered is a programmer error.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // `priority` must not be 0 (that is the scene graph's place).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    // A fixed-priority (1) listener for the custom event `name`; returns it for removal.
    EventListenerCustom* addCustomEventListener(const std::string& name,
                                                EventListenerCustom::Callback callback);

    // Removing a listener that is not registered does nothing.
    void removeEventListener(EventListener* listener);
    void removeCustomEventListeners(const std::string& name);

    // Node life cycle: a node's listeners pause when it leaves the running
    // scene, resume when it enters, and go away at its cleanup.
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    void removeEventListenersForTarget(Node* target, bool recursive = false);

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& name, void* userData = nullptr);

  private:
    using ListenerKey = std::pair<EventListener::Type, std::string>;
    using ListenerList = std::vector<RefPtr<EventListener>>;

    static ListenerKey keyOf(const EventListener& listener);
    void registerListener(EventListener* listener);
    void setPausedForTarget(Node* target, bool recursive, bool paused);
    const ListenerList* listenersFor(const ListenerKey& key) const;
    // Gives the listeners of the lists their node's number in drawing order
    // (-1 when the node is not in the running scene).
    void numberByDrawingOrder(std::initializer_list<const ListenerList*> lists) const;
    void numberSubtree(Node& node, int& next, std::size_t& nodesLeft) const;
    // The listeners in dispatch order; numberByDrawingOrder must have run.
    static ListenerList inDispatchOrder(const ListenerList* listeners);

    void dispatchTouchEvent(EventTouch& event);
    // Returns whether a swallowing listener kept the touch.
    bool offerToOneByOne(const ListenerList& listeners, Touch& touch, EventTouch& event);
    void dispatchKeyboardEvent(EventKeyboard& event);
    void dispatchCustom(EventCustom& event);
    // Calls `fn` with the listener's node set as the event's target and kept alive.
    template <typename Fn>
    bool invoke(EventListener& listener, Event& event, Fn&& fn);

    std::map<ListenerKey, ListenerList> listeners_;  // each list in the order added
    std::unordered_map<const Node*, std::vector<EventListener*>> nodeListeners_;
};

}  // namespace eng
