// A resource file as it lies on disk, read through the file reader with the
// game's decryption installed as its read hook.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "ResourceDecrypt.h"
#include "engine/platform/file_utils.h"
#include "support/fuzz_engine.h"

namespace {

// One file per process: parallel jobs share the work folder.
const std::string& resourcePath() {
    static const std::string path = "English_Json/Fuzz-" + std::to_string(getpid()) + ".json";
    return path;
}

void removeResource() {
    std::remove((fuzz::workDir() + resourcePath()).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpEngine();
    fuzz::placeEmptyFile(resourcePath());
    std::atexit(removeResource);
    resource_crypt::installResourceDecryption(eng::FileUtils::instance());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ofstream(fuzz::workDir() + resourcePath(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    eng::FileUtils::instance().getDataFromFile(resourcePath());
    return 0;
}
