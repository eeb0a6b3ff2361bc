/*
 * Encrypts resource files in memory and mirrors a whole resource folder on disk. The folder walk
 * goes entry by entry: a file picked by its relative path is encrypted under its own key,
 * decrypted again by the game's reader and written only if the bytes match, while other files are
 * copied. The first failure ends the walk, leaving the target partly filled. The bytes put in
 * front of the ciphertext must stay in the layout that decryptResourceData reads.
 */
#include "resource_encrypt.h"

#include <botan/auto_rng.h>
#include <botan/cipher_mode.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include "ResourceDecrypt.h"

namespace resource_crypt {
namespace {

namespace fs = std::filesystem;

bool readFile(const fs::path& path, std::vector<uint8_t>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return static_cast<bool>(out);
}

// The length test comes first because the subtraction would wrap for a text shorter than the
// suffix, such as the empty folder of a top-level file.
bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Encrypts one file and checks that the game reads it back as it was.
bool encryptFile(const fs::path& from, const fs::path& to) {
    std::vector<uint8_t> plain;
    if (!readFile(from, &plain)) {
        std::fprintf(stderr, "resource_crypt: cannot read %s\n", from.c_str());
        return false;
    }
    std::vector<uint8_t> encrypted = encryptResource(plain);
    std::vector<uint8_t> decrypted;
    // This runs before the write, so a file that fails the round trip leaves nothing at `to`.
    if (decryptResourceData(encrypted, &decrypted, from.c_str()) != DecryptResult::Decrypted ||
        decrypted != plain) {
        std::fprintf(stderr, "resource_crypt: %s does not read back\n", from.c_str());
        return false;
    }
    if (!writeFile(to, encrypted)) {
        std::fprintf(stderr, "resource_crypt: cannot write %s\n", to.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::vector<uint8_t> encryptResource(const std::vector<uint8_t>& plain,
                                     const std::vector<uint8_t>& key,
                                     const std::vector<uint8_t>& iv) {
    std::unique_ptr<Botan::Cipher_Mode> cipher =
        Botan::Cipher_Mode::create_or_throw("AES-256/CBC/PKCS7", Botan::ENCRYPTION);
    cipher->set_key(key.data(), key.size());
    cipher->start(iv.data(), iv.size());
    Botan::secure_vector<uint8_t> body(plain.begin(), plain.end());
    // finish() works in place and adds 1 to 16 bytes of padding, so body grows to the next
    // multiple of 16: 0 bytes become 16, and 16 become 32.
    cipher->finish(body);

    std::vector<uint8_t> file(kMarker, kMarker + kMarkerSize);
    file.insert(file.end(), key.begin(), key.end());
    file.insert(file.end(), iv.begin(), iv.end());
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

std::vector<uint8_t> encryptResource(const std::vector<uint8_t>& plain) {
    // Since key and vector are drawn anew on each call, encrypting the same input twice gives
    // different bytes; compare such files by their plaintext.
    Botan::AutoSeeded_RNG rng;
    std::vector<uint8_t> key(kKeySize), iv(kIvSize);
    rng.randomize(key.data(), key.size());
    rng.randomize(iv.data(), iv.size());
    return encryptResource(plain, key, iv);
}

bool isShippedEncrypted(const std::string& relative) {
    const fs::path path(relative);
    const std::string folder = path.parent_path().string();
    // Only direct children of a top-level folder match: "en_Json/a.json" does, "x/en_Json/a.json"
    // fails on the slash in its folder, and "musicXML/old/a.xml" fails the exact comparison.
    return (endsWith(folder, "_Json") && folder.find('/') == std::string::npos &&
            path.extension() == ".json") ||
           (folder == "musicXML" && path.extension() == ".xml");
}

bool stageEncryptedTree(const fs::path& source, const fs::path& target) {
    std::error_code error;
    fs::remove_all(target, error);
    fs::create_directories(target, error);
    if (error) {
        std::fprintf(stderr, "resource_crypt: cannot make %s: %s\n", target.c_str(),
                     error.message().c_str());
        return false;
    }
    for (fs::recursive_directory_iterator it(source, error), end; !error && it != end;
         it.increment(error)) {
        const fs::path relative = it->path().lexically_relative(source);
        const fs::path to = target / relative;
        if (it->is_directory()) {
            // The iterator yields a folder before its contents, so the parent exists by the time
            // files are written into it.
            fs::create_directories(to, error);
        } else if (isShippedEncrypted(relative.generic_string())) {
            if (!encryptFile(it->path(), to)) {
                return false;
            }
        } else {
            fs::copy_file(it->path(), to, fs::copy_options::overwrite_existing, error);
        }
        if (error) {
            break;  // the next increment would clear it
        }
    }
    // Also reached when `source` could not be opened, as the loop body then never runs.
    if (error) {
        std::fprintf(stderr, "resource_crypt: staging %s failed: %s\n", source.c_str(),
                     error.message().c_str());
        return false;
    }
    return true;
}

}  // namespace resource_crypt
