/*
 * Keeps listeners in two tables and calls the matching ones, synchronously, for each dispatched
 * event. listeners_ holds the references, grouped by listener type and custom event name;
 * nodeListeners_ holds bare pointers by node, for pausing, removal and draw numbering, so both
 * must change together. A dispatch looks up its list, numbers the listeners by the drawing order
 * of the running scene, sorts a retained copy and walks that copy. Callbacks may therefore add or
 * remove listeners freely: new ones miss the current event, and removed or paused ones are skipped
 * when their turn comes.
 */
#include "engine/core/event_dispatcher.h"

#include <algorithm>
#include <cassert>

#include "engine/core/director.h"
#include "engine/core/touch.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace eng {
namespace {

// Asked right before each call and not while the order is built, because an earlier callback of
// the same dispatch may have removed or paused this listener.
bool isCallable(const EventListener& listener) {
    return listener.isRegistered() && !listener.isPaused();
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    // Releasing a listener may delete nodes its callbacks owned, and those call
    // back in here: empty the tables before anything is released.
    std::map<ListenerKey, ListenerList> listeners = std::move(listeners_);
    // A moved-from map is valid but not guaranteed to be empty, so it is cleared explicitly.
    listeners_.clear();
    nodeListeners_.clear();
    for (auto& entry : listeners) {
        for (RefPtr<EventListener>& listener : entry.second) {
            // With the flag off, a removeEventListener call made during the release returns at
            // once. The references go when the local map dies at the end of this body, while the
            // member tables still exist.
            listener->registered_ = false;
            listener->node_ = nullptr;
        }
    }
}

// Custom listeners get one list per event name, the other types one list per type. The dispatch
// functions build their lookup keys the same way, so a change here must be matched there.
EventDispatcher::ListenerKey EventDispatcher::keyOf(const EventListener& listener) {
    if (listener.type_ == EventListener::Type::Custom)
        return {listener.type_, static_cast<const EventListenerCustom&>(listener).eventName_};
    return {listener.type_, std::string()};
}

// --- Registration --------------------------------------------------------------

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    assert(listener && node);
    assert(!listener->registered_ && "listener already registered");
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    // A node that is not running yet gets its listener paused, so nothing is called until
    // resumeEventListenersForTarget is used on it.
    listener->paused_ = !node->isRunning();
    nodeListeners_[node].push_back(listener);
    registerListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    assert(listener);
    assert(!listener->registered_ && "listener already registered");
    assert(priority != 0 && "fixed priority 0 belongs to the scene graph");
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->paused_ = false;
    registerListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& name, EventListenerCustom::Callback callback) {
    EventListenerCustom* listener = EventListenerCustom::create(name, std::move(callback));
    // Priority 1 is in the positive group, so these listeners run after those attached to nodes.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::registerListener(EventListener* listener) {
    listener->registered_ = true;
    // Claims from an earlier registration are dropped, or a listener added again could receive
    // moves of a touch it never accepted this time.
    if (listener->type_ == EventListener::Type::TouchOneByOne)
        static_cast<EventListenerTouchOneByOne*>(listener)->claimedTouchIds_.clear();
    listeners_[keyOf(*listener)].emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_)
        return;
    // The last reference may be in the list; release it after the bookkeeping.
    RefPtr<EventListener> keep(listener);
    // Cleared first, since this flag is what makes a dispatch already under way skip the listener,
    // even though its sorted copy still holds a reference.
    listener->registered_ = false;
    if (listener->type_ == EventListener::Type::TouchOneByOne)
        static_cast<EventListenerTouchOneByOne*>(listener)->claimedTouchIds_.clear();

    if (listener->node_) {
        auto attached = nodeListeners_.find(listener->node_);
        if (attached != nodeListeners_.end()) {
            std::vector<EventListener*>& onNode = attached->second;
            onNode.erase(std::remove(onNode.begin(), onNode.end(), listener), onNode.end());
            if (onNode.empty())
                nodeListeners_.erase(attached);
        }
        listener->node_ = nullptr;
    }

    auto list = listeners_.find(keyOf(*listener));
    if (list != listeners_.end()) {
        ListenerList& entries = list->second;
        auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const RefPtr<EventListener>& e) { return e.get() == listener; });
        if (it != entries.end())
            entries.erase(it);
        if (entries.empty())
            listeners_.erase(list);
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
    auto list = listeners_.find({EventListener::Type::Custom, name});
    if (list == listeners_.end())
        return;
    // Works on a copy because each removal edits the original list, and the last one erases it
    // from the map.
    ListenerList doomed = list->second;
    for (const RefPtr<EventListener>& listener : doomed)
        removeEventListener(listener.get());
}

