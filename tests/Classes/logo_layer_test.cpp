/*
 * Runs LogoLayer from its first frame to the hand-over: the layer shows one centred image, waits
 * 0.2 s, loads the note sounds and replaces itself with the title screen. Time passes only through
 * stepped frames, so the hand-over can be pinned to a single frame. The fixture's recording audio
 * and log show what happened on the way.
 */
#include "LogoLayer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "SceneManager.h"
#include "data/MusicOpern.h"
#include "engine/scene/sprite.h"
#include "select/StartScene.h"
#include "shell_fixture.h"

namespace {

class LogoLayerTest : public ShellFixture {
  protected:
    // The main layer of the running scene.
    eng::Node* shownLayer() {
        // Null without a running scene or when the scene has no children. The first child is taken
        // as the main layer.
        eng::Scene* running = director().getRunningScene();
        return running && !running->getChildren().empty() ? running->getChildren().front()
                                                          : nullptr;
    }

    // Counts the preload calls whose path begins with the piano folder; rfind with position 0
    // matches only at the start. The folder's spelling has to stay as it is in the paths.
    int preloadedNotes() {
        return static_cast<int>(std::count_if(
            audio().calls().begin(), audio().calls().end(), [](const eng::RecordingAudio::Call& c) {
                return c.kind == eng::RecordingAudio::Kind::PreloadEffect &&
                       c.path.rfind("Instrment_Piano/", 0) == 0;
            }));
    }
};

TEST_F(LogoLayerTest, ShowsTheLogoAtTheCentre) {
    writeImage("android_logo.png", 360, 360);
    director().runWithScene(LogoLayer::scene());
    stepFrame();
    ASSERT_NE(dynamic_cast<LogoLayer*>(shownLayer()), nullptr);
    ASSERT_EQ(shownLayer()->getChildren().size(), 1u);
    auto* logo = dynamic_cast<eng::Sprite*>(shownLayer()->getChildren().front());
    ASSERT_NE(logo, nullptr);
    // Half of 640 by 1136.
    EXPECT_EQ(logo->getPosition(), eng::Vec2(320, 568));
    EXPECT_EQ(logo->getLocalZOrder(), 2);
}

// Without the image file the layer stays empty and the log names the file, but the timer still
// runs, so a missing picture cannot hold up the start.
TEST_F(LogoLayerTest, AMissingLogoStillHandsOver) {
    director().runWithScene(LogoLayer::scene());
    stepFrame();
    EXPECT_TRUE(shownLayer()->getChildren().empty());
    EXPECT_TRUE(logged("android_logo.png"));
    // The extra frame keeps rounding in the summed frame times from ending the wait just short.
    stepSeconds(LogoLayer::kShowSeconds + kFrame);
    EXPECT_NE(dynamic_cast<StartScene*>(shownLayer()), nullptr);
}

TEST_F(LogoLayerTest, HandsOverToTheTitleAfterAFifthOfASecond) {
    director().runWithScene(LogoLayer::scene());
    stepFrame();  // the logo is in place; its 0.2 s start now
    // 11 frames are about 0.183 s, so the logo must still be up and no note loaded.
    stepFrames(11);
    EXPECT_NE(dynamic_cast<LogoLayer*>(shownLayer()), nullptr);
    EXPECT_EQ(preloadedNotes(), 0);

    stepFrame();  // 12 frames = 0.2 s: the note sounds load and the title replaces the logo
    EXPECT_EQ(MusicOpern::GetInstance()->getLoadedInstrument(), 101);
    // The count goes from 0 to 88 within this one frame: the sounds load at the hand-over, not
    // while the logo is waiting.
    EXPECT_EQ(preloadedNotes(), 88);
    EXPECT_NE(dynamic_cast<StartScene*>(shownLayer()), nullptr);
    EXPECT_FALSE(director().isSceneChangePending()) << "no transition";
    EXPECT_TRUE(logged("StartScene: the title screen is shown"));
    // SceneManager is not told.
    EXPECT_EQ(SceneManager::getInstance()->getCurSceneType(), 0);
    EXPECT_EQ(SceneManager::getInstance()->getCurSceneLayer(), nullptr);
}

}  // namespace
