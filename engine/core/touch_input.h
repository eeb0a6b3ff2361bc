#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/core/touch.h"

namespace eng {

// Where a host reports a finger: its id and where it is, in design points
// (origin bottom left; the host converts from window pixels).
struct TouchPoint {
    int id = 0;
    Vec2 location;
};

// The entry hosts feed with raw touches and keys; it keeps one Touch per
// finger that is down, so a touch keeps its id and start location from down
// to up, and turns each report into an event for the director's dispatcher.
//
// Reports about ids that are not down (moved, ended, cancelled) are logged
// and skipped; a began for an id that is already down cancels the old touch
// first. Not reentrant: listeners must not feed the input they are called from.
class TouchInput {
  public:
    TouchInput() = default;
    TouchInput(const TouchInput&) = delete;
    TouchInput& operator=(const TouchInput&) = delete;

    void touchesBegan(const std::vector<TouchPoint>& points);
    void touchesMoved(const std::vector<TouchPoint>& points);
    void touchesEnded(const std::vector<TouchPoint>& points);
    void touchesCancelled(const std::vector<TouchPoint>& points);
    // The back key (Escape on the desktop): pressed, then released.
    void keyBack();

    // The touch with this id while it is down; null otherwise.
    const Touch* findTouch(int id) const;
    std::size_t touchesDown() const { return touches_.size(); }

  private:
    // Moves the known touches to their reported locations and returns them.
    std::vector<Touch*> update(const std::vector<TouchPoint>& points, const char* what);
    void finish(const std::vector<TouchPoint>& points, bool cancelled);

    std::map<int, Touch> touches_;  // node-based: a Touch's address is stable
    bool dispatching_ = false;
};

}  // namespace eng