// --- Node life cycle -----------------------------------------------------------

void EventDispatcher::setPausedForTarget(Node* target, bool recursive, bool paused) {
    auto attached = nodeListeners_.find(target);
    if (attached != nodeListeners_.end()) {
        for (EventListener* listener : attached->second)
            listener->paused_ = paused;
    }
    if (recursive) {
        for (Node* child : target->getChildren())
            setPausedForTarget(child, true, paused);
    }
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    setPausedForTarget(target, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    setPausedForTarget(target, recursive, false);
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    auto attached = nodeListeners_.find(target);
    if (attached != nodeListeners_.end()) {
        // Take the whole entry first: each removal edits the table.
        std::vector<RefPtr<EventListener>> doomed(attached->second.begin(), attached->second.end());
        // With the entry gone, removeEventListener finds no node list to edit and only has to
        // clear the listener and its place in listeners_.
        nodeListeners_.erase(attached);
        for (const RefPtr<EventListener>& listener : doomed)
            removeEventListener(listener.get());
    }
    if (recursive) {
        // The children are copied and retained because releasing a listener can run code that
        // changes the tree while this loop walks it.
        std::vector<RefPtr<Node>> children(target->getChildren().begin(),
                                           target->getChildren().end());
        for (const RefPtr<Node>& child : children)
            removeEventListenersForTarget(child.get(), true);
    }
}

// --- Ordering ------------------------------------------------------------------

const EventDispatcher::ListenerList* EventDispatcher::listenersFor(const ListenerKey& key) const {
    auto list = listeners_.find(key);
    return list == listeners_.end() ? nullptr : &list->second;
}

// Gives each listener on a node of the running scene its place in the drawing order. The reset to
// -1 comes first, so listeners whose node is outside that scene, or not reached, keep -1 and
// inDispatchOrder can tell them apart. Touch dispatch passes both of its lists to share a single
// tree walk. With fixed-priority listeners alone the walk is skipped.
void EventDispatcher::numberByDrawingOrder(std::initializer_list<const ListenerList*> lists) const {
    bool anyOnNode = false;
    for (const ListenerList* list : lists) {
        if (!list)
            continue;
        for (const RefPtr<EventListener>& listener : *list) {
            listener->drawOrder_ = -1;
            anyOnNode = anyOnNode || listener->node_;
        }
    }
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!anyOnNode || !scene)
        return;
    int next = 0;
    std::size_t nodesLeft = nodeListeners_.size();
    numberSubtree(*scene, next, nodesLeft);
}

// Visits children with negative z first, then the node, then the rest, which needs the children
// sorted. If a scene and its children at z -1 and z 0 all have listeners, they get 1, 0 and 2.
// Nodes without listeners use up no number. nodesLeft counts the nodes in nodeListeners_ still to
// be found, and the walk stops early once it reaches 0; attached nodes outside the scene keep it
// above 0, so then the whole tree is visited.
void EventDispatcher::numberSubtree(Node& node, int& next, std::size_t& nodesLeft) const {
    node.sortAllChildren();
    const std::vector<Node*>* children = &node.getChildren();
    std::size_t i = 0;
    for (; nodesLeft > 0 && i < children->size() && (*children)[i]->getLocalZOrder() < 0; ++i)
        numberSubtree(*(*children)[i], next, nodesLeft);
    auto attached = nodeListeners_.find(&node);
    if (attached != nodeListeners_.end()) {
        for (EventListener* listener : attached->second)
            listener->drawOrder_ = next;
        ++next;
        --nodesLeft;
    }
    for (; nodesLeft > 0 && i < children->size(); ++i)
        numberSubtree(*(*children)[i], next, nodesLeft);
}

