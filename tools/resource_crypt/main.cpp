// resource_crypt: writes and checks the game's encrypted resource files.
//   resource_crypt encrypt PLAIN OUT        PLAIN encrypted under a fresh key
//   resource_crypt decrypt ENCRYPTED OUT    the plaintext, as the game reads it
//   resource_crypt verify PLAIN ENCRYPTED   exit 0 when ENCRYPTED reads as PLAIN
//   resource_crypt stage SOURCE TARGET      a copy of the Resources folder SOURCE
//                                           with its tables and scores encrypted
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ResourceDecrypt.h"
#include "resource_encrypt.h"

namespace {

using Bytes = std::vector<uint8_t>;

bool readFile(const char* path, Bytes* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "resource_crypt: cannot read %s\n", path);
        return false;
    }
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool writeFile(const char* path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "resource_crypt: cannot write %s\n", path);
        return false;
    }
    return true;
}

// The plaintext the game would read from `encrypted`; false (reported) for a
// file that is not encrypted or does not decrypt.
bool decryptFile(const char* path, const Bytes& encrypted, Bytes* plain) {
    switch (resource_crypt::decryptResourceData(encrypted, plain, path)) {
        case resource_crypt::DecryptResult::Decrypted:
            return true;
        case resource_crypt::DecryptResult::Plain:
            std::fprintf(stderr, "resource_crypt: %s is not encrypted\n", path);
            return false;
        case resource_crypt::DecryptResult::Broken:
            break;
    }
    std::fprintf(stderr, "resource_crypt: %s does not decrypt\n", path);
    return false;
}

int usage() {
    std::fprintf(stderr,
                 "usage: resource_crypt encrypt PLAIN OUT | decrypt ENCRYPTED OUT |\n"
                 "                      verify PLAIN ENCRYPTED | stage SOURCE TARGET\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        return usage();
    }
    const std::string mode = argv[1];
    const char* first = argv[2];
    const char* second = argv[3];
    Bytes input, output;
    if (mode == "encrypt") {
        return readFile(first, &input) && writeFile(second, resource_crypt::encryptResource(input))
                   ? 0
                   : 1;
    }
    if (mode == "decrypt") {
        return readFile(first, &input) && decryptFile(first, input, &output) &&
                       writeFile(second, output)
                   ? 0
                   : 1;
    }
    if (mode == "verify") {
        Bytes plain;
        if (!readFile(first, &plain) || !readFile(second, &input) ||
            !decryptFile(second, input, &output)) {
            return 1;
        }
        if (output != plain) {
            std::fprintf(stderr, "resource_crypt: %s does not read as %s\n", second, first);
            return 1;
        }
        return 0;
    }
    if (mode == "stage") {
        return resource_crypt::stageEncryptedTree(first, second) ? 0 : 1;
    }
    return usage();
}
