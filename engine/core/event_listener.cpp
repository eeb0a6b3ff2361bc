/*
 * Builds the four kinds of listener and keeps the one-by-one listener's record of claimed touches.
 * Each create hands an initialiser to createAutoreleased; only the custom one has fields to fill
 * there. The claim methods treat a vector as a small set of touch ids, so claiming twice counts
 * once and one unclaim clears it.
 */
#include "engine/core/event_listener.h"

#include <algorithm>
#include <cassert>

namespace eng {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createAutoreleased<EventListenerTouchOneByOne>([](auto&) { return true; });
}

bool EventListenerTouchOneByOne::hasClaimed(int touchId) const {
    return std::find(claimedTouchIds_.begin(), claimedTouchIds_.end(), touchId) !=
           claimedTouchIds_.end();
}

void EventListenerTouchOneByOne::claim(int touchId) {
    if (!hasClaimed(touchId))
        claimedTouchIds_.push_back(touchId);
}

// With 4 claimed, a first unclaim(4) returns true and a second returns false, so a caller sees
// each claim end once.
bool EventListenerTouchOneByOne::unclaim(int touchId) {
    auto it = std::find(claimedTouchIds_.begin(), claimedTouchIds_.end(), touchId);
    if (it == claimedTouchIds_.end())
        return false;
    claimedTouchIds_.erase(it);
    return true;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return createAutoreleased<EventListenerTouchAllAtOnce>([](auto&) { return true; });
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    return createAutoreleased<EventListenerKeyboard>([](auto&) { return true; });
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, Callback callback) {
    assert(!eventName.empty() && "custom listener without an event name");
    return createAutoreleased<EventListenerCustom>([&](EventListenerCustom& l) {
        l.eventName_ = eventName;
        l.callback_ = std::move(callback);
        return true;
    });
}

}  // namespace eng
