/*
 * Turns a host's raw finger reports into touch events for the director's dispatcher, with one map
 * of Touch objects as the state between reports. Began reports add entries, moved reports shift
 * them, and ended or cancelled reports shift them, dispatch and then erase. Events carry pointers
 * into that map, so an entry must outlive the dispatch that shows it to listeners. The back key
 * bypasses the map and goes straight to the dispatcher.
 */
#include "engine/core/touch_input.h"

#include <cassert>

#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/core/event.h"
#include "engine/core/event_dispatcher.h"

namespace eng {
namespace {

void dispatch(EventTouch::Code code, std::vector<Touch*> touches) {
    // With no touch to report, for instance when every moved id was unknown, listeners get no
    // event rather than an empty one.
    if (touches.empty())
        return;
    EventTouch event(code, std::move(touches));
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

// Catches a listener feeding the input it is being called from.
class ReentryGuard {
  public:
    explicit ReentryGuard(bool& flag) : flag_(flag) {
        assert(!flag_ && "TouchInput fed from inside its own dispatch");
        flag_ = true;
    }
    ~ReentryGuard() { flag_ = false; }

  private:
    bool& flag_;
};

}  // namespace

void TouchInput::touchesBegan(const std::vector<TouchPoint>& points) {
    ReentryGuard guard(dispatching_);
    std::vector<Touch*> stale;
    for (const TouchPoint& point : points) {
        auto it = touches_.find(point.id);
        if (it == touches_.end())
            continue;
        log("touch %d began while already down; cancelling the old one", point.id);
        stale.push_back(&it->second);
    }
    // Listeners hear the cancel while the old touches still exist; erasing first would leave the
    // event with dangling pointers.
    dispatch(EventTouch::Code::Cancelled, stale);
    for (Touch* touch : stale)
        touches_.erase(touch->getId());

    std::vector<Touch*> began;
    for (const TouchPoint& point : points) {
        auto inserted = touches_.insert_or_assign(point.id, Touch(point.id, point.location));
        began.push_back(&inserted.first->second);
    }
    dispatch(EventTouch::Code::Began, began);
}

void TouchInput::touchesMoved(const std::vector<TouchPoint>& points) {
    ReentryGuard guard(dispatching_);
    dispatch(EventTouch::Code::Moved, update(points, "moved"));
}

void TouchInput::touchesEnded(const std::vector<TouchPoint>& points) {
    finish(points, false);
}

void TouchInput::touchesCancelled(const std::vector<TouchPoint>& points) {
    finish(points, true);
}

void TouchInput::finish(const std::vector<TouchPoint>& points, bool cancelled) {
    ReentryGuard guard(dispatching_);
    std::vector<Touch*> touches = update(points, cancelled ? "cancelled" : "ended");
    dispatch(cancelled ? EventTouch::Code::Cancelled : EventTouch::Code::Ended, touches);
    // The touches go only after the dispatch, so findTouch still finds them from inside an ended
    // or cancelled callback.
    for (Touch* touch : touches)
        touches_.erase(touch->getId());
}

std::vector<Touch*> TouchInput::update(const std::vector<TouchPoint>& points, const char* what) {
    std::vector<Touch*> touches;
    for (const TouchPoint& point : points) {
        auto it = touches_.find(point.id);
        if (it == touches_.end()) {
            log("touch %d %s but is not down; ignored", point.id, what);
            continue;
        }
        // The last reported location becomes the previous one: down at (10, 10), then reported at
        // (14, 10), gives a delta of (4, 0). Ended and cancelled reports pass here too, so their
        // events carry the final position.
        it->second.moveTo(point.location);
        touches.push_back(&it->second);
    }
    return touches;
}

void TouchInput::keyBack() {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    EventKeyboard pressed(KeyCode::Back, true);
    dispatcher->dispatchEvent(&pressed);
    EventKeyboard released(KeyCode::Back, false);
    dispatcher->dispatchEvent(&released);
}

const Touch* TouchInput::findTouch(int id) const {
    auto it = touches_.find(id);
    return it == touches_.end() ? nullptr : &it->second;
}

}  // namespace eng
