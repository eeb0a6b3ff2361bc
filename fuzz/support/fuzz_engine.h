#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What the fuzz targets share: an engine that reaches nothing outside the
// target's own folder, and the fuzzer's input handed to the game as the bytes
// of the files it reads.
namespace fuzz {

// Once per process, from LLVMFuzzerInitialize: silences the log (a target
// logs on most inputs), keeps saved data in memory, and makes workDir() both
// the writable path and the only search path.
void setUpEngine();

// This target's folder beside its program: work/<program>/, ending in '/'.
// Several processes of one target (libFuzzer's -jobs) share it.
const std::string& workDir();

// Makes an empty file at workDir() + `relative` (folders included), so that the
// file search finds it whatever the read hook then makes of its bytes.
void placeEmptyFile(const std::string& relative);

// Installs a read hook: from now on a whole-file read of a path whose file
// name is one of `fileNames` yields the bytes of the last setInput(); any other
// read yields the file's own bytes.
void serveInputAs(std::vector<std::string> fileNames);
// The bytes the served files hold until the next call. Copied.
void setInput(const uint8_t* data, size_t size);

}  // namespace fuzz
