/*
 * Checks an MD5 against known digests and against Botan's, driving a context that is set up, fed
 * and closed by separate calls. One helper hashes a text whole or in pieces, so the comparisons
 * also cover what the context carries from one update to the next. The remaining tests run the
 * block routine directly, inspect the context after the final call and pin the hex form.
 */
#include "net/Md5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "Classes/net/server_fixture.h"

namespace {

// The MD5 of `text` fed to MD5_Update in pieces of `piece` bytes (0: whole).
std::string digestInPieces(const std::string& text, size_t piece) {
    MD5_CTX context;
    MD5_Init(&context);
    if (piece == 0) {
        MD5_Update(&context, text.data(), text.size());
    } else {
        // An empty text skips this loop, so MD5_Final follows MD5_Init directly; with piece 0 it
        // gets one update of length zero.
        for (size_t at = 0; at < text.size(); at += piece)
            MD5_Update(&context, text.data() + at, std::min(piece, text.size() - at));
    }
    unsigned char digest[16];
    MD5_Final(digest, &context);
    return net::bin2hex(digest, 16);
}

TEST(Md5, GivesTheReferenceDigestsWholeAndInPieces) {
    struct Vector {
        const char* text;
        const char* digest;
    };
    const Vector suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
         "0",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Vector& v : suite) {
        // 7 does not divide the 64-byte block: the 80-digit text goes in as eleven updates of 7
        // and one of 3, and the tenth crosses the block end.
        for (size_t piece : {0, 1, 7, 64}) {
            SCOPED_TRACE(std::string("\"") + v.text + "\" in pieces of " + std::to_string(piece));
            EXPECT_EQ(digestInPieces(v.text, piece), v.digest);
        }
    }
}

// Where the padding and the length take one block or spill into a second.
TEST(Md5, AgreesWithBotanAroundTheBlockEnd) {
    // A marker byte and an 8-byte length follow the text: 55 + 1 + 8 = 64 fills one block, 56
    // needs two. 119 and 120 are the same edge one block later.
    for (size_t length : {55, 56, 57, 63, 64, 65, 119, 120, 128, 1000}) {
        std::string text(length, '\0');
        for (size_t i = 0; i < length; ++i)
            text[i] = static_cast<char>(i * 37 + 11);
        const std::string expected = server_test::botanMd5Hex(text);
        for (size_t piece : {0, 1, 7, 64, 100}) {
            SCOPED_TRACE(std::to_string(length) + " bytes in pieces of " + std::to_string(piece));
            EXPECT_EQ(digestInPieces(text, piece), expected);
        }
    }
}

TEST(Md5, ProcessBlocksRunsWholeBlocksAndFinalWipesTheContext) {
    const std::string twoBlocks(128, 'x');
    MD5_CTX context;
    MD5_Init(&context);
    const unsigned char* start = reinterpret_cast<const unsigned char*>(twoBlocks.data());
    EXPECT_EQ(MD5_ProcessBlocks(&context, start, 128), start + 128);
    // The chaining words moved; the count is MD5_Update's, untouched here.
    EXPECT_NE(context.a, 0x67452301u);
    EXPECT_EQ(context.lo, 0u);

    unsigned char digest[16];
    MD5_Final(digest, &context);
    MD5_CTX zero;
    // memcmp below compares raw bytes, padding included, so the reference is cleared with memset
    // rather than by initializing its members.
    std::memset(static_cast<void*>(&zero), 0, sizeof zero);
    EXPECT_EQ(std::memcmp(&context, &zero, sizeof context), 0);
}

TEST(Md5, HexFormIsTwoLowercaseDigitsPerByteHighHalfFirst) {
    const unsigned char bytes[16] = {0x00, 0x01, 0x0f, 0x10, 0x7f, 0x80, 0xab, 0xcd,
                                     0xef, 0xf0, 0xff, 0x09, 0x90, 0x5a, 0xa5, 0x3c};
    EXPECT_EQ(net::bin2hex(bytes, 16), "00010f107f80abcdeff0ff09905aa53c");
    unsigned char digest[16];
    const std::string hex = net::md5Hex("abc", 3, digest);
    EXPECT_EQ(hex, "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(net::bin2hex(digest, 16), hex);
}

}  // namespace
