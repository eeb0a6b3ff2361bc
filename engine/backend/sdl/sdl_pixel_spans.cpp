/*
 * Blends a run of source pixels onto a run of target pixels by copying, alpha mixing or adding.
 * blendSpan picks the operation, blendTinted settles whether a tint is needed, and blend runs the
 * chosen loop, so neither choice is made again per pixel. With SSE2, four pixels go through a Wide
 * operation at a time and the last few through the scalar one. Each Wide operation therefore has
 * to give exactly the result of its pixel_ops partner, or pixels would change with their place in
 * the span. No state is kept between calls.
 */
#include "engine/backend/sdl/sdl_pixel_spans.h"

#include "engine/backend/sdl/sdl_pixel_ops.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {
namespace {

namespace ops = pixel_ops;

// The tint choice is a template argument, so the loop carries no run-time test for it. A count of
// zero does nothing.
template <class Op, bool kTinted>
void blendOneByOne(SDL_Color tint, const uint32_t* source, uint32_t* target, int count) {
    for (int i = 0; i < count; ++i)
        Op::apply(target[i], kTinted ? ops::tint(source[i], tint) : source[i]);
}

#if defined(__SSE2__)

// Two pixels per register, a component per 16-bit lane (blue first).
struct Wide {
    // For four loaded pixels, low holds the first two and high the last two.
    __m128i low, high;
};

// Pairing each byte with a zero byte turns 0x80 into 0x0080, which leaves room for products of two
// components.
Wide widen(__m128i pixels) {
    const __m128i zero = _mm_setzero_si128();
    return {_mm_unpacklo_epi8(pixels, zero), _mm_unpackhi_epi8(pixels, zero)};
}

__m128i narrow(Wide wide) {
    // Packing saturates, but the lanes passed in here are at most 255, so nothing is clamped.
    return _mm_packus_epi16(wide.low, wide.high);
}

// round(x / 255) per lane for x up to 255 * 255, as pixel_ops::div255.
__m128i div255(__m128i x) {
    // The high half of a product with 257 stands in for the division. For 65025, adding 128 gives
    // 65153, still within 16 bits, and the high half of 65153 * 257 is 255. For 127 the result is
    // 0 and for 128 it is 1.
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// Each pixel's alpha in all four of its lanes.
__m128i alphaOf(__m128i wide) {
    // Alpha is lane 3 of each pixel, as blue comes first. The low and high halves of the register
    // need a shuffle each.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, _MM_SHUFFLE(3, 3, 3, 3)),
                               _MM_SHUFFLE(3, 3, 3, 3));
}

__m128i alphaMask() {
    return _mm_set1_epi32(int(0xff000000u));
}

struct WideCopy {
    static __m128i apply(__m128i, __m128i source) { return _mm_or_si128(source, alphaMask()); }
};

struct WideOver {
    static __m128i apply(__m128i target, __m128i source) {
        const __m128i alpha = _mm_and_si128(source, alphaMask());
        // Whole runs of opaque or clear pixels are common: art interiors, text gaps.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask())) == 0xffff)
            return source;
        // The shortcuts need all four pixels to agree; a mixed group takes the full calculation
        // below, which gives the same values for such pixels.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xffff)
            return target;
        const Wide s = widen(source);
        const Wide t = widen(target);
        const __m128i full = _mm_set1_epi16(255);
        // The two weights add up to 255, so the sum stays within 65025 and fits an unsigned lane.
        // Mixing 200 onto 100 at alpha 128 gives 25600 + 12700 = 38300, which becomes 150. The
        // alpha lane's own result does not matter, since alpha is set to 255 afterwards.
        auto mix = [&](__m128i from, __m128i onto) {
            const __m128i a = alphaOf(from);
            return div255(_mm_add_epi16(_mm_mullo_epi16(from, a),
                                        _mm_mullo_epi16(onto, _mm_sub_epi16(full, a))));
        };
        return _mm_or_si128(narrow({mix(s.low, t.low), mix(s.high, t.high)}), alphaMask());
    }
};

struct WideAdd {
    static __m128i apply(__m128i target, __m128i source) {
        const Wide s = widen(source);
        auto weighted = [](__m128i from) { return div255(_mm_mullo_epi16(from, alphaOf(from))); };
        const __m128i added = narrow({weighted(s.low), weighted(s.high)});
        // The byte addition saturates: 200 plus 100 gives 255 instead of wrapping to 44.
        return _mm_or_si128(_mm_adds_epu8(target, added), alphaMask());
    }
};

__m128i tintWide(__m128i pixels, __m128i tint) {
    const Wide wide = widen(pixels);
    return narrow(
        {div255(_mm_mullo_epi16(wide.low, tint)), div255(_mm_mullo_epi16(wide.high, tint))});
}

template <class Op, class WideOp, bool kTinted>
void blend(SDL_Color tint, const uint32_t* source, uint32_t* target, int count) {
    // The arguments run from the highest lane to the lowest, so blue lands in lane 0, matching the
    // order widen produces.
    const __m128i tints =
        _mm_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b);
    int i = 0;
    // Loads and stores are the unaligned kind, so a span may start at any pixel. A count of 10
    // handles eight pixels here and leaves two for the scalar loop.
    for (; i + 4 <= count; i += 4) {
        __m128i from = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        if (kTinted)
            from = tintWide(from, tints);
        auto* to = reinterpret_cast<__m128i*>(target + i);
        _mm_storeu_si128(to, WideOp::apply(_mm_loadu_si128(to), from));
    }
    blendOneByOne<Op, kTinted>(tint, source + i, target + i, count - i);
}

#else

// Without SSE2 these are mere names, letting blendSpan pass the same template arguments in both
// builds.
struct WideCopy {};
struct WideOver {};
struct WideAdd {};

template <class Op, class WideOp, bool kTinted>
void blend(SDL_Color tint, const uint32_t* source, uint32_t* target, int count) {
    blendOneByOne<Op, kTinted>(tint, source, target, count);
}

#endif

template <class Op, class WideOp>
void blendTinted(SDL_Color tint, const uint32_t* source, uint32_t* target, int count) {
    // Multiplying by 255 and dividing by 255 returns the same component, so skipping the tint for
    // opaque white changes no pixel.
    if (tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255)
        blend<Op, WideOp, false>(tint, source, target, count);
    else
        blend<Op, WideOp, true>(tint, source, target, count);
}

}  // namespace

void blendSpan(SpanBlend blend, SDL_Color tint, const uint32_t* source, uint32_t* target,
               int count) {
    switch (blend) {
        case SpanBlend::kCopy:
            blendTinted<ops::Copy, WideCopy>(tint, source, target, count);
            break;
        case SpanBlend::kOver:
            blendTinted<ops::Over, WideOver>(tint, source, target, count);
            break;
        case SpanBlend::kAdd:
            blendTinted<ops::Add, WideAdd>(tint, source, target, count);
            break;
    }
}

}  // namespace eng
