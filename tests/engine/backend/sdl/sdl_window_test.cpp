/*
 * Opens an SDL window and checks what setIcon returns and logs, for an icon that exists and for
 * one that does not. The fixture puts a sink in front of the log before the window opens, and
 * after the window is closed it puts the previous sink back.
 */
#include "engine/backend/sdl/sdl_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.h"

namespace {

// A window of SDL's dummy driver, which needs no display.
class SdlWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previousSink_ = eng::setLogSink([this](const std::string& line) { logs_.push_back(line); });
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        window_ = eng::SdlWindow::open("icon", eng::Size(640, 1136), eng::GlContextAttributes());
        ASSERT_NE(window_, nullptr);
        // Lines logged while opening are dropped, so the icon's line is the first one the test
        // sees.
        logs_.clear();
    }
    void TearDown() override {
        window_.reset();
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        eng::setLogSink(previousSink_);
    }

    std::unique_ptr<eng::SdlWindow> window_;
    std::vector<std::string> logs_;
    eng::LogSink previousSink_;
};

TEST_F(SdlWindowTest, TheIconComesFromTheGeneratedArtOrIsSaidMissing) {
    EXPECT_TRUE(window_->setIcon("desktop/window_icon.png"));
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_EQ(logs_[0].rfind("window: icon /", 0), 0u) << logs_[0];

    EXPECT_FALSE(window_->setIcon("desktop/no_icon.png"));
    ASSERT_GE(logs_.size(), 2u);  // the file reader says so too
    EXPECT_EQ(logs_.back(), "window: no icon from desktop/no_icon.png: not found");
}

}  // namespace
