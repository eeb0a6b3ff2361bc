/*
 * Checks the audio engine interface by installing a recorder behind it and comparing the calls it
 * noted. Tests play through the static accessor, as game code would, then read the call list, the
 * active effects and the log from the recorder's side. Installation is global and takes a plain
 * pointer, so a recorder has to be uninstalled before it is destroyed. Effects are tracked by the
 * id a play returns, with 0 meaning that nothing plays.
 */
#include "engine/platform/audio_engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/backend/headless/recording_audio.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/test_support.h"

namespace {

using Kind = eng::RecordingAudio::Kind;
using ::testing::ElementsAre;

// The recorder installed as the engine, with two sound files in the search path.
class RecordingAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // With an empty path the files below would be written to the working directory, so a
        // failed temporary directory ends the test here.
        ASSERT_FALSE(sounds_.path().empty());
        for (const char* name : {"a.mp3", "b.mp3"}) {
            // The name is appended directly, so the path must end in a separator. The content is
            // not real audio; the tests only need the files to exist.
            std::ofstream(sounds_.path() + name) << "sound";
        }
        eng::FileUtils::instance().setSearchPaths({sounds_.path()});
        eng::AudioEngine::install(&recorder_);
    }
    void TearDown() override {
        // Runs before the fixture's members are destroyed, so the engine never points at a dead
        // recorder.
        eng::AudioEngine::install(nullptr);
        eng::FileUtils::instance().setSearchPaths({});
    }

    eng::AudioEngine& audio() { return eng::AudioEngine::instance(); }

    ScopedTempDir sounds_;
    eng::RecordingAudio recorder_;
    LogCapture log_;
};

TEST(AudioEngine, IsSilentUntilAnEngineIsInstalledAndAfterItIsRemoved) {
    EXPECT_EQ(eng::AudioEngine::instance().playEffect("a.mp3"), 0u);
    eng::RecordingAudio recorder;
    eng::AudioEngine::install(&recorder);
    eng::AudioEngine::instance().stopAllEffects();
    eng::AudioEngine::install(nullptr);
    eng::AudioEngine::instance().stopAllEffects();
    // Of the four calls made here, only the one between install and removal arrives.
    ASSERT_EQ(recorder.calls().size(), 1u);
    EXPECT_EQ(recorder.calls()[0].kind, Kind::StopAllEffects);
}

TEST_F(RecordingAudioTest, EveryPlayHandsOutAFreshIdAndRecordsItsArguments) {
    unsigned first = audio().playEffect("a.mp3");
    // The same file again, to show that ids belong to plays and not to files. Each optional
    // argument differs from its default, so a swapped or dropped one is noticed.
    unsigned second = audio().playEffect("a.mp3", true, 1.5f, -0.5f, 0.25f);
    unsigned third = audio().playEffect("b.mp3");

    EXPECT_NE(first, 0u);
    EXPECT_NE(second, first);
    EXPECT_NE(third, second);
    EXPECT_NE(third, first);
    auto plays = recorder_.callsOf(Kind::PlayEffect);
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].path, "a.mp3");
    EXPECT_FALSE(plays[0].loop);
    // The first play passed only a path, so these are the defaults: no loop, normal pitch,
    // centred, full gain.
    EXPECT_EQ(plays[0].pitch, 1.0f);
    EXPECT_EQ(plays[0].pan, 0.0f);
    EXPECT_EQ(plays[0].gain, 1.0f);
    EXPECT_EQ(plays[0].id, first);
    EXPECT_TRUE(plays[1].loop);
    EXPECT_EQ(plays[1].pitch, 1.5f);
    EXPECT_EQ(plays[1].pan, -0.5f);
    EXPECT_EQ(plays[1].gain, 0.25f);
    EXPECT_EQ(plays[1].id, second);
    EXPECT_EQ(plays[2].path, "b.mp3");
    EXPECT_EQ(plays[2].id, third);
}

TEST_F(RecordingAudioTest, StopByIdStopsThatEffectOnly) {
    unsigned first = audio().playEffect("a.mp3");
    unsigned second = audio().playEffect("a.mp3");

    audio().stopEffect(first);
    EXPECT_FALSE(recorder_.isEffectActive(first));
    EXPECT_TRUE(recorder_.isEffectActive(second));

    // A stale id, no id and an id never handed out reach nothing.
    audio().stopEffect(first);
    audio().stopEffect(0);
    audio().stopEffect(second + 100);
    EXPECT_TRUE(recorder_.isEffectActive(second));
    auto stops = recorder_.callsOf(Kind::StopEffect);
    // All four stops are recorded, including the three that had no effect. The record shows what
    // was asked for, and isEffectActive() shows what came of it.
    ASSERT_EQ(stops.size(), 4u);
    EXPECT_EQ(stops[0].id, first);
}

