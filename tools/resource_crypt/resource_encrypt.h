#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The encrypt side of the game's encrypted resource format (Classes/
// ResourceDecrypt.h): marker, zero byte, the file's own random key and
// vector, then the AES-256/CBC ciphertext with PKCS#7 padding.
namespace resource_crypt {

// `plain` in the encrypted format under a fresh random key and vector.
std::vector<uint8_t> encryptResource(const std::vector<uint8_t>& plain);
// The same under the given 32-byte key and 16-byte vector.
std::vector<uint8_t> encryptResource(const std::vector<uint8_t>& plain,
                                     const std::vector<uint8_t>& key,
                                     const std::vector<uint8_t>& iv);

// Whether the game ships `relative` (a path inside Resources/, '/'-separated)
// encrypted: the design tables ("<language>_Json/*.json") and the scores
// ("musicXML/*.xml").
bool isShippedEncrypted(const std::string& relative);

// Writes a complete copy of the folder `source` to `target` (emptied first):
// files isShippedEncrypted() names are encrypted, every other file is copied
// as it is. Each encrypted file is decrypted again with the game's code and
// compared. False, with a line on stderr, at the first failure.
bool stageEncryptedTree(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace resource_crypt
