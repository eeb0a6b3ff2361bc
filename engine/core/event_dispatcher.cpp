#include "engine/core/event_dispatcher.h"
namespace eng {
EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;
void EventDispatcher::pauseEventListenersForTarget(Node*, bool) {}
void EventDispatcher::resumeEventListenersForTarget(Node*, bool) {}
void EventDispatcher::removeEventListenersForTarget(Node*, bool) {}
}  // namespace eng
