// The shipped note sets and effects as the build made them, decoded by the desktop's decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/file_utils.h"
#include "engine/platform/test_support.h"
#include "tools/decoded_sound.h"
#include "tools/fundamental.h"
#include "tools/sound_synth/levels.h"
#include "tools/sound_synth/note_names.h"

namespace {

using testing_support::peakOf;

// The trailing slash matters: the tests append the note's file stem directly to the folder.
constexpr const char* kNoteSets[] = {"Instrment_Piano/", "Instrment_FC/", "Instrment_Ocarina/"};
// These are only held to an upper peak limit, because one of them is a silent file; an empty
// decode still fails in decoded().
constexpr const char* kEffects[] = {
    "music/game_start.mp3", "music/Star.mp3",       "music/countdown.mp3", "music/LingJiang.mp3",
    "music/levelup.mp3",    "music/CanonPiano.mp3", "music/Shengli.mp3",   "music/fail.mp3",
    "music/miss.mp3",       "music/Error.mp3",      "music/newBest.wav",   "silence.mp3",
};

double decibels(float level) {
    // Full scale is 0 dB and 0.5 is about -6 dB. The floor keeps log10 away from zero, so silence
    // reads as -180 dB instead of minus infinity.
    return 20.0 * std::log10(std::max(level, 1e-9f));
}

class NoteSetsTest : public ::testing::Test {
  protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test decodes with a
    // mixer that did not open.
    void SetUp() override { ASSERT_TRUE(decoder_.ok()) << decoder_.error(); }

    // The decoded file from the generated assets; empty (and a failure) when it is missing
    // or does not decode.
    std::vector<float> decoded(const std::string& path) {
        const std::string fullPath = files_.getGeneratedRoot() + path;
        if (!eng::FileUtils::instance().isFileExist(fullPath)) {
            ADD_FAILURE() << "missing " << fullPath;
            return {};
        }
        auto samples = decoder_.decode(fullPath);
        if (!samples || samples->empty()) {
            ADD_FAILURE() << "does not decode: " << decoder_.error();
            return {};
        }
        return *samples;
    }

    // Must stay declared before decoder_: members are constructed in this order, and the decoder
    // opens the audio device in its constructor, when the driver variable has to be set already.
    ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
    eng::FileUtils files_;
    testing_support::SoundDecoder decoder_;
};

TEST_F(NoteSetsTest, EveryNoteAndEffectDecodesAndPeaksAtMostSixDecibelsBelowFullScale) {
    for (const char* folder : kNoteSets) {
        float loudest = 0.0f;
        // The 88 piano keys as MIDI numbers; key 60, for example, is read from C4.mp3 in the set's
        // folder.
        for (int key = 21; key <= 108; ++key) {
            const std::string path = folder + synth::noteFileStem(key) + ".mp3";
            SCOPED_TRACE(path);
            const std::vector<float> samples = decoded(path);
            // A missing file comes back empty with a peak of 0, so it fails here as well, and the
            // loop goes on to report the remaining notes.
            EXPECT_GT(peakOf(samples), 0.01f) << "silent";
            EXPECT_LE(peakOf(samples), synth::kMaxPeak);
            loudest = std::max(loudest, peakOf(samples));
        }
        std::printf("%-20s loudest note %.3f (%.1f dBFS)\n", folder, loudest, decibels(loudest));
    }
    float loudest = 0.0f;
    for (const char* path : kEffects) {
        SCOPED_TRACE(path);
        const std::vector<float> samples = decoded(path);
        EXPECT_LE(peakOf(samples), synth::kMaxPeak);
        loudest = std::max(loudest, peakOf(samples));
    }
    std::printf("%-20s loudest %.3f (%.1f dBFS)\n", "effects", loudest, decibels(loudest));
}

struct PitchCase {
    const char* folder;
    int key;
    double hertz;
};

// The frequencies follow equal temperament, 440 * 2^((key - 69) / 12): key 84 is 15 semitones
// above 69, which gives 1046.502 Hz.
constexpr PitchCase kPitchCases[] = {
    {"Instrment_Piano/", 69, 440.0},   {"Instrment_Piano/", 72, 523.251},
    {"Instrment_Piano/", 81, 880.0},   {"Instrment_Piano/", 84, 1046.502},
    {"Instrment_Ocarina/", 69, 440.0}, {"Instrment_Ocarina/", 72, 523.251},
    {"Instrment_Ocarina/", 81, 880.0}, {"Instrment_Ocarina/", 84, 1046.502},
    {"Instrment_FC/", 69, 440.0},      {"Instrment_FC/", 84, 1046.502},
};

TEST_F(NoteSetsTest, SampledNotesSoundTheirKeysWithinOnePercent) {
    for (const PitchCase& c : kPitchCases) {
        const std::string path = c.folder + synth::noteFileStem(c.key) + ".mp3";
        SCOPED_TRACE(path);
        const std::vector<float> samples = decoded(path);
        // Past the attack and the decoder's delay, while the note still sounds.
        const double measured = testing_support::spectralPeakNear(samples, 44100 / 10, c.hertz);
        // A semitone is about 6 %, so 1 % cannot confuse two keys. The search spans only 5 %
        // either way, and a note far off its key yields a wrong peak or a range edge, not its true
        // pitch.
        EXPECT_NEAR(measured / c.hertz, 1.0, 0.01) << measured << " Hz";
        std::printf("%-20s %-4s %8.2f Hz (key %.2f Hz)\n", c.folder,
                    synth::noteFileStem(c.key).c_str(), measured, c.hertz);
    }
}

// Root-mean-square level of the samples from `from` to `to` seconds.
double levelBetween(const std::vector<float>& samples, double from, double to) {
    double sum = 0.0;
    // Seconds become sample indices: 0.2 to 0.3 covers samples 8820 to 13229. The end is cut to
    // the file's length, and a range wholly past it gives 0.
    size_t begin = static_cast<size_t>(from * 44100);
    size_t end = std::min(samples.size(), static_cast<size_t>(to * 44100));
    for (size_t i = begin; i < end; ++i) {
        sum += samples[i] * samples[i];
    }
    return end > begin ? std::sqrt(sum / (end - begin)) : 0.0;
}

// A struck string dies away while the key is held; a blown ocarina holds its tone.
TEST_F(NoteSetsTest, PianoNotesDecayWhileOcarinaNotesHold) {
    for (int key : {60, 69, 76}) {
        SCOPED_TRACE(key);
        const std::vector<float> piano =
            decoded("Instrment_Piano/" + synth::noteFileStem(key) + ".mp3");
        const std::vector<float> ocarina =
            decoded("Instrment_Ocarina/" + synth::noteFileStem(key) + ".mp3");
        // Later level minus earlier level, so a note that fades gives a negative number.
        const double pianoDrop =
            decibels(levelBetween(piano, 0.7, 0.8)) - decibels(levelBetween(piano, 0.05, 0.15));
        // The first window starts later than the piano's, so the level before 0.2 s does not count
        // for the ocarina.
        const double ocarinaDrop =
            decibels(levelBetween(ocarina, 0.7, 0.8)) - decibels(levelBetween(ocarina, 0.2, 0.3));
        // The string must lose more than half its amplitude between the windows.
        EXPECT_LT(pianoDrop, -6.0);
        // The ocarina must keep at least about 70 % of its amplitude.
        EXPECT_GT(ocarinaDrop, -3.0);
        std::printf("key %d: piano %.1f dB, ocarina %.1f dB over the held note\n", key, pianoDrop,
                    ocarinaDrop);
    }
}

}  // namespace
