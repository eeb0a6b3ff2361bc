// Runs the built headless host's `replay` command: one game from a taps file.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/key_value_store.h"
#include "support/headless_host_fixture.h"
#include "support/host_runner.h"
#include "support/temp_dir.h"

namespace {

// Plays games from a taps file that touches the start tile and then nothing, so what follows shows
// how each game type treats missed rows. SetUp writes that file, replay() puts it in front of a
// test's own options, and json() and sounded() read the printed result. Tests that pass --data
// keep the store in a folder under dir_, where a second replay or the `state` command can pick it
// up. The store failure test builds its own command lines because it also covers autoplay and
// needs an unprivileged host.
class ReplayCommandTest : public testing_support::HeadlessHostFixture {
  protected:
    // The base class sets up first. A failed ASSERT here makes gtest skip the test body, so no
    // game runs without its taps file. The stream is a temporary, closed at the end of its
    // statement, so the file is complete before a host reads it.
    void SetUp() override {
        HeadlessHostFixture::SetUp();
        ASSERT_FALSE(dir_.path().empty());
        // Only the start tile is tapped; nothing else.
        std::ofstream(taps()) << "# the start tile\n0 80 426\n";
    }

    // The name is appended without a slash, so path() has to end in one for the file to land
    // inside the folder.
    std::string taps() const { return dir_.path() + "taps.txt"; }

    // Gives "replay --lang en --taps FILE" followed by the caller's options. The exit code is left
    // to the caller, since some tests expect a refusal.
    testing_support::HostRun replay(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"replay", "--lang", "en", "--taps", taps()});
        return testing_support::runHeadlessHost(arguments);
    }

    // Reports bad output with EXPECT, as a function returning a value cannot use ASSERT; it does
    // not look at the exit code, so callers check that first.
    static rapidjson::Document json(const testing_support::HostRun& run) {
        rapidjson::Document document;
        document.Parse(run.out.c_str());
        EXPECT_FALSE(document.HasParseError()) << run.out;
        EXPECT_TRUE(document.IsObject()) << run.out;
        return document;
    }

    // Counts exact matches of the whole sound path. It tells how often a sound played, not when.
    static long sounded(const rapidjson::Document& json, const std::string& sound) {
        const auto& sounds = json["sounds"].GetArray();
        return std::count_if(sounds.begin(), sounds.end(),
                             [&](const rapidjson::Value& s) { return sound == s.GetString(); });
    }

    testing_support::TempDir dir_;
};

TEST_F(ReplayCommandTest, AFewTapsThenNothingLoseAZeroErrorGame) {
    // The song must be one of the cycle's three; a refused one says so.
    testing_support::HostRun run;
    // Tries the candidates until one is accepted, and each refusal on the way must give the cycle
    // as its reason. If all six are refused, run holds the last refusal and the ASSERT after the
    // loop fails.
    for (const char* song : {"2001", "2002", "2101", "2102", "2201", "2202"}) {
        run = replay({"--type", "102", "--song", song, "--seed", "7"});
        if (run.exitCode == 0)
            break;
        EXPECT_NE(run.err.find("is not offered in this ZeroError cycle"), std::string::npos)
            << run.err;
    }
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const rapidjson::Document result = json(run);
    EXPECT_EQ(result["type"].GetInt(), 102);
    EXPECT_TRUE(result["resultShown"].GetBool());
    EXPECT_LT(result["frames"].GetInt(), 5 * 60);
    EXPECT_EQ(result["result"]["score"].GetInt(), 0);
    EXPECT_EQ(result["result"]["stars"].GetInt(), 0);
    // One error and one fail sound: the first missed row ends this game, whereas the classic game
    // below goes on through more than ten errors.
    EXPECT_EQ(sounded(result, "music/Error.mp3"), 1);
    EXPECT_EQ(sounded(result, "music/fail.mp3"), 1);
    EXPECT_FALSE(result.HasMember("stars")) << "no classic accounting in a challenge";
}

// Missed rows do not stop a classic game: it reaches the victory sound with no score and no stars.
TEST_F(ReplayCommandTest, ClassicGameRunsToItsEndAndKeepsTheStoreInTheDataFolder) {
    const std::string data = dir_.path() + "data";
    const testing_support::HostRun run =
        replay({"--song", "102", "--style", "1001", "--data", data});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const rapidjson::Document result = json(run);
    EXPECT_EQ(result["song"].GetInt(), 102);
    EXPECT_TRUE(result["resultShown"].GetBool());
    EXPECT_EQ(result["stars"].GetInt(), 0);
    EXPECT_EQ(result["score"].GetInt(), 0);
    EXPECT_GT(sounded(result, "music/Error.mp3"), 10) << "every row but the start tile fell";
    EXPECT_STREQ(result["sounds"][result["sounds"].Size() - 1].GetString(), "music/Shengli.mp3");
    EXPECT_TRUE(std::filesystem::is_regular_file(data + "/UserDefault.sqlite"));

    // The same game again, on the same store, plays the same.
    const testing_support::HostRun again =
        replay({"--song", "102", "--style", "1001", "--data", data});
    // Compares the whole output byte for byte. Neither run passes --seed, and the second starts
    // from the store the first one left, so neither may change the result.
    EXPECT_EQ(again.out, run.out);
}

