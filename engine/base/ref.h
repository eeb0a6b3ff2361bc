#pragma once

#include <cstddef>
#include <utility>

namespace eng {

// Intrusive reference count shared by every engine object.
//
// A new object starts with a count of 1, owned by whoever called `new`.
// `autorelease()` hands that reference to the current autorelease pool, which
// releases it when the director drains the pool at the end of a frame. Parents
// retain their children, so an autoreleased node added to a tree survives the
// drain. Objects are deleted when the count reaches 0.
class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the count drops to 0. Asserts on over-release.
    void release();
    // Hands one reference to the autorelease pool; returns this for chaining.
    Ref* autorelease();
    unsigned getReferenceCount() const { return referenceCount_; }

    // Objects alive right now (every Ref subclass); tests use it to find leaks.
    static long liveObjectCount();

  protected:
    Ref();

  private:
    unsigned referenceCount_ = 1;
};

// Allocates T, runs `init(obj)` and autoreleases it; deletes it and returns null
// when `init` returns false. This is the body of every `create(...)`.
template <typename T, typename Init>
T* createAutoreleased(Init&& init) {
    T* object = new T();
    if (!init(*object)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

// Holds one reference to a Ref for as long as it lives (members that must keep
// an object alive, such as an action's target or a cached texture).
template <typename T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(T* object) : object_(object) {  // NOLINT: implicit on purpose
        if (object_)
            object_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~RefPtr() {
        if (object_)
            object_->release();
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    void reset(T* object = nullptr) { *this = RefPtr(object); }

  private:
    T* object_ = nullptr;
};

}  // namespace eng
