/*
 * Chooses between the manual and the shifted clock when the object is built; the engine then holds
 * a pointer into this object, which the destructor takes back.
 */
#include "host_clock.h"

namespace host {

HostClock::HostClock(bool headless, std::optional<int64_t> start) : headless_(headless) {
    if (start)
        setWallSeconds(*start);
    eng::setClock(headless_ ? static_cast<eng::Clock*>(&manual_) : &shifted_);
}

HostClock::~HostClock() {
    eng::setClock(nullptr);
}

void HostClock::setWallSeconds(int64_t wall) {
    if (headless_)
        manual_.setWallSeconds(wall);
    else
        shifted_.setWallSeconds(wall);
}

void HostClock::advance(double seconds) {
    if (headless_)
        manual_.advance(seconds);
}

}  // namespace host
