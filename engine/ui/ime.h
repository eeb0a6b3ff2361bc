#pragma once

#include <functional>
#include <string>

namespace eng {

// Something that takes typed text while it is attached to the input method
// (the on-screen keyboard on a phone, text input on the desktop). At most
// one delegate is attached at a time. A delegate detaches itself when it is
// destroyed.
class ImeDelegate {
  public:
    virtual ~ImeDelegate();

    // Attaches this delegate (detaching the one before); false when either
    // refuses. Attaching the attached delegate again succeeds and does nothing.
    bool attachWithIME();
    // False when this delegate is not attached or refuses.
    bool detachWithIME();
    bool isAttachedWithIME() const;

  protected:
    friend class ImeDispatcher;
    // Asked before a change; returning false refuses it.
    virtual bool canAttachWithIME() { return true; }
    virtual bool canDetachWithIME() { return true; }
    virtual void didAttachWithIME() {}
    virtual void didDetachWithIME() {}
    // UTF-8 text typed (may hold several characters, or "\n" for return).
    virtual void insertText(const std::string& text) = 0;
    // The delete key: remove the last character.
    virtual void deleteBackward() = 0;
};

// The one place typed text enters the engine. Hosts feed it (the desktop
// from its text input events, tests and scripted runs directly); it hands
// the text to the attached delegate, or drops it when none is attached.
// GL thread only.
class ImeDispatcher {
  public:
    static ImeDispatcher& instance();

    void dispatchInsertText(const std::string& text);
    void dispatchDeleteBackward();
    // Null when nothing is attached.
    ImeDelegate* getAttachedDelegate() const { return attached_; }

    // Told true when a delegate attaches with no other attached before,
    // false when the last one detaches: a host opens or closes its keyboard
    // or text input here. Empty by default.
    void setKeyboardHook(std::function<void(bool open)> hook) { keyboardHook_ = std::move(hook); }

  private:
    friend class ImeDelegate;
    ImeDispatcher() = default;
    bool attach(ImeDelegate& delegate);
    bool detach(ImeDelegate& delegate);

    ImeDelegate* attached_ = nullptr;  // not owned; detaches itself when it goes
    std::function<void(bool)> keyboardHook_;
};

}  // namespace eng
