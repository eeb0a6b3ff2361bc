/*
 * Checks skeletal animations loaded from exported JSON files: building bones, playing movements,
 * and reporting their progress through callbacks. A file is registered with the shared data
 * manager, an armature is created by name from it, and its animation object then moves the bones
 * one frame per update. The fixture records what the callbacks report as short strings, and tests
 * step an exact number of frames before comparing them. A file has to be registered before its
 * armatures can be created. The later tests cover unknown names, changes made from inside a
 * callback, and damaged files.
 */
#include "engine/ui/armature/armature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/file_utils.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture.h"
#include "engine/ui/armature/armature_bone.h"
#include "engine/ui/armature/armature_data_manager.h"
#include "support/widget_fixture.h"

namespace {

using eng::ui::Armature;
using eng::ui::ArmatureDataManager;
using eng::ui::MovementEventType;

// SetUp registers this file for every test of the fixture and TearDown removes it.
const char* const kEffects = "armatures/effects.ExportJson";

// Armature files come from tests/fixtures/armatures/; their images are written
// to the temp resource folder. Every movement and frame event is recorded.
class ArmatureTest : public testing_support::WidgetFixture {
  protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        eng::FileUtils& files = eng::FileUtils::instance();
        // writeImage needs the folder to exist for names such as art/glow.png.
        std::filesystem::create_directories(files.getResourceRoot() + "art");
        // The temp folder provides the images and the fixtures folder the armature files; paths
        // are tried in this order.
        files.setSearchPaths(
            {files.getResourceRoot(), std::string(TILES_SOURCE_DIR) + "/tests/fixtures/"});
        writeImage("art/glow.png", 40, 20);
        writeImage("art/ring.png", 16, 16);
        writeImage("art/star.png", 8, 8);
        ASSERT_TRUE(ArmatureDataManager::instance().addArmatureFileInfo(kEffects));
    }
    void TearDown() override {
        // The manager is a singleton, so an entry left here would reach the next test. This also
        // runs after the test that has already removed the file itself.
        ArmatureDataManager::instance().removeArmatureFileInfo(kEffects);
        eng::FileUtils::instance().setSearchPaths({});
        WidgetFixture::TearDown();
    }

