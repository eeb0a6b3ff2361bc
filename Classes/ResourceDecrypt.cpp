/*
 * Turns the raw bytes of a resource into its plain content while the engine reads it. The read
 * hook passes each file to decryptResourceData(), which tells by the marker whether there is
 * anything to do, and translates the three results into the raw bytes, the decrypted bytes or a
 * failed read.
 */
#include "ResourceDecrypt.h"

#include <botan/cipher_mode.h>

#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/log.h"
#include "engine/platform/file_utils.h"

namespace resource_crypt {

bool isEncrypted(const uint8_t* data, size_t size) {
    // The size is tested first, so memcmp never reads beyond a short file.
    return size >= kMarkerSize && std::memcmp(data, kMarker, kMarkerSize) == 0;
}

DecryptResult decryptResourceData(const std::vector<uint8_t>& raw, std::vector<uint8_t>* plain,
                                  const char* name) {
    if (!isEncrypted(raw.data(), raw.size())) {
        return DecryptResult::Plain;
    }
    // Even an empty file encrypts to one block of padding.
    size_t cipherSize = raw.size() < kHeaderSize ? 0 : raw.size() - kHeaderSize;
    // The subtraction above is skipped for files under 70 bytes because size_t would wrap. 85
    // bytes leave 15 and are Broken, 86 leave one block and go on.
    if (cipherSize < kBlockSize || cipherSize % kBlockSize != 0) {
        eng::log(
            "ResourceDecrypt: %s is marked encrypted but holds %zu bytes after the marker, "
            "not a key, a vector and whole blocks; not read",
            name, raw.size() - kMarkerSize);
        return DecryptResult::Broken;
    }
    try {
        std::unique_ptr<Botan::Cipher_Mode> cipher =
            Botan::Cipher_Mode::create_or_throw("AES-256/CBC/PKCS7", Botan::DECRYPTION);
        cipher->set_key(raw.data() + kMarkerSize, kKeySize);
        cipher->start(raw.data() + kMarkerSize + kKeySize, kIvSize);
        Botan::secure_vector<uint8_t> buffer(raw.begin() + kHeaderSize, raw.end());
        // Works in place and drops the padding, so a single block of pure padding ends as an empty
        // buffer. Bad padding throws here, before `plain` is written.
        cipher->finish(buffer);
        plain->assign(buffer.begin(), buffer.end());
    } catch (const std::exception& error) {
        eng::log("ResourceDecrypt: %s does not decrypt (%s); not read", name, error.what());
        return DecryptResult::Broken;
    }
    return DecryptResult::Decrypted;
}

void installResourceDecryption(eng::FileUtils& files) {
    files.setReadHook([](const std::string& fullPath,
                         std::vector<uint8_t> raw) -> std::optional<std::vector<uint8_t>> {
        std::vector<uint8_t> plain;
        switch (decryptResourceData(raw, &plain, fullPath.c_str())) {
            case DecryptResult::Plain:
                return raw;
            case DecryptResult::Decrypted:
                eng::log("##################### DO Decrypt %s", fullPath.c_str());
                return plain;
            case DecryptResult::Broken:
                break;
        }
        return std::nullopt;
    });
}

}  // namespace resource_crypt
