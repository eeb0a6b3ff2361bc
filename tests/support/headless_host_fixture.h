#pragma once

#include <gtest/gtest.h>

#include "support/host_runner.h"

namespace testing_support {

// A test of the built headless host: the test fails when the host is missing
// (the test program's build makes it), before its body runs.
class HeadlessHostFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(headlessHostBuilt()) << "headless host not built at " << headlessHostPath();
    }
};

}  // namespace testing_support