    // An armature in the running scene that records its events as
    // "START idle", "COMPLETE idle", "frame hit 15"...
    Armature* addArmature(const std::string& name) {
        Armature* armature = Armature::create(name);
        // An ASSERT can't be used in a function that returns a value, so the failure is recorded
        // and null is returned for the caller to handle.
        EXPECT_NE(armature, nullptr);
        if (!armature)
            return nullptr;
        armature->getAnimation()->setMovementEventCallback(
            [this](Armature*, MovementEventType type, const std::string& movement) {
                // Indexed by the numeric value of the event type, so the order of the names must
                // match the order of the enumerators.
                static const char* const kNames[] = {"START", "COMPLETE", "LOOP_COMPLETE"};
                events.push_back(std::string(kNames[int(type)]) + " " + movement);
            });
        armature->getAnimation()->setFrameEventCallback(
            [this](Armature*, const std::string& event, int frame) {
                events.push_back("frame " + event + " " + std::to_string(frame));
            });
        scene()->addChild(armature);
        return armature;
    }
    // The events recorded since the last call.
    std::vector<std::string> takeEvents() { return std::exchange(events, {}); }

    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

// Frame times of 1/60 s are not exact in float.
testing::AssertionResult isNear(eng::Vec2 actual, eng::Vec2 expected) {
    // A difference below 0.01 on both axes counts as equal.
    if (std::fabs(actual.x - expected.x) < 1e-2f && std::fabs(actual.y - expected.y) < 1e-2f)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not ("
                                       << expected.x << ", " << expected.y << ")";
}

TEST_F(ArmatureTest, BuildsTheBonesInTheirSetupPose) {
    Armature* armature = addArmature("flash");
    ASSERT_NE(armature, nullptr);
    ASSERT_EQ(armature->getBones().size(), 2u);
    eng::ui::Bone* glow = armature->getBone("glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->getParent(), armature);
    // These values come from the setup pose, as no movement has been played yet.
    EXPECT_EQ(glow->getPosition(), eng::Vec2(10, 20));
    EXPECT_EQ(glow->getOpacity(), 200);
    EXPECT_EQ(glow->getLocalZOrder(), 2);
    ASSERT_NE(glow->getDisplay()->getTexture(), nullptr);
    EXPECT_EQ(glow->getDisplay()->getTexture()->getPath(), "art/glow.png");
    // The anchor belongs to the display inside the bone, not to the bone: x is the middle of the
    // image and y its bottom edge.
    EXPECT_EQ(glow->getDisplay()->getAnchorPoint(), eng::Vec2(0.5f, 0));
    EXPECT_EQ(armature->getBone("ring")->getPosition(), eng::Vec2(-5, 5));
    EXPECT_EQ(armature->getBone("tail"), nullptr);
    EXPECT_EQ(armature->getAnimation()->getMovementCount(), 3);
    // An empty ID means that nothing has been played or that play was stopped.
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "");
}

// A 30-frame movement ends on the frame its duration, scaled by the speed,
// is reached; nothing comes after.
TEST_F(ArmatureTest, CompletesAfterTheMovementsFramesAtItsSpeed) {
    struct Case {
        float speed;
        int frames;
    };
    // The frames needed are 30 divided by the speed: 30 / 0.5 = 60 and 30 / 2 = 15.
    for (const Case& c : {Case{1, 30}, Case{0.5f, 60}, Case{2, 15}}) {
        SCOPED_TRACE(c.speed);
        Armature* armature = addArmature("flash");
        // The movement also has frame events, which would mix with the START and COMPLETE compared
        // here.
        armature->getAnimation()->setFrameEventCallback(nullptr);
        armature->getAnimation()->setSpeedScale(c.speed);
        armature->getAnimation()->play("idle");
        // One frame short of the end, COMPLETE must not have come yet.
        stepFrames(c.frames - 1);
        EXPECT_EQ(takeEvents(), Events{"START idle"});
        EXPECT_TRUE(armature->getAnimation()->isPlaying());
        stepFrame();
        EXPECT_EQ(takeEvents(), Events{"COMPLETE idle"});
        EXPECT_FALSE(armature->getAnimation()->isPlaying());
        // Completing keeps the ID of the movement, unlike stop(), which clears it.
        EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "idle");
        stepFrames(40);
        EXPECT_EQ(takeEvents(), Events{});
        // Each round adds a new armature to the same scene and the same event list, so the old one
        // has to go.
        armature->removeFromParent();
    }
}

TEST_F(ArmatureTest, LoopingSendsLoopCompleteAtEveryLapAndNeverComplete) {
    struct Case {
        const char* movement;
        int loop;
        bool loops;
    };
    // "spin" loops by itself, "idle" does not; the play's loop flag overrides.
    for (const Case& c : {Case{"spin", -1, true}, Case{"idle", 1, true}, Case{"spin", 0, false}}) {
        SCOPED_TRACE(std::string(c.movement) + " loop " + std::to_string(c.loop));
        Armature* armature = addArmature("flash");
        armature->getAnimation()->setFrameEventCallback(nullptr);
        armature->getAnimation()->play(c.movement, -1, c.loop);
        const std::string name = c.movement;
        // Thirty frames are exactly one lap, which ends in LOOP_COMPLETE or COMPLETE but never
        // both.
        stepFrames(30);
        EXPECT_EQ(takeEvents(),
                  (Events{"START " + name, (c.loops ? "LOOP_COMPLETE " : "COMPLETE ") + name}));
        // Sixty more frames make two further laps for a looping movement and silence for a
        // finished one.
        stepFrames(60);
        EXPECT_EQ(takeEvents(),
                  c.loops ? (Events{"LOOP_COMPLETE " + name, "LOOP_COMPLETE " + name}) : Events{});
        EXPECT_EQ(armature->getAnimation()->isPlaying(), c.loops);
        armature->removeFromParent();
    }
}

TEST_F(ArmatureTest, FrameEventsComeWhenThePlayHeadReachesThem) {
    Armature* armature = addArmature("flash");
    armature->getAnimation()->play("idle");
    // The first update reports the start of the movement before the event placed on frame 0.
    stepFrame();
    EXPECT_EQ(takeEvents(), (Events{"START idle", "frame begin 0"}));
    // Together with the first update this makes 14, one short of the event on frame 15.
    stepFrames(13);
    EXPECT_EQ(takeEvents(), Events{});
    stepFrame();
    EXPECT_EQ(takeEvents(), Events{"frame hit 15"}) << "the 15th update reaches frame 15";
    // The 30th update reaches the last frame. Its own event comes before COMPLETE, so a callback
    // that plays something else on COMPLETE doesn't lose it.
    stepFrames(15);
    EXPECT_EQ(takeEvents(), (Events{"frame end 30", "COMPLETE idle"}));

    // A loop sends its frame-0 event again at the start of every lap.
    armature->getAnimation()->play("spin");
    // One lap of 30 frames and one more update, enough to see the frame-0 event of the second lap.
    stepFrames(31);
    EXPECT_EQ(takeEvents(),
              (Events{"START spin", "frame lap 0", "LOOP_COMPLETE spin", "frame lap 0"}));
}

TEST_F(ArmatureTest, KeyframesInterpolateLinearly) {
    Armature* armature = addArmature("flash");
    eng::ui::Bone* glow = armature->getBone("glow");
    eng::ui::Bone* ring = armature->getBone("ring");
    armature->getAnimation()->play("idle");
    EXPECT_EQ(glow->getPosition(), eng::Vec2(0, 0)) << "play shows the first frame at once";
    EXPECT_EQ(glow->getOpacity(), 0);
    stepFrames(15);
    // Frame 15 is halfway between (0, 0) at the start and (60, 30) at the end.
    EXPECT_TRUE(isNear(glow->getPosition(), {30, 15}));
    EXPECT_NEAR(glow->getScaleX(), 1.5f, 1e-4);
    EXPECT_NEAR(glow->getScaleY(), 2, 1e-4);
    EXPECT_NEAR(glow->getRotation(), 45, 1e-3);
    // Half of 255 is 127.5, which is rounded up to 128.
    EXPECT_EQ(glow->getOpacity(), 128);
    EXPECT_EQ(ring->getPosition(), eng::Vec2(-5, 5)) << "a bone without a track keeps its pose";
    stepFrames(15);
    EXPECT_TRUE(isNear(glow->getPosition(), {60, 30}));
    EXPECT_EQ(glow->getOpacity(), 255);
}

// "settle" blends over its first 10 frames from the pose the bones had into
// its own (glow at (100, 100), opacity 100, from frame 10 on).
TEST_F(ArmatureTest, APlayBlendsFromTheCurrentPose) {
    Armature* armature = addArmature("flash");
    eng::ui::Bone* glow = armature->getBone("glow");
    armature->getAnimation()->play("idle");
    stepFrames(30);
    ASSERT_EQ(glow->getPosition(), eng::Vec2(60, 30))
        << "a completed movement ends on its last frame";
    armature->getAnimation()->play("settle");
    // At the moment of play the blend has weight zero, so the glow stays where "idle" left it.
    EXPECT_EQ(glow->getPosition(), eng::Vec2(60, 30));
    stepFrames(5);
    // Five of ten blend frames are half the way: x = (60 + 100) / 2 = 80 and y = (30 + 100) / 2 =
    // 65.
    EXPECT_TRUE(isNear(glow->getPosition(), {80, 65}));
    // The opacity goes from 255 to 100; halfway is 177.5, rounded to 178.
    EXPECT_EQ(glow->getOpacity(), 178);
    stepFrames(5);
    EXPECT_TRUE(isNear(glow->getPosition(), {100, 100}));

    // Brings the glow back to (60, 30), so that the jump in the next step is visible.
    armature->getAnimation()->play("idle");
    stepFrames(30);
    // The second argument is the blend length in frames; 0 overrides the ten given by the
    // movement.
    armature->getAnimation()->play("settle", 0);
    EXPECT_EQ(glow->getPosition(), eng::Vec2(100, 100)) << "no blend: its first frame at once";
}

TEST_F(ArmatureTest, PauseHoldsThePlayHeadAndStopEndsWithoutEvents) {
    Armature* armature = addArmature("flash");
    armature->getAnimation()->setFrameEventCallback(nullptr);
    armature->getAnimation()->play("idle");
    stepFrames(10);
    armature->getAnimation()->pause();
    const eng::Vec2 held = armature->getBone("glow")->getPosition();
    // Far more frames than the movement has left, so a play head that still moved would have
    // completed.
    stepFrames(100);
    EXPECT_EQ(armature->getBone("glow")->getPosition(), held);
    // A paused animation reports that it is not playing, although its movement is unfinished.
    EXPECT_FALSE(armature->getAnimation()->isPlaying());
    armature->getAnimation()->resume();
    // 10 frames before the pause and 19 after it make 29; the hundred in between don't count. The
    // next frame is the 30th and completes the movement.
    stepFrames(19);
    EXPECT_EQ(takeEvents(), Events{"START idle"});
    stepFrame();
    EXPECT_EQ(takeEvents(), Events{"COMPLETE idle"});

    armature->getAnimation()->play("spin");
    stepFrames(10);
    // Stopping sends no COMPLETE, so code that waits for that event won't hear of a stopped
    // movement.
    armature->getAnimation()->stop();
    stepFrames(60);
    EXPECT_EQ(takeEvents(), Events{"START spin"});
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "");
}