// Sorts by group, then rank, then order of adding. Fixed priority -5 lands in group 0 and runs
// before all nodes; priorities 1 and 2 land in group 2 and run after them, 1 first. In between,
// draw numbers 2 and 0 become ranks -2 and 0, and an unnumbered node gets 1, behind both.
// std::sort is not stable, so the added index is what keeps equal listeners in the order they were
// registered.
EventDispatcher::ListenerList EventDispatcher::inDispatchOrder(const ListenerList* listeners) {
    if (!listeners)
        return {};
    struct Ranked {
        EventListener* listener;
        int group;  // negative fixed, scene graph, positive fixed
        int rank;   // lower first within the group
        std::size_t added;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(listeners->size());
    for (const RefPtr<EventListener>& listener : *listeners) {
        std::size_t added = ranked.size();
        if (listener->node_) {
            int drawn = listener->drawOrder_;
            // Drawn last comes first; nodes outside the running scene come after all.
            ranked.push_back({listener.get(), 1, drawn < 0 ? 1 : -drawn, added});
        } else {
            int priority = listener->fixedPriority_;
            ranked.push_back({listener.get(), priority < 0 ? 0 : 2, priority, added});
        }
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.group != b.group)
            return a.group < b.group;
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return a.added < b.added;
    });
    ListenerList result;
    result.reserve(ranked.size());
    for (const Ranked& r : ranked)
        result.emplace_back(r.listener);
    return result;
}

// --- Dispatch ------------------------------------------------------------------

template <typename Fn>
bool EventDispatcher::invoke(EventListener& listener, Event& event, Fn&& fn) {
    RefPtr<Node> keepNode(listener.node_);  // the callback may remove its own node
    // Taken before the call, because removing the listener inside its callback sets node_ to null.
    // Fixed-priority listeners have no node, so the target is null for them.
    event.currentTarget_ = listener.node_;
    bool result = fn();
    event.currentTarget_ = nullptr;
    return result;
}

void EventDispatcher::dispatchEvent(Event* event) {
    assert(event);
    switch (event->getType()) {
        case Event::Type::Touch:
            dispatchTouchEvent(static_cast<EventTouch&>(*event));
            break;
        case Event::Type::Keyboard:
            dispatchKeyboardEvent(static_cast<EventKeyboard&>(*event));
            break;
        case Event::Type::Custom:
            dispatchCustom(static_cast<EventCustom&>(*event));
            break;
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
    EventCustom event(name, userData);
    dispatchCustom(event);
}

// Offers each touch on its own to the one-by-one listeners, then hands those nobody swallowed to
// the all-at-once listeners as a group. If two fingers go down and a swallowing listener claims
// the first, the group holds only the second. Nothing is delivered while a transition runs, so a
// touch can end there without its claimant hearing it.
void EventDispatcher::dispatchTouchEvent(EventTouch& event) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (scene && scene->isTransition())
        return;

    const ListenerList* oneByOneList = listenersFor({EventListener::Type::TouchOneByOne, {}});
    const ListenerList* allAtOnceList = listenersFor({EventListener::Type::TouchAllAtOnce, {}});
    if (!oneByOneList && !allAtOnceList)
        return;
    numberByDrawingOrder({oneByOneList, allAtOnceList});
    ListenerList oneByOne = inDispatchOrder(oneByOneList);
    ListenerList allAtOnce = inDispatchOrder(allAtOnceList);

    std::vector<Touch*> notSwallowed;
    for (Touch* touch : event.getTouches()) {
        if (!offerToOneByOne(oneByOne, *touch, event))
            notSwallowed.push_back(touch);
    }
    if (notSwallowed.empty())
        return;

    for (const RefPtr<EventListener>& entry : allAtOnce) {
        auto& listener = static_cast<EventListenerTouchAllAtOnce&>(*entry);
        if (!isCallable(listener))
            continue;
        const EventListenerTouchAllAtOnce::Callback* callback = nullptr;
        switch (event.getEventCode()) {
            case EventTouch::Code::Began:
                callback = &listener.onTouchesBegan;
                break;
            case EventTouch::Code::Moved:
                callback = &listener.onTouchesMoved;
                break;
            case EventTouch::Code::Ended:
                callback = &listener.onTouchesEnded;
                break;
            case EventTouch::Code::Cancelled:
                callback = &listener.onTouchesCancelled;
                break;
        }
        if (!*callback)
            continue;
        invoke(listener, event, [&] {
            (*callback)(notSwallowed, &event);
            return true;
        });
    }
}

