#pragma once

#include "engine/base/geometry.h"

namespace eng {

// One finger (or the mouse) on the screen, in design points with the origin
// at the bottom left. The id stays the same from touch-down to touch-up.
class Touch {
  public:
    Touch() = default;
    Touch(int id, Vec2 location)
        : id_(id), location_(location), previous_(location), start_(location) {}

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

    // Moves the touch; the old location becomes the previous one.
    void moveTo(Vec2 location) {
        previous_ = location_;
        location_ = location;
    }

  private:
    int id_ = 0;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

}  // namespace eng
