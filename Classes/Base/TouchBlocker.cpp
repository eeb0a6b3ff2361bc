/*
 * Makes an empty, touch-enabled layout of the given size to catch touches.
 */
#include "Base/TouchBlocker.h"

#include "engine/ui/layout.h"

eng::ui::Layout* createTouchBlocker(const eng::Size& size) {
    eng::ui::Layout* blocker = eng::ui::Layout::create();
    blocker->setContentSize(size);
    blocker->setTouchEnabled(true);
    return blocker;
}
