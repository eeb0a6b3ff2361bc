/*
 * Supplies the current time through one replaceable global pointer, which starts at the system
 * clock and goes back to it on null, so clock() can dereference it unchecked.
 */
#include "engine/base/clock.h"

#include <chrono>
#include <ctime>

namespace eng {
namespace {
SystemClock g_systemClock;
Clock* g_clock = &g_systemClock;
}  // namespace

double SystemClock::monotonicSeconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::wallSeconds() const {
    return static_cast<int64_t>(std::time(nullptr));
}

Clock& clock() {
    return *g_clock;
}

void setClock(Clock* clock) {
    g_clock = clock ? clock : &g_systemClock;
}

}  // namespace eng
