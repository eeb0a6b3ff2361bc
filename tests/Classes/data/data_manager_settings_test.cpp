/*
 * Checks the settings: the interface style that follows the device language, the heart constants,
 * the sound switch and the flags of a run. A restart over the same store separates what is stored
 * from what lives in memory only.
 */
#include "data_manager_fixture.h"
#include "engine/backend/headless/recording_audio.h"

namespace {

using Kind = eng::RecordingAudio::Kind;
using DataManagerSettingsTest = DataManagerFixture;

TEST_F(DataManagerSettingsTest, EnglishDeviceDefaultsToTheClassicStyle) {
    EXPECT_FALSE(dm().isChinese());
    EXPECT_EQ(dm().getStyle(), STYLE_CLASSIC);
    // The default is worked out on reading and not stored, so it keeps following the device
    // language until a style is chosen.
    EXPECT_FALSE(store().hasKey("interface_style"));
    dm().setStyle(STYLE_FINE);
    EXPECT_EQ(dm().getStyle(), STYLE_FINE);
}

TEST_F(DataManagerSettingsTest, ChineseDeviceDefaultsToTheFineStyle) {
    // The language is set before the restart, so that the new manager starts on a Chinese device.
    eng::Device::overrideLanguage(eng::Language::Chinese);
    EXPECT_TRUE(restart().isChinese());
    EXPECT_EQ(dm().getStyle(), STYLE_FINE);
}

TEST_F(DataManagerSettingsTest, HeartConstantsComeFromTheRules) {
    EXPECT_EQ(dm().getHpRestore(), 300);
    EXPECT_EQ(dm().getHpMax(), 5);
}

TEST_F(DataManagerSettingsTest, SoundSwitchIsStoredApartFromTheVolumes) {
    eng::RecordingAudio audio;
    eng::AudioEngine::install(&audio);

    EXPECT_TRUE(dm().getMusicSwitch());
    dm().setMusicSwitch(false);
    EXPECT_FALSE(dm().getMusicSwitch());
    // The switch only records a choice. It does not stop the music, and the calls compared below
    // show that it does not touch the volumes either.
    EXPECT_FALSE(dm().isStopMusic());

    dm().offMusic();
    EXPECT_TRUE(dm().isStopMusic());
    dm().onMusic();
    EXPECT_FALSE(dm().isStopMusic());
    std::vector<std::pair<Kind, float>> calls;
    for (const eng::RecordingAudio::Call& call : audio.calls()) {
        calls.emplace_back(call.kind, call.volume);
    }
    // Effects come before background music, first both at 0 for offMusic(), then both at 1 for
    // onMusic().
    const std::vector<std::pair<Kind, float>> expected{{Kind::SetEffectsVolume, 0.0f},
                                                       {Kind::SetBackgroundMusicVolume, 0.0f},
                                                       {Kind::SetEffectsVolume, 1.0f},
                                                       {Kind::SetBackgroundMusicVolume, 1.0f}};
    EXPECT_EQ(calls, expected);
    // The audio engine holds a pointer to the local recorder, so it has to be detached before the
    // recorder goes out of scope. The checks above do not end the test when they fail, so this
    // line is still reached.
    eng::AudioEngine::install(nullptr);
}

TEST_F(DataManagerSettingsTest, RunFlagsStartAsAFreshRunHasThem) {
    EXPECT_TRUE(dm().isFirstScrollCommonMusic());
    EXPECT_TRUE(dm().isFirstScrollRaremusic());
    EXPECT_TRUE(dm().isShowNewbieGuide());
    EXPECT_FALSE(dm().isAds());
    EXPECT_FALSE(dm().isPlayingVedio());
    EXPECT_FALSE(dm().isOverAni());
    EXPECT_EQ(dm().getCommonMusicOffset(), 0);
    EXPECT_FALSE(dm().isFinishNewbieGuide());
    EXPECT_FALSE(dm().isRemoveAds());
    EXPECT_EQ(dm().getIdentifyByDevice(), "");

    dm().setShowNewbieGuide(false);
    dm().setFinishNewbieGuide(true);
    EXPECT_TRUE(restart().isShowNewbieGuide());  // in memory only
    EXPECT_TRUE(dm().isFinishNewbieGuide());     // stored
}

}  // namespace