TEST_F(ArmatureTest, MovementsPlayByIndexInFileOrder) {
    Armature* armature = addArmature("stars");
    armature->getAnimation()->playWithIndex(1);
    // The movement at index 1 is also named "1", and the events carry that name.
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "1");
    stepFrames(20);
    EXPECT_EQ(takeEvents(), (Events{"START 1", "COMPLETE 1"}));
}

TEST_F(ArmatureTest, UnknownNamesAreLoggedAndChangeNothing) {
    EXPECT_EQ(Armature::create("dragon"), nullptr);
    EXPECT_TRUE(logged("armature \"dragon\" is in no registered armature file"));

    Armature* armature = addArmature("flash");
    armature->getAnimation()->play("idle");
    // A refused play must leave the running movement alone; "idle" goes on and completes below.
    armature->getAnimation()->play("dance");
    EXPECT_TRUE(logged("armature \"flash\" has no movement \"dance\""));
    // Indexes start at 0, so with three movements 2 is the last valid one and 3 is just past the
    // end.
    armature->getAnimation()->playWithIndex(3);
    EXPECT_TRUE(logged("armature \"flash\" has no movement 3 (it has 3)"));
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "idle");
    stepFrames(30);
    // Frame events are recorded too in this test, so just the last entry is compared.
    EXPECT_EQ(takeEvents().back(), "COMPLETE idle");
}

