#pragma once

#include <vector>

namespace eng {

class Ref;

// The pool that `Ref::autorelease()` fills. There is one pool for the process;
// the director drains it once at the end of every frame, and tests may drain it
// themselves. An object autoreleased during a drain waits for the next drain.
class AutoreleasePool {
  public:
    static AutoreleasePool& instance();

    void add(Ref* object);
    // Releases every object added before the call, once per time it was added.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

  private:
    AutoreleasePool() = default;
    std::vector<Ref*> objects_;
};

}  // namespace eng
