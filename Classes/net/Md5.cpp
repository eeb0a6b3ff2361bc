/*
 * Computes MD5 digests from input fed in pieces of any size. MD5_Update first tops up a partly
 * filled buffer, then runs whole blocks straight from the caller's memory and keeps the remainder
 * for the next call. MD5_Final pads what is left, appends the bit length and writes out the
 * chaining words. All state lives in the context, so separate contexts do not disturb each other,
 * and md5Hex runs the complete sequence for data held in one piece.
 */
#include "net/Md5.h"

#include <cassert>
#include <cstring>

namespace {

// floor(|sin(i + 1)| * 2^32), RFC 1321's table T.
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee,
    0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be,
    0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa,
    0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
    0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c,
    0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05,
    0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039,
    0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1,
    0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Left-rotation amounts, four per round.
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

uint32_t rotateLeft(uint32_t x, int n) {
    // n must lie between 1 and 31, because shifting a 32-bit value by 32 is undefined; the amounts
    // in kShift run from 4 to 23.
    return (x << n) | (x >> (32 - n));
}

uint32_t readLittleEndian(const unsigned char* p) {
    // Each byte is widened before its shift. As a plain int, a byte of 0x80 or more shifted by 24
    // would run into the sign bit. Assembling the word this way also gives the same result on any
    // host byte order.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void writeLittleEndian(uint32_t word, unsigned char* p) {
    p[0] = static_cast<unsigned char>(word);
    p[1] = static_cast<unsigned char>(word >> 8);
    p[2] = static_cast<unsigned char>(word >> 16);
    p[3] = static_cast<unsigned char>(word >> 24);
}

void compress(MD5_CTX* context, const unsigned char* bytes) {
    uint32_t* x = context->block;
    for (int i = 0; i < 16; ++i)
        x[i] = readLittleEndian(bytes + 4 * i);
    uint32_t a = context->a, b = context->b, c = context->c, d = context->d;
    for (int i = 0; i < 64; ++i) {
        const int round = i / 16;
        uint32_t mixed = 0;
        int word = 0;
        switch (round) {
            case 0:
                mixed = (b & c) | (~b & d);
                word = i;
                break;
            case 1:
                mixed = (b & d) | (c & ~d);
                // Each round visits all 16 words in its own order: here i = 16 takes word 1 and i
                // = 17 word 6, while round 2 starts at word 5 and the last round at word 0.
                word = (5 * i + 1) % 16;
                break;
            case 2:
                mixed = b ^ c ^ d;
                word = (3 * i + 5) % 16;
                break;
            default:
                mixed = c ^ (b | ~d);
                word = (7 * i) % 16;
                break;
        }
        // The new value has to be computed before the four words change places, as it needs the
        // old a and b.
        const uint32_t rotated = b + rotateLeft(a + mixed + x[word] + kSine[i], kShift[round][i % 4]);
        a = d;
        d = c;
        c = b;
        b = rotated;
    }
    // The block's result is added to the words from before it, so each block depends on all the
    // earlier ones.
    context->a += a;
    context->b += b;
    context->c += c;
    context->d += d;
}

}  // namespace

void MD5_Init(MD5_CTX* context) {
    *context = MD5_CTX{};
    context->a = 0x67452301;
    context->b = 0xefcdab89;
    context->c = 0x98badcfe;
    context->d = 0x10325476;
}

const unsigned char* MD5_ProcessBlocks(MD5_CTX* context, const void* data, unsigned long size) {
    assert(size % 64 == 0 && "MD5_ProcessBlocks takes whole blocks");
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (unsigned long done = 0; done + 64 <= size; done += 64)
        compress(context, bytes + done);
    return bytes + size - size % 64;
}

void MD5_Update(MD5_CTX* context, const void* data, unsigned long size) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    // Masking the low count is enough to find the fill level, because the 2^29 carried into hi is
    // a multiple of 64.
    const unsigned long used = context->lo & 0x3f;
    // Both terms are below 2^29, so the sum fits even a 32-bit unsigned long and bit 29 is the
    // carry: lo 0x1fffffff plus 1 byte gives lo 0 and adds 1 to hi.
    const unsigned long total = context->lo + (size & 0x1fffffff);
    context->lo = static_cast<uint32_t>(total & 0x1fffffff);
    context->hi += static_cast<uint32_t>((total >> 29) + (size >> 29));

    if (used != 0) {
        const unsigned long available = 64 - used;
        if (size < available) {
            std::memcpy(context->buffer + used, bytes, size);
            return;
        }
        std::memcpy(context->buffer + used, bytes, available);
        bytes += available;
        size -= available;
        MD5_ProcessBlocks(context, context->buffer, 64);
    }
    if (size >= 64) {
        bytes = MD5_ProcessBlocks(context, bytes, size & ~0x3fUL);
        size &= 0x3f;
    }
    // The buffer holds nothing pending at this point, so the remainder of at most 63 bytes goes to
    // its start.
    if (size != 0)
        std::memcpy(context->buffer, bytes, size);
}

void MD5_Final(unsigned char* digest, MD5_CTX* context) {
    unsigned long used = context->lo & 0x3f;
    context->buffer[used++] = 0x80;
    // The length needs the last 8 bytes of a block. With 55 bytes pending, the 0x80 brings used to
    // 56 and everything fits in one block; with 56 it reaches 57, so this block is filled up with
    // zeros and the length goes into a second one.
    if (64 - used < 8) {
        std::memset(context->buffer + used, 0, 64 - used);
        MD5_ProcessBlocks(context, context->buffer, 64);
        used = 0;
    }
    std::memset(context->buffer + used, 0, 56 - used);
    // lo holds 29 bits, so times 8 it still fits 32. One unit of hi is 2^29 bytes or 2^32 bits,
    // which makes hi the upper length word unchanged.
    writeLittleEndian(context->lo << 3, context->buffer + 56);
    writeLittleEndian(context->hi, context->buffer + 60);
    MD5_ProcessBlocks(context, context->buffer, 64);

    writeLittleEndian(context->a, digest);
    writeLittleEndian(context->b, digest + 4);
    writeLittleEndian(context->c, digest + 8);
    writeLittleEndian(context->d, digest + 12);
    std::memset(static_cast<void*>(context), 0, sizeof *context);
}

namespace net {

std::string bin2hex(const unsigned char* bytes, int n) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * static_cast<size_t>(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0f];
    }
    return text;
}

std::string md5Hex(const void* data, int size, unsigned char* digest) {
    assert(size >= 0);
    MD5_CTX context;
    MD5_Init(&context);
    MD5_Update(&context, data, static_cast<unsigned long>(size));
    MD5_Final(digest, &context);
    return bin2hex(digest, 16);
}

}  // namespace net
