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

class WritableSandbox : public ::testing::Environment, public ::testing::EmptyTestEventListener {
public:
    void SetUp() override {
        setenv("TILES_WRITABLE_PATH", dir_.path().c_str(), 1);
        eng::FileUtils& files = eng::FileUtils::instance();
        files.setWritablePath(dir_.path());
        resourceRoot_ = files.getResourceRoot();
        generatedRoot_ = files.getGeneratedRoot();
    }

    void OnTestEnd(const ::testing::TestInfo&) override {
        eng::FileUtils& files = eng::FileUtils::instance();
        files.setResourceRoot(resourceRoot_);
        files.setGeneratedRoot(generatedRoot_);
        files.setWritablePath(dir_.path());
        files.setSearchPaths({});
        files.setReadHook(nullptr);
    }

private:
    testing_support::TempDir dir_;
    std::string resourceRoot_;
    std::string generatedRoot_;
};

WritableSandbox* installSandbox() {
    auto* sandbox = new WritableSandbox;
    // gtest owns the environment; the listener list holds a second pointer to
    // the same object and must not delete it, so it is released from there.
    ::testing::AddGlobalTestEnvironment(sandbox);
    ::testing::UnitTest::GetInstance()->listeners().Append(sandbox);
    return sandbox;
}

WritableSandbox* const g_sandbox = installSandbox();

}  // namespace
