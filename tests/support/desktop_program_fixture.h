#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/desktop_runner.h"
#include "support/temp_dir.h"

namespace testing_support {

// A test of the built desktop program: the test fails when the program is
// missing (the test program's build makes it), and each test has a fresh
// temp folder for its data and pictures.
class DesktopProgramFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        program_ = desktopProgram();
        ASSERT_FALSE(program_.empty()) << "host/desktop/tiles is not built";
        ASSERT_FALSE(dir_.path().empty());
    }

    std::string program_;
    TempDir dir_;
};

}  // namespace testing_support
