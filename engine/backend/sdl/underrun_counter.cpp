#include "engine/backend/sdl/underrun_counter.h"

#include <algorithm>

namespace eng {

bool UnderrunCounter::bufferMixed(double nowSeconds, double bufferSeconds) {
    const bool first = buffers_.fetch_add(1, std::memory_order_relaxed) == 0;
    const bool late = !first && nowSeconds > playedUntil_;
    if (late)
        underruns_.fetch_add(1, std::memory_order_relaxed);
    // This buffer plays after what is queued; the device queues two at most.
    const double start = first ? nowSeconds : std::max(playedUntil_, nowSeconds);
    playedUntil_ = std::min(start + bufferSeconds, nowSeconds + 2 * bufferSeconds);
    return late;
}

}  // namespace eng