// Returns true once a claiming listener swallows the touch, which hides it from later listeners.
// onTouchBegan decides the claim, and later moves, ends and cancels reach claimants only. A
// claimant that does not swallow lets the next listener have the touch as well, so one touch can
// have several claimants.
bool EventDispatcher::offerToOneByOne(const ListenerList& listeners, Touch& touch,
                                      EventTouch& event) {
    const int id = touch.getId();
    const EventTouch::Code code = event.getEventCode();
    if (code == EventTouch::Code::Began) {
        // A claim on this id is stale: its touch ended while nothing was dispatched.
        for (const RefPtr<EventListener>& entry : listeners)
            static_cast<EventListenerTouchOneByOne&>(*entry).unclaim(id);
    }
    for (const RefPtr<EventListener>& entry : listeners) {
        auto& listener = static_cast<EventListenerTouchOneByOne&>(*entry);
        if (!isCallable(listener))
            continue;
        if (code == EventTouch::Code::Began) {
            if (!listener.onTouchBegan)
                continue;
            bool claimed =
                invoke(listener, event, [&] { return listener.onTouchBegan(&touch, &event); });
            if (!claimed)
                continue;
            // A listener that removed itself in onTouchBegan gets no claim and hears no more of
            // this touch, but having accepted it, it can still swallow this event below.
            if (listener.isRegistered())
                listener.claim(id);
        } else {
            const std::function<void(Touch*, Event*)>* callback = &listener.onTouchMoved;
            if (code != EventTouch::Code::Moved) {
                // The claim is dropped before the callback and even when no callback is set, so an
                // ended touch leaves none behind on a listener that was callable.
                if (!listener.unclaim(id))
                    continue;
                callback = code == EventTouch::Code::Ended ? &listener.onTouchEnded
                                                           : &listener.onTouchCancelled;
            } else if (!listener.hasClaimed(id)) {
                continue;
            }
            if (*callback) {
                invoke(listener, event, [&] {
                    (*callback)(&touch, &event);
                    return true;
                });
            }
        }
        // Reached by claimants even if they have no callback for this code, so a swallowing
        // listener without onTouchMoved still blocks the moves of its touch.
        if (listener.isSwallowTouches())
            return true;
    }
    return false;
}

void EventDispatcher::dispatchKeyboardEvent(EventKeyboard& event) {
    const ListenerList* list = listenersFor({EventListener::Type::Keyboard, {}});
    if (!list)
        return;
    numberByDrawingOrder({list});
    // Nothing here consumes a key: every listener that is callable at its turn and has the
    // matching callback hears it, in dispatch order.
    for (const RefPtr<EventListener>& entry : inDispatchOrder(list)) {
        auto& listener = static_cast<EventListenerKeyboard&>(*entry);
        if (!isCallable(listener))
            continue;
        auto& callback = event.isPressed() ? listener.onKeyPressed : listener.onKeyReleased;
        if (!callback)
            continue;
        invoke(listener, event, [&] {
            callback(event.getKeyCode(), &event);
            return true;
        });
    }
}

// An event name without listeners costs one lookup and no tree walk. The list pointer is not used
// once callbacks start, because removing the last listener of a name erases that list.
void EventDispatcher::dispatchCustom(EventCustom& event) {
    const ListenerList* list = listenersFor({EventListener::Type::Custom, event.getEventName()});
    if (!list)
        return;
    numberByDrawingOrder({list});
    for (const RefPtr<EventListener>& entry : inDispatchOrder(list)) {
        auto& listener = static_cast<EventListenerCustom&>(*entry);
        if (!isCallable(listener) || !listener.callback_)
            continue;
        invoke(listener, event, [&] {
            listener.callback_(&event);
            return true;
        });
    }
}

}  // namespace eng
