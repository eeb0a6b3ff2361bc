// The desktop program's random source: a window's run is seeded from the
// clock (and says with what, so --seed repeats it); a headless run keeps the
// fixed seed. What is drawn is seen in the store: the ZeroError songs of the
// cycle, drawn when --song sets up a ZeroError game.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

#include "engine/platform/key_value_store.h"
#include "support/desktop_program_fixture.h"

namespace {

using testing_support::ProgramRun;
using testing_support::runCommand;

struct Launch {
    std::string output;
    std::string clockSeed;  // empty when the run logged none
    std::string drawnSongs;  // the cycle's three ZeroError songs, as stored
};

class RandomSeed : public testing_support::DesktopProgramFixture {
  protected:
    // One launch on a fresh data folder: in SDL's dummy window, or headless.
    Launch launch(bool window, const std::string& options = "") {
        const std::string data = dir_.path() + "data" + std::to_string(++launches_);
        const std::string environment =
            window ? "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " : "";
        const ProgramRun result = runCommand(
            environment + "'" + program_ + "' " + (window ? "" : "--headless ") +
            "--lang en --frames 40 --screenshot '" + data + "/shot.png' --data '" + data +
            "' --song 2001 --type 102 " + options);
        Launch run;
        run.output = result.output;
        EXPECT_EQ(result.exitCode, 0) << result.output;
        std::smatch seed;
        if (std::regex_search(result.output, seed,
                              std::regex("host: random seed ([0-9]+), from the clock")))
            run.clockSeed = seed[1];
        std::unique_ptr<eng::KeyValueStore> store =
            eng::KeyValueStore::openFileForReading(data + "/UserDefault.sqlite");
        EXPECT_NE(store, nullptr) << result.output;
        if (store) {
            for (const char* key : {"rand_zero_id_1", "rand_zero_id_2", "rand_zero_id_3"})
                run.drawnSongs += std::to_string(store->getIntegerForKey(key)) + " ";
        }
        return run;
    }

    int launches_ = 0;
};

TEST_F(RandomSeed, AWindowIsSeededFromTheClockAndTheSeedRepeatsItsDraws) {
    const Launch first = launch(true);
    const Launch second = launch(true);
    ASSERT_FALSE(first.clockSeed.empty()) << first.output;
    ASSERT_FALSE(second.clockSeed.empty()) << second.output;
    EXPECT_NE(first.clockSeed, second.clockSeed);
    EXPECT_EQ(first.drawnSongs.find(" 0 "), std::string::npos) << "three songs drawn";

    const Launch repeated = launch(true, "--seed " + first.clockSeed);
    EXPECT_EQ(repeated.clockSeed, "") << "a seed given is not taken from the clock";
    EXPECT_EQ(repeated.drawnSongs, first.drawnSongs);
}

TEST_F(RandomSeed, AHeadlessRunKeepsTheFixedSeed) {
    const Launch first = launch(false);
    const Launch second = launch(false);
    EXPECT_EQ(first.clockSeed, "") << first.output;
    EXPECT_EQ(first.drawnSongs, second.drawnSongs);
}

}  // namespace