// As the game does: on COMPLETE the callback clears itself and plays the next
// movement, or removes the armature from the scene.
TEST_F(ArmatureTest, ACallbackMayReplaceItselfPlayOnOrRemoveTheArmature) {
    // The reference keeps the armature alive after the callback takes it out of the scene, so its
    // parent can still be read.
    const eng::RefPtr<Armature> armature = addArmature("flash");
    armature->getAnimation()->setMovementEventCallback(
        [this](Armature* sender, MovementEventType type, const std::string& movement) {
            events.push_back(movement);
            if (type != MovementEventType::COMPLETE)
                return;
            // Clearing the callback may destroy the lambda that is running, captures included.
            // What follows therefore uses the sender argument and nothing captured, and the event
            // is recorded earlier.
            sender->getAnimation()->setMovementEventCallback(nullptr);
            sender->getAnimation()->play("spin");
        });
    armature->getAnimation()->setFrameEventCallback(nullptr);
    armature->getAnimation()->play("idle");
    stepFrames(30);
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "spin");
    // Two laps of "spin" pass without a record, because the callback was cleared and play()
    // doesn't bring it back.
    stepFrames(60);
    EXPECT_EQ(takeEvents(), (Events{"idle", "idle"})) << "START and COMPLETE only";

    // Set exactly at a lap boundary, so the next event is the LOOP_COMPLETE 30 frames later. The
    // type is ignored: whichever event comes first removes the armature.
    armature->getAnimation()->setMovementEventCallback(
        [](Armature* sender, MovementEventType, const std::string&) {
            sender->removeFromParent();
        });
    stepFrames(29);
    EXPECT_NE(armature->getParent(), nullptr);
    stepFrame();
    EXPECT_EQ(armature->getParent(), nullptr) << "removed at the end of the lap";
    // A few more frames show that updates go on without trouble after a removal made during one.
    stepFrames(5);
}

