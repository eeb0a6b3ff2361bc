#pragma once

#include <string>
#include <utility>
#include <vector>

namespace eng {

class Node;
class Touch;

// What the event dispatcher hands to listeners. Events live on the stack of
// whoever dispatches them; listeners must not keep pointers to them.
class Event {
  public:
    enum class Type { Touch, Keyboard, Custom };

    virtual ~Event() = default;
    Type getType() const { return type_; }
    // The node the called listener is attached to; null for fixed-priority
    // listeners and outside a dispatch.
    Node* getCurrentTarget() const { return currentTarget_; }

  protected:
    explicit Event(Type type) : type_(type) {}

  private:
    friend class EventDispatcher;
    Type type_;
    Node* currentTarget_ = nullptr;
};

// Touches that began, moved, ended or were cancelled together. The touches
// belong to the touch input; they are valid during the dispatch only.
class EventTouch : public Event {
  public:
    enum class Code { Began, Moved, Ended, Cancelled };

    EventTouch(Code code, std::vector<Touch*> touches)
        : Event(Type::Touch), code_(code), touches_(std::move(touches)) {}
    Code getEventCode() const { return code_; }
    const std::vector<Touch*>& getTouches() const { return touches_; }

  private:
    Code code_;
    std::vector<Touch*> touches_;
};

enum class KeyCode { None, Back };

class EventKeyboard : public Event {
  public:
    EventKeyboard(KeyCode key, bool pressed)
        : Event(Type::Keyboard), key_(key), pressed_(pressed) {}
    KeyCode getKeyCode() const { return key_; }
    bool isPressed() const { return pressed_; }

  private:
    KeyCode key_;
    bool pressed_;
};

// An event the game names itself; the user data is not owned.
class EventCustom : public Event {
  public:
    explicit EventCustom(std::string name, void* userData = nullptr)
        : Event(Type::Custom), name_(std::move(name)), userData_(userData) {}
    const std::string& getEventName() const { return name_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

  private:
    std::string name_;
    void* userData_;
};

}  // namespace eng
