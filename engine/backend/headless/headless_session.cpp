#include "engine/backend/headless/headless_session.h"

#include "engine/core/director.h"

namespace eng {

HeadlessSession::HeadlessSession() : previousClock_(&eng::clock()) {
    setClock(&clock_);
    director().reset();
    director().setRenderer(&renderer_);
}

HeadlessSession::~HeadlessSession() {
    director().reset();
    setClock(previousClock_);
}

Director& HeadlessSession::director() {
    return *Director::getInstance();
}

void HeadlessSession::stepFrame(double seconds) {
    clock_.advance(seconds);
    director().mainLoop();
}

}  // namespace eng
