#pragma once

#include <string>
#include <vector>

namespace testing_support {

// What a run of the built headless host printed and how it ended.
struct HostRun {
    int exitCode = -1;  // -1 when it could not start or died of a signal
    std::string out;
    std::string err;
};

// The headless host beside the test program in the build tree.
std::string headlessHostPath();
bool headlessHostBuilt();
// The build's staging copy of Resources/ with tables and scores encrypted
// (<build>/encrypted/Resources/). The build makes it unless configured with
// TILES_ENCRYPT_RESOURCES off, which encryptedResourcesStaged() tells.
std::string encryptedResourcesPath();
bool encryptedResourcesStaged();

// Runs the host with `args` (no shell: each argument is passed as it is),
// with `extraEnv` entries ("NAME=value") added to the environment (in place
// of a variable of that name), and collects both streams.
HostRun runHeadlessHost(const std::vector<std::string>& args,
                        const std::vector<std::string>& extraEnv = {});
// The same, run by the user nobody when the tests run as root (read-only
// files; see unprivileged.h).
HostRun runHeadlessHostUnprivileged(const std::vector<std::string>& args,
                                    const std::vector<std::string>& extraEnv = {});

}  // namespace testing_support
