#pragma once

#include <cstddef>

// UTF-8 <-> UTF-16 conversion for the text field's character count. One
// instance, reached through getinstence(); it holds no state. GL thread only.
class MyCharSet {
  public:
    // The instance, created on first use.
    static MyCharSet* getinstence();
    // Deletes the instance; the next getinstence() creates a new one.
    static void destoryinstence();

    // Bytes of the well-formed UTF-8 sequence at `text` (1 to 4, by the lead
    // byte, every continuation byte checked), reading at most `available`
    // bytes; 0 for a stray or cut-short sequence.
    static std::size_t sequenceLength(const unsigned char* text, std::size_t available);

    // The number of UTF-16 units of the zero-terminated UTF-8 `text`; a
    // four-byte character counts two (a surrogate pair). Bytes that start no
    // well-formed sequence give nothing and are passed over. When `out` is
    // not null it receives a new[] buffer of the units, zero-terminated, that
    // the caller delete[]s; `outLength`, when not null, the unit count.
    int utf8_to_unicode(const unsigned char* text, unsigned short** out, int* outLength);

    // Encodes byteCount / 2 UTF-16 units into a new[] zero-terminated buffer
    // (units x 3 + 1 bytes) stored in `*out`, which the caller delete[]s.
    // Every unit, surrogates included, is written as its own 1 to 3 bytes.
    // Returns the bytes written, without the terminator.
    int unicode_to_utf8(const unsigned short* units, int byteCount, unsigned char** out);

  private:
    MyCharSet() = default;
};
