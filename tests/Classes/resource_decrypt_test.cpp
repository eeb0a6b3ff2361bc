/*
 * Writes plain, encrypted and damaged files to a temporary directory and reads them back through
 * FileUtils with the decryption hook installed. The helpers build encrypted files with Botan,
 * while one test uses a ciphertext given as bytes. Text, data and raw-buffer reads are covered,
 * and captured log lines show whether a file was decrypted, left alone or refused. The hook must
 * be installed before the first read, which SetUp does.
 */
#include "ResourceDecrypt.h"

#include <botan/cipher_mode.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/file_utils.h"
#include "engine/platform/test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Values wrap after 255, so a long sequence repeats: 1000 bytes from 0 run through all byte values
// more than three times.
Bytes sequence(size_t size, uint8_t first) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<uint8_t>(first + i);
    }
    return bytes;
}

// The file layout: marker, zero, key, vector, then `cipher`.
Bytes encryptedFile(const Bytes& key, const Bytes& iv, const Bytes& cipher) {
    // kMarkerSize counts the zero byte after the marker, so this one copy brings in both. The
    // header is then 22 + 32 + 16 = 70 bytes long.
    Bytes file(resource_crypt::kMarker, resource_crypt::kMarker + resource_crypt::kMarkerSize);
    file.insert(file.end(), key.begin(), key.end());
    file.insert(file.end(), iv.begin(), iv.end());
    file.insert(file.end(), cipher.begin(), cipher.end());
    return file;
}

// `mode` also selects the padding: PKCS7 fills up to the next whole block, so 10 bytes become 16,
// while NoPadding needs whole blocks to begin with.
Bytes aesCbc(const char* mode, const Bytes& key, const Bytes& iv, const Bytes& plain) {
    std::unique_ptr<Botan::Cipher_Mode> cipher =
        Botan::Cipher_Mode::create_or_throw(mode, Botan::ENCRYPTION);
    cipher->set_key(key.data(), key.size());
    cipher->start(iv.data(), iv.size());
    Botan::secure_vector<uint8_t> buffer(plain.begin(), plain.end());
    // Encrypts the buffer in place and lets it grow by the padding, so its size must be read
    // afterwards.
    cipher->finish(buffer);
    return Bytes(buffer.begin(), buffer.end());
}

// The key and vector travel in the file header, so the reader needs nothing else to get `plain`
// back.
Bytes encrypt(const Bytes& plain) {
    Bytes key = sequence(32, 0x40), iv = sequence(16, 0x90);
    return encryptedFile(key, iv, aesCbc("AES-256/CBC/PKCS7", key, iv, plain));
}

class ResourceDecryptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // With only the temporary directory searched, a read can find nothing but what the test
        // wrote.
        files().setSearchPaths({dir_.path()});
        resource_crypt::installResourceDecryption(files());
    }
    // FileSearchReset puts the search paths and the hook back after each test.

    eng::FileUtils& files() { return eng::FileUtils::instance(); }
    void write(const std::string& name, const Bytes& bytes) {
        // Binary mode keeps newline bytes as they are. The temporary stream closes at the end of
        // the statement, so the file is complete before it is read.
        std::ofstream(dir_.path() + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Matches part of a line, in whatever has been captured since the last logs_.take().
    bool logged(const std::string& text) const {
        for (const std::string& line : logs_.lines()) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    ScopedTempDir dir_;
    LogCapture logs_;
};

// A ciphertext that does not come from aesCbc() catches an error that encrypting and decrypting
// with the same library could hide. The 14 bytes of text carry 2 bytes of padding in a single
// block.
TEST_F(ResourceDecryptTest, DecryptsStandardAesCbc) {
    // openssl enc -aes-256-cbc -K 000102..1f -iv f0f1..ff of "Hello, tiles!\n"
    const Bytes cipher = {0x3a, 0x7b, 0x38, 0x1c, 0xad, 0x6f, 0x04, 0xc1,
                          0x67, 0xac, 0xaa, 0xb6, 0xe2, 0x07, 0xf9, 0xf3};
    write("Text.json", encryptedFile(sequence(32, 0x00), sequence(16, 0xf0), cipher));
    std::string text = files().getStringFromFile("Text.json");
    EXPECT_EQ(text, "Hello, tiles!\n");
    // The string ends right after the text: the padding is gone and the terminator is in place.
    EXPECT_EQ(text.c_str()[text.size()], '\0');
    EXPECT_TRUE(logged("##################### DO Decrypt " + dir_.path() + "Text.json"));
}

TEST_F(ResourceDecryptTest, ATableReadsAsItsPlainText) {
    const std::string table = R"([{"ID": 166, "Text": "Your hearts are full"}])";
    write("Text.json", encrypt(bytesOf(table)));
    EXPECT_EQ(files().getStringFromFile("Text.json"), table);
}

TEST_F(ResourceDecryptTest, AnImageReadsAsItsExactBytes) {
    Bytes image = sequence(1000, 0);  // every byte value, zeros included
    write("logo.png", encrypt(image));

    bool ok = false;
    EXPECT_EQ(files().getDataFromFile("logo.png", &ok), image);
    EXPECT_TRUE(ok);
    size_t size = 0;
    // The raw buffer comes from malloc and belongs to the caller, hence std::free and not delete.
    unsigned char* raw = files().getFileData("logo.png", &size);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(Bytes(raw, raw + size), image);
    std::free(raw);
}

// Empty text still encrypts to one full block of padding, so the file holds 86 bytes and differs
// from one without ciphertext, which is refused.
TEST_F(ResourceDecryptTest, AnEncryptedEmptyFileIsAnEmptyFile) {
    write("empty.json", encrypt({}));
    ASSERT_EQ(files().getDataFromFile("empty.json").size(), 0u);
    size_t size = 1;
    unsigned char* raw = files().getFileData("empty.json", &size);
    // A non-null pointer with size 0 means an empty file; null means a failed read. `size` starts
    // at 1 to prove that it is written.
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(size, 0u);
    std::free(raw);
}

TEST_F(ResourceDecryptTest, FilesWithoutTheWholeMarkerAreUsedAsTheyAre) {
    // Built from a C string, so it stops before the zero byte and is one byte shorter than
    // kMarkerSize.
    const std::string marker(resource_crypt::kMarker);
    const std::string cases[] = {
        "plain text",
        marker + " is how the tool marks its files",  // no zero byte after the marker
        marker.substr(0, 10),                         // shorter than the marker
        marker,                                       // the marker without its zero byte
        "",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        write("plain.txt", bytesOf(text));
        EXPECT_EQ(files().getStringFromFile("plain.txt"), text);
        // The raw-buffer path copies exactly the file's bytes, so a marker test
        // that read past them would show under the address sanitizer.
        size_t size = 0;
        unsigned char* raw = files().getFileData("plain.txt", &size);
        ASSERT_NE(raw, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(raw), size), text);
        std::free(raw);
    }
    // Checked after the loop, so it covers the log of all the cases together.
    EXPECT_FALSE(logged("DO Decrypt"));
}

TEST_F(ResourceDecryptTest, BrokenEncryptedFilesAreLoggedAndNotRead) {
    const Bytes key = sequence(32, 0x40), iv = sequence(16, 0x90);
    // A complete header with no ciphertext; the first two cases cut it at 22 bytes, the end of the
    // marker, and at 38, halfway through the key.
    const Bytes header = encryptedFile(key, iv, {});
    Bytes block = aesCbc("AES-256/CBC/PKCS7", key, iv, bytesOf("0123456789"));
    // One block that decrypts to a last byte of 0: no valid padding.
    Bytes badPadding = aesCbc("AES-256/CBC/NoPadding", key, iv, Bytes(16, 0));
    struct Case {
        const char* what;
        Bytes file;
    };
    // The 15 and 17 byte cases lie on either side of one whole block, since CBC data must be a
    // multiple of 16. Valid PKCS7 padding ends in a byte from 1 to 16, so a last byte of 0 is
    // refused.
    std::vector<Case> cases = {
        {"the marker only", Bytes(header.begin(), header.begin() + 22)},
        {"half a key", Bytes(header.begin(), header.begin() + 38)},
        {"no ciphertext", header},
        {"15 bytes of ciphertext", encryptedFile(key, iv, Bytes(block.begin(), block.end() - 1))},
        {"17 bytes of ciphertext", encryptedFile(key, iv,
                                                 [&] {
                                                     Bytes longer = block;
                                                     longer.push_back(0);
                                                     return longer;
                                                 }())},
        {"bad padding", encryptedFile(key, iv, badPadding)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("broken.json", c.file);
        // Drops the lines of the previous case, whose messages would otherwise satisfy the checks
        // below.
        logs_.take();
        // Every read path fails as it does for a missing file.
        EXPECT_EQ(files().getStringFromFile("broken.json"), "");
        // `ok` and `size` start with values a failed read must not leave, so the checks prove that
        // both are overwritten.
        bool ok = true;
        EXPECT_TRUE(files().getDataFromFile("broken.json", &ok).empty());
        EXPECT_FALSE(ok);
        size_t size = 99;
        EXPECT_EQ(files().getFileData("broken.json", &size), nullptr);
        EXPECT_EQ(size, 0u);
        EXPECT_TRUE(logged("ResourceDecrypt: " + dir_.path() + "broken.json"));
        EXPECT_TRUE(logged("not read"));
        EXPECT_FALSE(logged("DO Decrypt"));
    }
}

}  // namespace