TEST_F(RecordingAudioTest, UnloadAndStopAllEndWhatTheyCover) {
    unsigned a = audio().playEffect("a.mp3", true);
    unsigned b = audio().playEffect("b.mp3", true);

    // Unloading works by path and ends the running effect that uses the file; the other file's
    // effect goes on.
    audio().unloadEffect("a.mp3");
    EXPECT_FALSE(recorder_.isEffectActive(a));
    EXPECT_TRUE(recorder_.isEffectActive(b));

    audio().stopAllEffects();
    EXPECT_FALSE(recorder_.isEffectActive(b));
}

TEST_F(RecordingAudioTest, MissingFileLogsAndHandsOutNoId) {
    audio().preloadEffect("gone.mp3");
    EXPECT_EQ(audio().playEffect("gone.mp3"), 0u);
    audio().playBackgroundMusic("gone.mp3", true);

    // Each of the three entry points names itself in its message, so the log tells which call
    // lacked the file.
    EXPECT_THAT(log_.lines(), ElementsAre("audio: preload: missing file gone.mp3",
                                          "audio: play: missing file gone.mp3",
                                          "audio: music: missing file gone.mp3"));
    // The failed play is still recorded, with the id 0 that the caller got.
    auto plays = recorder_.callsOf(Kind::PlayEffect);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].id, 0u);
}

TEST_F(RecordingAudioTest, RecordsEveryCallInOrder) {
    audio().preloadEffect("a.mp3");
    audio().pauseAllEffects();
    audio().resumeAllEffects();
    audio().playBackgroundMusic("b.mp3", false);
    audio().pauseBackgroundMusic();
    audio().resumeBackgroundMusic();
    audio().stopBackgroundMusic();

    std::vector<Kind> kinds;
    for (const auto& call : recorder_.calls()) {
        kinds.push_back(call.kind);
    }
    EXPECT_THAT(kinds,
                ElementsAre(Kind::PreloadEffect, Kind::PauseAllEffects, Kind::ResumeAllEffects,
                            Kind::PlayBackgroundMusic, Kind::PauseBackgroundMusic,
                            Kind::ResumeBackgroundMusic, Kind::StopBackgroundMusic));
    // Index 3 is the music call, after one preload, one pause and one resume.
    EXPECT_EQ(recorder_.calls()[3].path, "b.mp3");
    EXPECT_FALSE(recorder_.calls()[3].loop);
    // Both files exist in the search path, so none of these calls has anything to report.
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(RecordingAudioTest, VolumesAreClampedAndRecordedAsPassed) {
    struct Case {
        float set;
        // What the getters return after the set: -1 reads back as 0 and 2 as 1, while values from
        // 0 to 1 come back unchanged.
        float read;
    };
    for (Case c : {Case{0.5f, 0.5f}, Case{-1.0f, 0.0f}, Case{2.0f, 1.0f}, Case{0.0f, 0.0f}}) {
        SCOPED_TRACE(c.set);
        // Leaves exactly this case's two calls, so indexes 0 and 1 below are the effects and music
        // volumes.
        recorder_.clearCalls();
        audio().setEffectsVolume(c.set);
        audio().setBackgroundMusicVolume(c.set);
        EXPECT_EQ(audio().getEffectsVolume(), c.read);
        EXPECT_EQ(audio().getBackgroundMusicVolume(), c.read);
        ASSERT_EQ(recorder_.calls().size(), 2u);
        EXPECT_EQ(recorder_.calls()[0].kind, Kind::SetEffectsVolume);
        // The record keeps the argument before clamping, so for the case of 2 it holds 2 although
        // the getter says 1.
        EXPECT_EQ(recorder_.calls()[0].volume, c.set);
        EXPECT_EQ(recorder_.calls()[1].kind, Kind::SetBackgroundMusicVolume);
        EXPECT_EQ(recorder_.calls()[1].volume, c.set);
    }
}

}  // namespace
