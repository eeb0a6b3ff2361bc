// Particle files the fuzzer found faults with (tests/reliability/inputs/
// particle_plist/): each is still read, the bad value is logged and the
// setting keeps its default.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/platform/plist.h"
#include "engine/platform/test_support.h"
#include "engine/scene/particle_system_config.h"

namespace {

using eng::ParticleSystemConfig;

// Ends with a slash because readInput appends the bare file name.
const std::string kInputs =
    std::string(TILES_SOURCE_DIR) + "/tests/reliability/inputs/particle_plist/";

// A missing input reads as empty text and shows up as a failure in the test, at the parsing step
// or after it.
std::string readInput(const std::string& name) {
    std::ifstream in(kInputs + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ParticleConfigFuzzRegression, NumbersBeyondIntKeepTheDefault) {
    const ParticleSystemConfig defaults;
    // Each case names the key its log line must mention and a comparison of that one setting with
    // an untouched config.
    const struct {
        const char* file;
        const char* key;
        std::function<bool(const ParticleSystemConfig&)> keptDefault;
    } cases[] = {
        {"blend_factor_beyond_int.plist", "blendFuncDestination",
         [&](const ParticleSystemConfig& c) {
             return c.blendDestination == defaults.blendDestination;
         }},
        {"emitter_type_beyond_int.plist", "emitterType",
         [&](const ParticleSystemConfig& c) { return c.emitterType == defaults.emitterType; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        eng::PlistValue root;
        std::string error;
        ASSERT_TRUE(eng::parsePlist(readInput(c.file), &root, &error)) << error;
        // Capturing begins after the plist is parsed, so the count below covers only what
        // fromPlist logs. Each case has its own capture and starts from nothing.
        LogCapture logs;
        ParticleSystemConfig config;
        // A bad number does not make the whole file fail: the call still returns true.
        ASSERT_TRUE(ParticleSystemConfig::fromPlist(root, c.file, &config));
        EXPECT_TRUE(c.keptDefault(config));
        // Exactly one line: the bad value is reported once and no other setting complains. Being
        // fatal, the check also guards the access to the first line.
        ASSERT_EQ(logs.lines().size(), 1u);
        EXPECT_NE(logs.lines()[0].find(c.key), std::string::npos) << logs.lines()[0];
    }
}

}  // namespace
