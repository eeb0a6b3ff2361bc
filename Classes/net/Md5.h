#pragma once

#include <cstdint>
#include <string>

// MD5 as RFC 1321 defines it, the digest both server clients sign their
// requests with. Feed any number of bytes with MD5_Update between MD5_Init and
// MD5_Final; MD5_Final writes the 16-byte digest and wipes the context.
struct MD5_CTX {
    // Bytes fed so far: the low 29 bits of the count, then the rest, so that
    // the count times 8 fits the 64-bit length that ends the message.
    uint32_t lo = 0;
    uint32_t hi = 0;
    // The chaining words.
    uint32_t a = 0;
    uint32_t b = 0;
    uint32_t c = 0;
    uint32_t d = 0;
    // Input not yet processed (lo % 64 bytes of it are used).
    unsigned char buffer[64] = {};
    // The little-endian words of the block being processed.
    uint32_t block[16] = {};
};

void MD5_Init(MD5_CTX* context);
void MD5_Update(MD5_CTX* context, const void* data, unsigned long size);
void MD5_Final(unsigned char* digest, MD5_CTX* context);
// Runs the compression over size / 64 consecutive blocks of `data` (size a
// multiple of 64) and returns the byte just past the last one.
const unsigned char* MD5_ProcessBlocks(MD5_CTX* context, const void* data, unsigned long size);

namespace net {

// The n bytes as 2n lowercase hex digits, high half first.
std::string bin2hex(const unsigned char* bytes, int n);
// The MD5 of `size` bytes of `data` into the caller's 16-byte `digest`, and its hex form.
std::string md5Hex(const void* data, int size, unsigned char* digest);

}  // namespace net
