/*
 * Checks the UTF-8 and UTF-16 conversions in both directions, the test for a complete byte
 * sequence, and getting the shared instance back after it was destroyed. Decoding runs over named
 * cases in a parameterised test, encoding over a table inside its test. A conversion allocates its
 * output and returns the number of elements without the closing zero, and the test frees the array
 * with delete[].
 */
#include "Base/MyCharSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct DecodeCase {
    const char* name;
    std::string text;
    std::vector<unsigned short> units;
};

class MyCharSetDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(MyCharSetDecode, CountsAndStoresUtf16Units) {
    const DecodeCase& c = GetParam();
    unsigned short* units = nullptr;
    // No count can be -1, so a length left unwritten fails the comparison with count.
    int length = -1;
    const int count = MyCharSet::getinstence()->utf8_to_unicode(
        reinterpret_cast<const unsigned char*>(c.text.c_str()), &units, &length);
    EXPECT_EQ(count, int(c.units.size()));
    EXPECT_EQ(length, count);
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(std::vector<unsigned short>(units, units + count), c.units);
    EXPECT_EQ(units[count], 0);
    delete[] units;
}

// Broken bytes are dropped with no replacement unit. In E4 41 42 the lead byte wants continuations
// and 41 is none, so E4 goes and decoding resumes at 41, giving A and B.
INSTANTIATE_TEST_SUITE_P(
    Cases, MyCharSetDecode,
    ::testing::Values(DecodeCase{"ascii", "ab", {'a', 'b'}},
                      DecodeCase{"twoByte", "\xC3\xA9", {0x00E9}},
                      DecodeCase{"threeByte", "\xE4\xB8\xAD", {0x4E2D}},
                      // A four-byte character is a surrogate pair.
                      DecodeCase{"aThenFourByte", "a\xF0\x9F\x98\x80", {'a', 0xD83D, 0xDE00}},
                      DecodeCase{"cutShort", "a\xE4\xB8", {'a'}},
                      DecodeCase{"badContinuation", "\xE4\x41\x42", {'A', 'B'}},
                      DecodeCase{"strayContinuation", "\x80z", {'z'}},
                      DecodeCase{"badLead", "\xF8\x80z", {'z'}}, DecodeCase{"empty", "", {}}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(MyCharSet, DecodesWithoutOutputParameters) {
    EXPECT_EQ(MyCharSet::getinstence()->utf8_to_unicode(
                  reinterpret_cast<const unsigned char*>("x\xE4\xB8\xAD"), nullptr, nullptr),
              2);
}

struct EncodeCase {
    std::vector<unsigned short> units;
    std::string bytes;
};

TEST(MyCharSet, EncodesUnitsAsUtf8) {
    const EncodeCase cases[] = {
        {{0x5000}, "\xE5\x80\x80"},
        {{0x00E9}, "\xC3\xA9"},
        {{'a', 0x7FF, 0x800}, "a\xDF\xBF\xE0\xA0\x80"},
        // Surrogates are written one by one.
        {{0xD83D}, "\xED\xA0\xBD"},
        {{}, ""},
    };
    for (const EncodeCase& c : cases) {
        unsigned char* out = nullptr;
        // The input length is in bytes, two per unit. The third case passes 6 and gets 1 + 2 + 3 =
        // 6 bytes back.
        const int written = MyCharSet::getinstence()->unicode_to_utf8(
            c.units.data(), int(c.units.size() * 2), &out);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), written), c.bytes);
        EXPECT_EQ(out[written], 0);
        delete[] out;
    }
}

// Three bytes hold one whole unit and half of the next, so the half is ignored and one byte is
// written.
TEST(MyCharSet, OddByteCountEncodesWholeUnitsOnly) {
    const unsigned short units[] = {'a', 'b'};
    unsigned char* out = nullptr;
    EXPECT_EQ(MyCharSet::getinstence()->unicode_to_utf8(units, 3, &out), 1);
    EXPECT_STREQ(reinterpret_cast<char*>(out), "a");
    delete[] out;
}

TEST(MyCharSet, SequenceLengthNeverReadsPastTheInput) {
    const unsigned char fourByte[] = {0xF0, 0x9F, 0x98, 0x80};
    EXPECT_EQ(MyCharSet::sequenceLength(fourByte, 4), 4u);
    // F0 announces four bytes, so with three available the answer is 0.
    EXPECT_EQ(MyCharSet::sequenceLength(fourByte, 3), 0u);
    EXPECT_EQ(MyCharSet::sequenceLength(fourByte, 0), 0u);
}

TEST(MyCharSet, DestroyedInstanceComesBackFresh) {
    MyCharSet::getinstence();
    MyCharSet::destoryinstence();
    EXPECT_NE(MyCharSet::getinstence(), nullptr);
}

}  // namespace
