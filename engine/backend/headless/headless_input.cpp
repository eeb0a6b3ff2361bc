/*
 * Sends each scripted finger action to the touch input as a batch of one touch, and typed text to
 * the shared input-method dispatcher. Lifting and cancelling take their position from the touch
 * input's own record of that id.
 */
#include "engine/backend/headless/headless_input.h"

#include "engine/scene/label_layout.h"
#include "engine/ui/ime.h"

namespace eng {

void HeadlessInput::down(int id, Vec2 point) {
    input_.touchesBegan({{id, point}});
}

void HeadlessInput::move(int id, Vec2 point) {
    input_.touchesMoved({{id, point}});
}

void HeadlessInput::up(int id) {
    input_.touchesEnded({{id, currentLocation(id)}});
}

void HeadlessInput::cancel(int id) {
    input_.touchesCancelled({{id, currentLocation(id)}});
}

void HeadlessInput::tap(Vec2 point, int id) {
    down(id, point);
    up(id);
}

void HeadlessInput::type(const std::string& text) {
    // Splits by decoded character rather than by byte, so a two-byte é arrives as one insert
    // holding both bytes.
    for (const Utf8Char& ch : decodeUtf8(text))
        ImeDispatcher::instance().dispatchInsertText(text.substr(ch.offset, ch.length));
}

void HeadlessInput::deleteBackward() {
    ImeDispatcher::instance().dispatchDeleteBackward();
}

Vec2 HeadlessInput::currentLocation(int id) const {
    // An id that is not down is reported as is; the touch input logs it.
    const Touch* touch = input_.findTouch(id);
    return touch ? touch->getLocation() : Vec2();
}

}  // namespace eng
