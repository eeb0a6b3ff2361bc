#pragma once

#include <SDL.h>

#include <cstdint>

namespace eng {

// How the software canvas puts source pixels onto its output.
enum class SpanBlend {
    kCopy,  // the source as it is
    kOver,  // the source over the output by its alpha
    kAdd,   // the source, weighted by its alpha, added (saturating)
};

// Puts `count` source pixels (ARGB8888, straight alpha), each tinted by
// `tint` (white opaque leaves them as they are), onto `target` as `blend`
// says. The target is taken as opaque and stays opaque. Gives the same
// pixels as pixel_ops one at a time; four at a time where the processor can.
void blendSpan(SpanBlend blend, SDL_Color tint, const uint32_t* source, uint32_t* target,
               int count);

}  // namespace eng
