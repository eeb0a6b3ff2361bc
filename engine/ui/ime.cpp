/*
 * Routes typed text through one dispatcher to the delegate attached at the moment. A change asks
 * the delegates concerned first, then updates attached_, then tells them, and calls the keyboard
 * hook last.
 */
#include "engine/ui/ime.h"

namespace eng {

ImeDelegate::~ImeDelegate() {
    ImeDispatcher& ime = ImeDispatcher::instance();
    // Not detachWithIME(): a dying delegate must not be asked, nor refuse.
    if (ime.attached_ == this) {
        // The derived part is already destroyed here, so a virtual callback could reach only the
        // base version.
        ime.attached_ = nullptr;
        if (ime.keyboardHook_)
            ime.keyboardHook_(false);
    }
}

bool ImeDelegate::attachWithIME() {
    return ImeDispatcher::instance().attach(*this);
}

bool ImeDelegate::detachWithIME() {
    return ImeDispatcher::instance().detach(*this);
}

bool ImeDelegate::isAttachedWithIME() const {
    return ImeDispatcher::instance().getAttachedDelegate() == this;
}

ImeDispatcher& ImeDispatcher::instance() {
    static ImeDispatcher dispatcher;
    return dispatcher;
}

bool ImeDispatcher::attach(ImeDelegate& delegate) {
    if (attached_ == &delegate)
        return true;
    // The newcomer is asked first: if it refuses, the attached delegate is neither asked nor
    // disturbed.
    if (!delegate.canAttachWithIME())
        return false;
    ImeDelegate* previous = attached_;
    if (previous) {
        if (!previous->canDetachWithIME())
            return false;
        // Cleared before the callback, so isAttachedWithIME() is already false inside it.
        attached_ = nullptr;
        previous->didDetachWithIME();
    }
    attached_ = &delegate;
    delegate.didAttachWithIME();
    // A handover from one delegate to another skips the hook, so the keyboard stays open.
    if (!previous && keyboardHook_)
        keyboardHook_(true);
    return true;
}

bool ImeDispatcher::detach(ImeDelegate& delegate) {
    if (attached_ != &delegate || !delegate.canDetachWithIME())
        return false;
    attached_ = nullptr;
    delegate.didDetachWithIME();
    if (keyboardHook_)
        keyboardHook_(false);
    return true;
}

void ImeDispatcher::dispatchInsertText(const std::string& text) {
    if (attached_ && !text.empty())
        attached_->insertText(text);
}

void ImeDispatcher::dispatchDeleteBackward() {
    if (attached_)
        attached_->deleteBackward();
}

}  // namespace eng
