#pragma once

#include "engine/base/geometry.h"

namespace eng::ui {
class Layout;
}

// A see-through panel of `size` that takes every touch reaching it, for
// windows that must stop input while they open or close. Autoreleased.
eng::ui::Layout* createTouchBlocker(const eng::Size& size);
