/*
 * Checks the encrypted resource format from three sides. With a fixed key and IV the output is
 * compared byte for byte with a known AES result; with generated ones it is decrypted again by the
 * game's own reader. The last tests cover which paths are encrypted and how a whole resource tree
 * is copied to a target folder, using small files written to a temporary directory.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ResourceDecrypt.h"
#include "engine/platform/test_support.h"
#include "tools/resource_crypt/resource_encrypt.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

Bytes sequence(size_t size, uint8_t first) {
    Bytes bytes(size);
    // The value wraps after 255, so sizes above 256 repeat the pattern; starting at 0xf0, 16 bytes
    // end at 0xff.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(first + i);
    return bytes;
}

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Bytes readFile(const fs::path& path) {
    // A file that cannot be opened reads as empty. Binary mode keeps line endings as they are on
    // every platform.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::string& text) {
    // An ofstream does not create folders, so they are made first.
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk when the
    // function returns.
    std::ofstream(path, std::ios::binary) << text;
}

TEST(ResourceCryptTest, WritesTheGamesLayoutWithStandardAes) {
    const Bytes key = sequence(32, 0x00), iv = sequence(16, 0xf0);
    Bytes file = resource_crypt::encryptResource(bytesOf("Hello, tiles!\n"), key, iv);

    const std::string marker = "Talmorvex2018_Encrypt";
    // Marker with its zero byte, key, IV and cipher text: 22 + 32 + 16 + 16 = 86 bytes. The 14
    // bytes of text are padded to one 16-byte block.
    ASSERT_EQ(file.size(), 22u + 32 + 16 + 16);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 21), marker);
    EXPECT_EQ(file[21], 0);
    EXPECT_EQ(Bytes(file.begin() + 22, file.begin() + 54), key);
    EXPECT_EQ(Bytes(file.begin() + 54, file.begin() + 70), iv);
    // openssl enc -aes-256-cbc -K 000102..1f -iv f0f1..ff
    const Bytes cipher = {0x3a, 0x7b, 0x38, 0x1c, 0xad, 0x6f, 0x04, 0xc1,
                          0x67, 0xac, 0xaa, 0xb6, 0xe2, 0x07, 0xf9, 0xf3};
    EXPECT_EQ(Bytes(file.begin() + 70, file.end()), cipher);
}

TEST(ResourceCryptTest, EveryFileGetsItsOwnKeyAndReadsBack) {
    // The sizes sit around the 16-byte block: empty input, a partial block, one byte short, an
    // exact block, one byte over, and many blocks.
    for (size_t size : {0u, 1u, 15u, 16u, 17u, 4096u}) {
        SCOPED_TRACE(size);
        const Bytes plain = sequence(size, 7);
        Bytes first = resource_crypt::encryptResource(plain);
        Bytes second = resource_crypt::encryptResource(plain);
        // Bytes 22 to 69 hold the key and the IV, which must differ between two encryptions of the
        // same input.
        EXPECT_NE(Bytes(first.begin() + 22, first.begin() + 70),
                  Bytes(second.begin() + 22, second.begin() + 70));
        Bytes decrypted;
        ASSERT_EQ(resource_crypt::decryptResourceData(first, &decrypted, "test"),
                  resource_crypt::DecryptResult::Decrypted);
        EXPECT_EQ(decrypted, plain);
    }
}

TEST(ResourceCryptTest, ShipsTablesAndScoresEncrypted) {
    struct Case {
        const char* path;
        bool encrypted;
    };
    // The false cases pin down the rule: another extension, another folder, a table folder that is
    // not at the top of the path, a file outside a table folder, and a score in a subfolder are
    // left plain.
    const Case cases[] = {
        {"English_Json/Music.json", true},
        {"Chinese_Json/Text.json", true},
        {"musicXML/fur_elise.xml", true},
        {"English_Json/notes.txt", false},
        {"ui_file/Main.csb", false},
        {"image/English_Json/a.json", false},
        {"Music.json", false},
        {"musicXML/old/a.xml", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resource_crypt::isShippedEncrypted(c.path), c.encrypted) << c.path;
    }
}

TEST(ResourceCryptTest, StagesACompleteTreeWithTablesAndScoresEncrypted) {
    ScopedTempDir scratch;
    const fs::path source = fs::path(scratch.path()) / "Resources";
    const fs::path target = fs::path(scratch.path()) / "encrypted";
    writeFile(source / "English_Json/Text.json", R"([{"ID": 1, "Text": "one"}])");
    writeFile(source / "musicXML/song.xml", "<chapters/>");
    writeFile(source / "ui_file/Main.csb", "{}");
    // Present only in the target, to show that staging clears what an earlier run left there.
    writeFile(target / "stale.json", "left from an earlier run");

    ASSERT_TRUE(resource_crypt::stageEncryptedTree(source, target));

    EXPECT_FALSE(fs::exists(target / "stale.json"));
    EXPECT_EQ(readFile(target / "ui_file/Main.csb"), bytesOf("{}"));
    for (const char* relative : {"English_Json/Text.json", "musicXML/song.xml"}) {
        SCOPED_TRACE(relative);
        const Bytes staged = readFile(target / relative);
        // Checked before decrypting, so a file that was merely copied is reported as not
        // encrypted.
        ASSERT_TRUE(resource_crypt::isEncrypted(staged.data(), staged.size()));
        Bytes plain;
        ASSERT_EQ(resource_crypt::decryptResourceData(staged, &plain, relative),
                  resource_crypt::DecryptResult::Decrypted);
        EXPECT_EQ(plain, readFile(source / relative));
    }
}

}  // namespace
