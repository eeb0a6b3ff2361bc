#pragma once
namespace eng {
class Node;
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
};
}  // namespace eng
