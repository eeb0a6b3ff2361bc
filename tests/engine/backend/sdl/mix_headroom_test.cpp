// The loudest moments the shipped game makes, mixed offline from the generated sound files
// at the times the game plays them: every shipped song as a perfect player plays it, with each
// instrument, and the title screen's demo songs, each with a miss on top where it is loudest.
// The desktop backend's mix gain must keep all of them below full scale, where SDL_mixer
// would clip the sum.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/MusicManager.h"
#include "data/MusicOpern.h"
#include "data/PlayerTypes.h"
#include "engine/backend/headless/recording_audio.h"
#include "engine/backend/sdl/sdl_audio.h"
#include "engine/core/director.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/test_support.h"
#include "engine/scene/scene.h"
#include "host/play_driver/game_catalogue.h"
#include "host/play_driver/game_run.h"
#include "host/play_driver/play_environment.h"
#include "host/play_driver/player.h"
#include "tools/decoded_sound.h"

namespace {

using Kind = eng::RecordingAudio::Kind;

constexpr int kRate = 44100;
constexpr double kFrameSeconds = 1.0 / 60;
// An endless HandSpeed game played perfectly is cut here: by then it plays at its fastest.
constexpr int kMaxFrames = 3 * 60 * 60;
constexpr const char* kMiss = "music/miss.mp3";

// One sound as the game played it: from `start` to `stop` seconds (stopped, or to its end).
struct Sounding {
    double start = 0.0;
    double stop = std::numeric_limits<double>::infinity();
    std::string path;
    float gain = 1.0f;
};

// The effects played in `calls`, the i-th call made during frame `frameOfCall[i]`, with the
// stops of StopEffect and StopAllEffects applied.
std::vector<Sounding> soundings(const std::vector<eng::RecordingAudio::Call>& calls,
                                const std::vector<int>& frameOfCall) {
    std::vector<Sounding> sounds;
    std::map<unsigned, size_t> active;  // id to index in sounds
    for (size_t i = 0; i < calls.size(); ++i) {
        const double at = frameOfCall[i] * kFrameSeconds;
        const auto& call = calls[i];
        if (call.kind == Kind::PlayEffect && call.id != 0) {
            active[call.id] = sounds.size();
            sounds.push_back({at, std::numeric_limits<double>::infinity(), call.path, call.gain});
        } else if (call.kind == Kind::StopEffect && active.count(call.id)) {
            sounds[active[call.id]].stop = at;
            active.erase(call.id);
        } else if (call.kind == Kind::StopAllEffects) {
            for (const auto& [id, index] : active) {
                sounds[index].stop = at;
            }
            active.clear();
        }
    }
    return sounds;
}

// A perfect player that notes the frame of every audio call.
class StampingPlayer : public play_driver::Player {
  public:
    explicit StampingPlayer(const eng::RecordingAudio& audio) : audio_(audio) {}

    void beforeFrame(int frame, const MainGame* game, eng::HeadlessInput& input) override {
        stampUpTo(frame_);
        frame_ = frame;
        player_.beforeFrame(frame, game, input);
    }
    // Frames of the calls so far; the ones since the last frame's start count in it.
    const std::vector<int>& frames() {
        stampUpTo(frame_);
        return frames_;
    }

  private:
    void stampUpTo(int frame) { frames_.resize(audio_.calls().size(), frame); }

