// Every test program run keeps its saved data in a temp folder of its own, so
// no test can touch the player's real writable path, whatever it forgets; and
// every test starts with the file search as the game sets it up, whatever the
// test before it changed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/platform/file_utils.h"
#include "support/temp_dir.h"

namespace {

struct SandboxState {
    testing_support::TempDir writable;
    std::string resourceRoot;
    std::string generatedRoot;
};

SandboxState& state() {
    static SandboxState sandbox;
    return sandbox;
}

class WritableSandbox : public ::testing::Environment {
  public:
    void SetUp() override {
        SandboxState& s = state();
        setenv("TILES_WRITABLE_PATH", s.writable.path().c_str(), 1);
        eng::FileUtils& files = eng::FileUtils::instance();
        files.setWritablePath(s.writable.path());
        s.resourceRoot = files.getResourceRoot();
        s.generatedRoot = files.getGeneratedRoot();
    }
};

class FileSearchReset : public ::testing::EmptyTestEventListener {
  public:
    void OnTestEnd(const ::testing::TestInfo&) override {
        const SandboxState& s = state();
        eng::FileUtils& files = eng::FileUtils::instance();
        files.setResourceRoot(s.resourceRoot);
        files.setGeneratedRoot(s.generatedRoot);
        files.setWritablePath(s.writable.path());
        files.setSearchPaths({});
        files.setReadHook(nullptr);
    }
};

// gtest owns and deletes both.
const bool g_installed = [] {
    ::testing::AddGlobalTestEnvironment(new WritableSandbox);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FileSearchReset);
    return true;
}();

}  // namespace
