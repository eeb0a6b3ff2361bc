/*
 * Converts text between UTF-8 bytes and UTF-16 units through one lazily made instance. Decoding
 * walks the bytes, lets sequenceLength say how many form the next character, builds its code point
 * and passes that to appendUtf16. Encoding goes unit by unit and does not join surrogate pairs, so
 * a four-byte character does not come back as the same bytes. Both directions hand out new[]
 * buffers that the caller must delete[].
 */
#include "Base/MyCharSet.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <vector>

namespace {

MyCharSet* g_instance = nullptr;

bool isContinuation(unsigned char byte) {
    // Continuation bytes carry 10 in their top two bits, so 0x80 to 0xBF pass.
    return (byte & 0xC0) == 0x80;
}

// Appends the code point as one unit, or two for one above the basic plane.
void appendUtf16(std::vector<unsigned short>& units, unsigned long codePoint) {
    if (codePoint < 0x10000) {
        units.push_back(static_cast<unsigned short>(codePoint));
        return;
    }
    // For example 0x1F600 leaves 0xF600: the bits above the low ten, 0x3D, give 0xD83D and the low
    // ten, 0x200, give 0xDE00.
    codePoint -= 0x10000;
    units.push_back(static_cast<unsigned short>(0xD800 | (codePoint >> 10)));
    units.push_back(static_cast<unsigned short>(0xDC00 | (codePoint & 0x3FF)));
}

}  // namespace

MyCharSet* MyCharSet::getinstence() {
    if (!g_instance)
        g_instance = new MyCharSet();
    return g_instance;
}

void MyCharSet::destoryinstence() {
    delete g_instance;
    g_instance = nullptr;
}

std::size_t MyCharSet::sequenceLength(const unsigned char* text, std::size_t available) {
    if (available == 0)
        return 0;
    const unsigned char lead = text[0];
    std::size_t length = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC0 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF7)
        length = 4;
    else
        return 0;
    // Tested before the loop, so it never reads past `available`: a three-byte lead with two bytes
    // left gives 0.
    if (length > available)
        return 0;
    for (std::size_t i = 1; i < length; ++i)
        if (!isContinuation(text[i]))
            return 0;
    return length;
}

int MyCharSet::utf8_to_unicode(const unsigned char* text, unsigned short** out, int* outLength) {
    assert(text);
    const std::size_t size = std::strlen(reinterpret_cast<const char*>(text));
    std::vector<unsigned short> units;
    std::size_t at = 0;
    while (at < size) {
        const std::size_t length = sequenceLength(text + at, size - at);
        if (length == 0) {
            // Only one byte is passed over, so a good character right after a broken one survives:
            // E4 41 yields just "A".
            ++at;
            continue;
        }
        const unsigned char* s = text + at;
        unsigned long codePoint = 0;
        switch (length) {
            case 1:
                codePoint = s[0];
                break;
            case 2:
                codePoint = (s[0] & 0x1FUL) << 6 | (s[1] & 0x3FUL);
                break;
            case 3:
                // For example E4 BD A0 gives 0x4000 + 0xF40 + 0x20 = 0x4F60.
                codePoint = (s[0] & 0x0FUL) << 12 | (s[1] & 0x3FUL) << 6 | (s[2] & 0x3FUL);
                break;
            default:
                codePoint = (s[0] & 0x07UL) << 18 | (s[1] & 0x3FUL) << 12 | (s[2] & 0x3FUL) << 6 |
                            (s[3] & 0x3FUL);
                break;
        }
        appendUtf16(units, codePoint);
        at += length;
    }
    const int count = static_cast<int>(units.size());
    // The extra unit holds the terminator, so even empty text yields a buffer to delete[].
    if (out) {
        *out = new unsigned short[units.size() + 1];
        std::copy(units.begin(), units.end(), *out);
        (*out)[units.size()] = 0;
    }
    if (outLength)
        *outLength = count;
    return count;
}

int MyCharSet::unicode_to_utf8(const unsigned short* units, int byteCount, unsigned char** out) {
    assert(out);
    // An odd last byte is dropped, so 5 bytes make 2 units; zero or a negative count gives an
    // empty string.
    const int count = byteCount > 0 ? byteCount / 2 : 0;
    // A 16-bit unit takes at most three bytes; zeroing the buffer leaves the terminator after the
    // last byte written.
    const std::size_t capacity = static_cast<std::size_t>(count) * 3 + 1;
    unsigned char* buffer = new unsigned char[capacity];
    std::memset(buffer, 0, capacity);
    int written = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned v = units[i];
        if (v < 0x80) {
            buffer[written++] = static_cast<unsigned char>(v);
        } else if (v < 0x800) {
            buffer[written++] = static_cast<unsigned char>(0xC0 | (v >> 6));
            buffer[written++] = static_cast<unsigned char>(0x80 | (v & 0x3F));
        } else {
            buffer[written++] = static_cast<unsigned char>(0xE0 | (v >> 12));
            buffer[written++] = static_cast<unsigned char>(0x80 | ((v >> 6) & 0x3F));
            buffer[written++] = static_cast<unsigned char>(0x80 | (v & 0x3F));
        }
    }
    *out = buffer;
    return written;
}