    const eng::RecordingAudio& audio_;
    play_driver::AutoPlayer player_;
    std::vector<int> frames_;
    int frame_ = 0;
};

// The sounds with the note files of the instrument in `folder` in place of the loaded one's.
std::vector<Sounding> onInstrument(std::vector<Sounding> sounds, const std::string& folder) {
    for (Sounding& sound : sounds) {
        for (const char* from : {"Instrment_Piano/", "Instrment_FC/", "Instrment_Ocarina/"}) {
            if (sound.path.rfind(from, 0) == 0) {
                sound.path = folder + sound.path.substr(std::string(from).size());
            }
        }
    }
    return sounds;
}

class MixHeadroomTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(decoder_.ok()) << decoder_.error(); }

    const std::vector<float>& decoded(const std::string& path) {
        auto cached = cache_.find(path);
        if (cached != cache_.end()) {
            return cached->second;
        }
        const std::string fullPath = eng::FileUtils::instance().fullPathForFilename(path);
        auto samples = fullPath.empty() ? std::nullopt : decoder_.decode(fullPath);
        EXPECT_TRUE(samples.has_value()) << path << ": " << decoder_.error();
        return cache_[path] = samples.value_or(std::vector<float>{});
    }

    // The peak of the sounds mixed at gain 1 (SDL_mixer's sum before its gains), with a miss
    // whose loudest sample lands on the mix's loudest one.
    float peakWithMissOnTop(const std::vector<Sounding>& sounds) {
        double end = 0.0;
        for (const Sounding& sound : sounds) {
            end = std::max(end, sound.start + decoded(sound.path).size() / double(kRate));
        }
        std::vector<float> mix(static_cast<size_t>(end * kRate) + 1, 0.0f);
        for (const Sounding& sound : sounds) {
            const std::vector<float>& samples = decoded(sound.path);
            const size_t start = static_cast<size_t>(sound.start * kRate);
            const size_t stop = std::min(
                mix.size(), static_cast<size_t>(std::min(sound.stop * kRate, end * kRate)));
            const size_t count = std::min(samples.size(), stop > start ? stop - start : 0);
            float* out = mix.data() + start;
            for (size_t i = 0; i < count; ++i) {
                out[i] += sound.gain * samples[i];
            }
        }
        const std::vector<float>& miss = decoded(kMiss);
        const auto loudestIn = [](const std::vector<float>& samples) {
            return std::max_element(samples.begin(), samples.end(),
                                    [](float a, float b) { return std::fabs(a) < std::fabs(b); }) -
                   samples.begin();
        };
        const long mixPeakAt = loudestIn(mix);
        const long missStart = std::max(0L, mixPeakAt - long(loudestIn(miss)));
        mix.resize(std::max(mix.size(), missStart + miss.size()), 0.0f);
        for (size_t i = 0; i < miss.size(); ++i) {
            mix[missStart + i] += miss[i];
        }
        return testing_support::peakOf(mix);
    }

    // Checks and prints one scene of the game on each instrument; returns its loudest peak.
    float checkOnEveryInstrument(const std::string& what, const std::vector<Sounding>& sounds) {
        float loudest = 0.0f;
        std::printf("%-28s", what.c_str());
        for (const char* folder : {"Instrment_Piano/", "Instrment_FC/", "Instrment_Ocarina/"}) {
            const float peak = peakWithMissOnTop(onInstrument(sounds, folder));
            EXPECT_LE(peak * eng::SdlAudio::kMixGain, 1.0f) << what << " on " << folder;
            std::printf("  %5.2f", peak);
            loudest = std::max(loudest, peak);
        }
        std::printf("\n");
        return loudest;
    }

    ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
    LogCapture gameLog_;  // the games' own lines would bury the figures
    testing_support::SoundDecoder decoder_;
    std::map<std::string, std::vector<float>> cache_;
};

TEST_F(MixHeadroomTest, ShippedSongsDemoSongsAndAMissStayBelowFullScaleAfterTheMixGain) {
    std::printf("mix peak at gain 1 (full scale 1.00)  piano   chip ocarina\n");
    float loudest = 0.0f;
    std::vector<play_driver::GameListing> games;
    {
        play_driver::PlayEnvironment environment({});
        games = play_driver::listGames();
    }
    // Each song once, in the first game that plays it: the challenges replay catalogue songs
    // at about their pace, only HandSpeed has songs of its own.
    std::set<std::string> songsPlayed;
    for (const play_driver::GameListing& game : games) {
        if (songsPlayed.count(game.name)) {
            continue;
        }
        play_driver::PlayEnvironment environment({});
        StampingPlayer player(environment.audio());
        play_driver::GameChoice choice;
        choice.type = game.type;
        choice.songId = game.songId;
        choice.returning = true;
        play_driver::HandOver handOver;
        std::string error;
        ASSERT_TRUE(play_driver::playGame(choice, player, environment.clock(), environment.audio(),
                                          kMaxFrames, &handOver, &error))
            << error;
        songsPlayed.insert(game.name);
        const std::string name =
            std::string(play_driver::gameTypeName(game.type)) + " " + std::to_string(game.songId);
        loudest = std::max(
            loudest,
            checkOnEveryInstrument(name, soundings(environment.audio().calls(), player.frames())));
    }
    EXPECT_EQ(songsPlayed.size(), 16u) << "the catalogue's 13 songs and HandSpeed's 3";

    {
        play_driver::PlayEnvironment environment({});
        eng::Director& director = *eng::Director::getInstance();
        eng::Scene* scene = eng::Scene::create();
        eng::Layer* layer = eng::Layer::create();
        scene->addChild(layer);
        director.replaceScene(scene);
        director.mainLoop();
        MusicOpern::GetInstance()->loadingInstrumentWithID(INSTRUMENT_PIANO);
        environment.audio().clearCalls();
        MusicManager& music = *MusicManager::getInstance();
        music.updateCoverMusicData();
        const DataCoverMusic* first = music.getCurCoverData();
        ASSERT_NE(first, nullptr);
        music.setMusicId(layer, [] {});
        // Every demo song once, up to the start of the first one again.
        std::vector<int> frames;
        int frame = 0;
        for (const DataCoverMusic* song = first; frame < kMaxFrames; ++frame) {
            environment.clock().advance(kFrameSeconds);
            director.mainLoop();
            frames.resize(environment.audio().calls().size(), frame);
            if (music.getCurCoverData() != song) {
                song = music.getCurCoverData();
                if (song == first) {
                    break;
                }
            }
        }
        EXPECT_LT(frame, kMaxFrames);
        loudest = std::max(loudest,
                           checkOnEveryInstrument("title demo songs",
                                                  soundings(environment.audio().calls(), frames)));
    }
    std::printf("loudest %.2f at gain 1; %.2f (%.1f dBFS) after the mix gain %.3f\n", loudest,
                loudest * eng::SdlAudio::kMixGain,
                20 * std::log10(loudest * eng::SdlAudio::kMixGain), eng::SdlAudio::kMixGain);
}

}  // namespace
