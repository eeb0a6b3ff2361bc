#pragma once

#include <atomic>

namespace eng {

// Counts the mixed buffers that came too late for the sound device. The
// device is taken to hold at most two buffers, the one playing and the one
// just mixed, as SDL's drivers ask of it: a buffer whose mix finishes after
// everything mixed before it has played out left the device with nothing to
// play, an underrun the player hears as a click or a gap. A mix that runs
// ahead of real time (SDL's dummy driver) builds up no more than that one
// buffer of slack.
//
// bufferMixed() from one thread (the audio thread); the counts from any.
class UnderrunCounter {
  public:
    // A buffer of `bufferSeconds` of sound finished mixing at `nowSeconds`
    // (one steady clock for every call). True when it was late.
    bool bufferMixed(double nowSeconds, double bufferSeconds);

    unsigned underruns() const { return underruns_.load(std::memory_order_relaxed); }
    unsigned buffers() const { return buffers_.load(std::memory_order_relaxed); }

  private:
    // When the sound mixed so far has played out; meaningful once a buffer was mixed.
    double playedUntil_ = 0;
    std::atomic<unsigned> underruns_{0};
    std::atomic<unsigned> buffers_{0};
};

}  // namespace eng