// The results asked for could not be stored: the run fails with the reason.
TEST_F(ReplayCommandTest, AStoreThatCannotBeWrittenFailsTheRunWithTheReason) {
    namespace fs = std::filesystem;
    const std::string data = dir_.path() + "data";
    const std::string file = data + "/UserDefault.sqlite";
    // make puts the store into its broken state, and reason is the ending the error message must
    // then have.
    struct Case {
        std::vector<std::string> command;
        std::function<void()> make;
        const char* reason;
    };
    const auto readOnlyFile = [&] {
        fs::create_directory(data);
        // Writes a value first, so that a real store exists before its write permission is taken
        // away.
        eng::KeyValueStore::openFile(file)->setIntegerForKey("jewel_number", 5);
        fs::permissions(file,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    };
    const Case cases[] = {
        {{"replay", "--taps", taps()}, readOnlyFile, "the file is read-only"},
        {{"autoplay"}, readOnlyFile, "the file is read-only"},
        {{"replay", "--taps", taps()},
         [&] { fs::create_directories(file); },
         "unable to open database file"},
    };
    // The host runs without privileges here, so it needs access to the test's folder to reach the
    // store at all.
    fs::permissions(dir_.path(), fs::perms::all);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command[0] + ": " + c.reason);
        // Each case starts from nothing. The last one needs this most: it makes a folder at the
        // path of the store file, which cannot be created while a file from an earlier case is
        // there.
        fs::remove_all(data);
        c.make();
        // The data folder stays writable, so the failure can only come from the store file itself.
        fs::permissions(data, fs::perms::all);
        std::vector<std::string> arguments = c.command;
        arguments.insert(arguments.end(), {"--song", "102", "--data", data});
        // A privileged user such as root can write a read-only file whatever its permissions say,
        // so the ordinary run would not show the failure.
        const testing_support::HostRun run =
            testing_support::runHeadlessHostUnprivileged(arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err,
                  c.command[0] + ": cannot keep the results in " + file + ": " + c.reason + "\n");
    }
}

// Each case has its own data folder, so a heart spent in one cannot show up in the other. The
// store is read back through a separate `state` run, which proves the values were written to disk.
TEST_F(ReplayCommandTest, OnlyAReturningPlayersFirstTapChargesAHeart) {
    struct Case {
        const char* folder;
        std::vector<std::string> options;
        bool charged;
    };
    const Case cases[] = {
        {"newcomer", {}, false},
        {"returning", {"--returning"}, true},
    };
    for (const Case& c : cases) {
        const std::string data = dir_.path() + c.folder;
        std::vector<std::string> options = {"--song", "101", "--data", data};
        options.insert(options.end(), c.options.begin(), c.options.end());
        const testing_support::HostRun run = replay(options);
        ASSERT_EQ(run.exitCode, 0) << c.folder << ": " << run.err;

        const testing_support::HostRun state =
            testing_support::runHeadlessHost({"state", "--data", data});
        ASSERT_EQ(state.exitCode, 0) << c.folder << ": " << state.err;
        rapidjson::Document stored;
        stored.Parse(state.out.c_str());
        ASSERT_TRUE(stored.IsObject()) << state.out;
        // Hearts are stored once one is spent: ten, less the game's one.
        EXPECT_EQ(stored.HasMember("heart_number"), c.charged) << c.folder << ": " << state.out;
        if (c.charged) {
            EXPECT_EQ(stored["heart_number"].GetInt(), 9) << state.out;
        }
        // HasMember goes first because rapidjson's operator[] must not be asked for a missing
        // member. A missing key and a stored false both count as not finished.
        EXPECT_EQ(stored.HasMember("is_finish_newbie_guide") &&
                      stored["is_finish_newbie_guide"].GetBool(),
                  c.charged)
            << c.folder << ": " << state.out;
    }
}

// The taps file is valid, so the song alone is refused. Comparing all of stderr, not just its
// first line, is what proves there is one message.
TEST_F(ReplayCommandTest, RefusesAnUnknownSongWithOneMessage) {
    const testing_support::HostRun run = replay({"--song", "999"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "replay: no classic song with Music id 999 (\"./play --headless songs\" lists every "
              "game)\n");
    EXPECT_EQ(run.out, "");
}

}  // namespace
