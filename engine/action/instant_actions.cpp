/*
 * Builds the actions that finish in a single update, ignoring the progress value they are given.
 * Each create() goes through createAutoreleased, and clone() calls create() again with the stored
 * settings, so a copy shares no state with its source. Show and Hide reverse into each other.
 */
#include "engine/action/instant_actions.h"

#include <utility>

#include "engine/action/action_arguments.h"
#include "engine/scene/node.h"

namespace eng {

namespace {

// For actions without settings: the init step has nothing to fill in, so it just reports success.
template <typename T>
T* createPlain() {
    return createAutoreleased<T>([](T&) { return true; });
}

}  // namespace

Show* Show::create() {
    return createPlain<Show>();
}
Show* Show::clone() const {
    return create();
}
ActionInstant* Show::reverse() const {
    return Hide::create();
}
void Show::update(float) {
    if (target_)
        target_->setVisible(true);
}

Hide* Hide::create() {
    return createPlain<Hide>();
}
Hide* Hide::clone() const {
    return create();
}
ActionInstant* Hide::reverse() const {
    return Show::create();
}
void Hide::update(float) {
    if (target_)
        target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() {
    return createPlain<ToggleVisibility>();
}
ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}
// A toggle undoes itself, so running the action and then its reverse restores the first
// visibility.
ToggleVisibility* ToggleVisibility::reverse() const {
    return create();
}
void ToggleVisibility::update(float) {
    if (target_)
        target_->setVisible(!target_->isVisible());
}

Place* Place::create(const Vec2& position) {
    return createAutoreleased<Place>([&](Place& a) {
        a.position_ = position;
        return true;
    });
}
Place* Place::clone() const {
    return create(position_);
}
void Place::update(float) {
    if (target_)
        target_->setPosition(position_);
}

CallFunc* CallFunc::create(std::function<void()> function) {
    // Rejected here because update() calls function_ without testing it, and calling an empty
    // std::function throws std::bad_function_call.
    if (!action_arguments::checkPresent("CallFunc", static_cast<bool>(function), "function")) {
        return nullptr;
    }
    return createAutoreleased<CallFunc>([&](CallFunc& a) {
        a.function_ = std::move(function);
        return true;
    });
}
CallFunc* CallFunc::clone() const {
    return create(function_);
}
void CallFunc::update(float) {
    // The target only gates the call; the function is not passed the node.
    if (target_)
        function_();
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return createAutoreleased<RemoveSelf>([&](RemoveSelf& a) {
        a.cleanup_ = cleanup;
        return true;
    });
}
RemoveSelf* RemoveSelf::clone() const {
    return create(cleanup_);
}
void RemoveSelf::update(float) {
    if (target_)
        target_->removeFromParentAndCleanup(cleanup_);
}

}  // namespace eng
