/*
 * Swaps the engine's global clock and the director's renderer for headless ones while a session
 * lives.
 */
#include "engine/backend/headless/headless_session.h"

#include <cassert>

#include "engine/core/director.h"

namespace eng {
namespace {

bool g_sessionRunning = false;

}  // namespace

HeadlessSession::HeadlessSession() : previousClock_(&eng::clock()) {
    assert(!g_sessionRunning && "one headless session at a time: the director is one");
    g_sessionRunning = true;
    // The clock goes in before the reset, so whatever the reset reads from the engine clock is
    // already manual time.
    setClock(&clock_);
    director().reset();
    director().setRenderer(&renderer_);
}

HeadlessSession::~HeadlessSession() {
    director().reset();
    setClock(previousClock_);
    g_sessionRunning = false;
}

Director& HeadlessSession::director() {
    return *Director::getInstance();
}

void HeadlessSession::stepFrame(double seconds) {
    // Time moves first, so the frame sees the new time.
    clock_.advance(seconds);
    director().mainLoop();
}

}  // namespace eng
