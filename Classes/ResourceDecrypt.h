#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {
class FileUtils;
}

// Resource files may ship encrypted. Layout of an encrypted file, byte by byte:
//   0   21  the marker "Talmorvex2018_Encrypt" (ASCII)
//   21   1  a zero byte
//   22  32  the AES-256 key of this file
//   54  16  the CBC initialisation vector of this file
//   70 ...  the plain file in AES-256/CBC with PKCS#7 padding (a multiple of 16)
// The key travels inside the file: this hides the data from a casual look, it
// does not protect it. A file without the marker is used as it is.
namespace resource_crypt {

constexpr char kMarker[] = "Talmorvex2018_Encrypt";
constexpr size_t kMarkerSize = sizeof kMarker;  // the 21 characters and the zero byte
constexpr size_t kKeySize = 32;
constexpr size_t kIvSize = 16;
constexpr size_t kHeaderSize = kMarkerSize + kKeySize + kIvSize;
constexpr size_t kBlockSize = 16;

// True when `data` starts with the 22 marker bytes; reads no byte past `size`.
bool isEncrypted(const uint8_t* data, size_t size);

enum class DecryptResult {
    Plain,      // no marker: use the bytes as they are
    Decrypted,  // `plain` holds the file (possibly empty)
    Broken,     // marked, but too short, not whole blocks or badly padded (logged)
};

// Decrypts one whole file. `plain` is only written for Decrypted. `name` is
// only used in the log. Never throws.
DecryptResult decryptResourceData(const std::vector<uint8_t>& raw, std::vector<uint8_t>* plain,
                                  const char* name);

// Installs the decryption as `files`' read hook: every whole-file read hands
// on the plaintext of an encrypted file, the bytes of a plain one, and fails
// for a broken one (logged), as it fails for a missing file.
void installResourceDecryption(eng::FileUtils& files);

}  // namespace resource_crypt
