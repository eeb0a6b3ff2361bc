#include "engine/backend/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/file_utils.h"
#include "engine/platform/test_support.h"

namespace {

// A 0.1 s mono 16-bit tone in a minimal RIFF/WAVE file.
void writeToneWav(const std::string& path) {
    const uint32_t rate = 22050;
    const double twoPi = 6.283185307179586;
    std::vector<int16_t> samples(rate / 10);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(8000 * std::sin(twoPi * 440 * i / rate));
    }
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

// The mixer on SDL's dummy driver, which needs no sound card, with a tone and
// a file that is not a sound in the search path. Effects loop so that they
// are still sounding when checked.
class SdlAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(files_.path().empty());
        writeToneWav(files_.path() + "tone.wav");
        std::ofstream(files_.path() + "text.wav") << "not a sound";
        eng::FileUtils::instance().setSearchPaths({files_.path()});
        audio_ = eng::SdlAudio::open();
        ASSERT_NE(audio_, nullptr);
    }
    void TearDown() override {
        audio_.reset();
        eng::FileUtils::instance().setSearchPaths({});
    }

    ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
    ScopedTempDir files_;
    LogCapture log_;
    std::unique_ptr<eng::SdlAudio> audio_;
};

TEST_F(SdlAudioTest, PlaysAPreloadedEffectAndStopsItById) {
    audio_->preloadEffect("tone.wav");
    unsigned id = audio_->playEffect("tone.wav", true, 1.0f, 0.0f, 1.0f);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(audio_->isEffectPlaying(id));

    audio_->stopEffect(id);
    EXPECT_FALSE(audio_->isEffectPlaying(id));
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(SdlAudioTest, StaleIdNeverStopsTheSoundThatReusedItsChannel) {
    unsigned first = audio_->playEffect("tone.wav", true, 1.0f, 0.0f, 1.0f);
    audio_->stopEffect(first);
    // The freed channel is the first idle one, so the next play takes it.
    unsigned second = audio_->playEffect("tone.wav", true, 1.0f, -1.0f, 0.5f);
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, first);

    audio_->stopEffect(first);
    EXPECT_TRUE(audio_->isEffectPlaying(second));
}

TEST_F(SdlAudioTest, SixteenNotesSoundAtOnce) {
    std::vector<unsigned> ids;
    for (int note = 0; note < 16; ++note) {
        ids.push_back(audio_->playEffect("tone.wav", true, 1.0f, 0.0f, 1.0f));
    }
    for (unsigned id : ids) {
        EXPECT_TRUE(audio_->isEffectPlaying(id)) << id;
    }
    audio_->stopAllEffects();
    for (unsigned id : ids) {
        EXPECT_FALSE(audio_->isEffectPlaying(id)) << id;
    }
}

TEST_F(SdlAudioTest, UnloadStopsTheEffectsOfThatFile) {
    unsigned id = audio_->playEffect("tone.wav", true, 1.0f, 0.0f, 1.0f);
    audio_->unloadEffect("tone.wav");
    EXPECT_FALSE(audio_->isEffectPlaying(id));
    // Playing it again loads it again.
    EXPECT_TRUE(audio_->isEffectPlaying(audio_->playEffect("tone.wav", true, 1.0f, 0.0f, 1.0f)));
}

TEST_F(SdlAudioTest, MissingOrUndecodableFileLogsAndHandsOutNoId) {
    EXPECT_EQ(audio_->playEffect("gone.wav", false, 1.0f, 0.0f, 1.0f), 0u);
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_EQ(log_.lines()[0], "audio: play: missing file gone.wav");

    audio_->preloadEffect("text.wav");
    ASSERT_EQ(log_.lines().size(), 2u);
    EXPECT_EQ(
        log_.lines()[1].rfind("audio: preload: cannot decode " + files_.path() + "text.wav", 0), 0u)
        << log_.lines()[1];
    EXPECT_EQ(audio_->playEffect("text.wav", false, 1.0f, 0.0f, 1.0f), 0u);
}

// The room for the mix is the backend's: the game's gains and volumes reach the
// channels and the music whole, the mix gain comes on top of them.
TEST_F(SdlAudioTest, MixRunsAtTheMixGainOverTheGameVolumes) {
    const int mixGain = static_cast<int>(eng::SdlAudio::kMixGain * MIX_MAX_VOLUME);
    EXPECT_EQ(Mix_MasterVolume(-1), mixGain);
    ASSERT_NE(audio_->playEffect("tone.wav", true, 1.0f, 0.0f, 1.0f), 0u);
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME);  // the first idle channel took it
    audio_->setBackgroundMusicVolume(1.0f);
    EXPECT_EQ(Mix_VolumeMusic(-1), mixGain);
    EXPECT_EQ(audio_->getEffectsVolume(), 1.0f);
    EXPECT_EQ(audio_->getBackgroundMusicVolume(), 1.0f);
}

TEST_F(SdlAudioTest, CountsTheBuffersItMixesAtTheBufferSizeAsked) {
    audio_.reset();
    for (int frames : {256, 512}) {
        audio_ = eng::SdlAudio::open(frames);
        ASSERT_NE(audio_, nullptr) << frames;
        EXPECT_EQ(audio_->bufferFrames(), frames);
        // The dummy driver mixes a buffer every few milliseconds; the wait
        // only bounds a stalled machine.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (audio_->buffersMixed() < 3 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_GE(audio_->buffersMixed(), 3u) << frames;
        EXPECT_LE(audio_->underruns(), audio_->buffersMixed()) << frames;
        audio_.reset();
    }
    audio_ = eng::SdlAudio::open();
    ASSERT_NE(audio_, nullptr);
}

TEST_F(SdlAudioTest, VolumesAreClamped) {
    audio_->setEffectsVolume(2.0f);
    audio_->setBackgroundMusicVolume(-1.0f);
    EXPECT_EQ(audio_->getEffectsVolume(), 1.0f);
    EXPECT_EQ(audio_->getBackgroundMusicVolume(), 0.0f);
}

}  // namespace
