#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/headless/headless_environment.h"
#include "engine/platform/file_utils.h"
#include "support/director_fixture.h"
#include "support/image_bytes.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace testing_support {

// The real director headless, with images read from a fresh temp resource
// folder (the texture cache starts and ends empty) and log lines caught.
class WidgetFixture : public DirectorFixture {
  protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        previousRoot_ = eng::FileUtils::instance().getResourceRoot();
        eng::FileUtils::instance().setResourceRoot(dir_.path());
        eng::HeadlessEnvironment::Options options;
        options.emptyTextureCache = true;
        environment_.emplace(std::move(options));
    }
    void TearDown() override {
        environment_.reset();
        eng::FileUtils::instance().setResourceRoot(previousRoot_);
        DirectorFixture::TearDown();
    }
    // Writes a PNG header of that size under `name` in the resource folder.
    void writeImage(const std::string& name, uint32_t width, uint32_t height) {
        const std::vector<uint8_t> bytes = pngHeader(width, height);
        std::ofstream(dir_.path() + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    bool logged(const std::string& part) const { return logs.logged(part); }

    LogCapture logs;

  private:
    TempDir dir_;
    std::string previousRoot_;
    std::optional<eng::HeadlessEnvironment> environment_;
};

}  // namespace testing_support