TEST_F(ArmatureTest, RemovingAFileForgetsItsArmaturesButNotTheOnesMade) {
    Armature* armature = addArmature("flash");
    // Takes away the registration while an armature made from it is still in the scene.
    ArmatureDataManager::instance().removeArmatureFileInfo(kEffects);
    EXPECT_FALSE(ArmatureDataManager::instance().isFileRegistered(kEffects));
    EXPECT_EQ(Armature::create("flash"), nullptr);
    armature->getAnimation()->setFrameEventCallback(nullptr);
    // The existing armature still finds its movement, so it must not depend on the manager's entry
    // once created.
    armature->getAnimation()->play("idle");
    stepFrames(30);
    EXPECT_EQ(takeEvents(), (Events{"START idle", "COMPLETE idle"}));
}

TEST_F(ArmatureTest, BadFilesAreRefusedAndBadEntriesSkipped) {
    ArmatureDataManager& manager = ArmatureDataManager::instance();
    EXPECT_FALSE(manager.addArmatureFileInfo("armatures/none.ExportJson"));
    EXPECT_TRUE(logged("armature file \"armatures/none.ExportJson\" cannot be read"));
    EXPECT_FALSE(manager.addArmatureFileInfo("armatures/truncated.ExportJson"));
    EXPECT_TRUE(logged("armature file \"armatures/truncated.ExportJson\": not JSON"));
    EXPECT_FALSE(manager.isFileRegistered("armatures/truncated.ExportJson"));

    const std::string file = "armatures/broken_entries.ExportJson";
    // The file is valid JSON, so it is accepted as a whole; each bad entry inside is logged and
    // dealt with on its own.
    ASSERT_TRUE(manager.addArmatureFileInfo(file));
    const std::string where = "armature file \"" + file + "\": ";
    const std::string patchy = where + "armature \"patchy\": ";
    // Each line names the file, the armature and the entry at fault, which is enough to find the
    // place in the export.
    for (const std::string& line : {
             where + "armature 0: has no \"name\"; skipped",
             patchy + "bone \"arm\": \"zOrder\" should be a whole number",
             patchy + "bone \"arm\": \"opacity\" should be a whole number from 0 to 255",
             patchy + "bone \"arm\": a second bone with that \"name\"; skipped",
             patchy + "bone 2: is not an object; skipped",
             patchy + "movement \"wave\": \"duration\" 0 should be at least 1 frame",
             patchy + "movement \"wave\": track \"leg\": names no bone of the armature",
             patchy +
                 "movement \"wave\": track \"arm\": keyframe 1: frame 1 does not follow frame 1",
             patchy + "movement \"wave\": event \"late\": \"frame\" should be from 0 to 1",
         })
        EXPECT_TRUE(logged(line)) << line;

    Armature* armature = addArmature("patchy");
    ASSERT_NE(armature, nullptr);
    // The repeated "arm" and the entry that is no object are skipped, leaving one bone.
    ASSERT_EQ(armature->getBones().size(), 1u);
    // The unusable opacity in the file falls back to fully opaque.
    EXPECT_EQ(armature->getBone("arm")->getOpacity(), 255);
    EXPECT_EQ(armature->getBone("arm")->getDisplay()->getTexture(), nullptr);
    armature->getAnimation()->play("wave");
    // The duration of 0 is treated as one frame, so a single update both starts and completes the
    // movement.
    stepFrame();
    EXPECT_EQ(takeEvents(), (Events{"START wave", "COMPLETE wave"}));
    EXPECT_FLOAT_EQ(armature->getBone("arm")->getRotation(), 10);
    // TearDown removes the effects file alone, so this one has to be taken out of the shared
    // manager here.
    manager.removeArmatureFileInfo(file);
}

}  // namespace
