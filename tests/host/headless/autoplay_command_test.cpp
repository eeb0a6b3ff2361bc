// Runs the built headless host's `autoplay` command: one game by a perfect player.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "support/headless_host_fixture.h"
#include "support/host_runner.h"

namespace {

// Checks the JSON that one automatic game prints, and the exact refusals for bad command lines.
// Tests of finished games go through autoplay(), which starts the host, expects exit code 0 and
// hands back the parsed output; the refusal test calls runHeadlessHost itself, since it needs
// stderr and other exit codes. Scores and stars are checked as exact values, while the sound list
// serves as the record of how a game went and ended.
class AutoplayCommandTest : public testing_support::HeadlessHostFixture {
  protected:
    // Uses EXPECT checks because gtest's ASSERT macros return without a value and so don't compile
    // in a function that returns a document. After unreadable output the caller gets a document
    // that is not an object, which is why tests reading several members assert IsObject() first:
    // rapidjson's operator[] by name requires an object.
    static rapidjson::Document autoplay(std::vector<std::string> arguments) {
        // The command has to be the first word, ahead of the caller's options; the vector is taken
        // by value, so the caller's list stays as it was.
        arguments.insert(arguments.begin(), "autoplay");
        const testing_support::HostRun run = testing_support::runHeadlessHost(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        rapidjson::Document document;
        document.Parse(run.out.c_str());
        EXPECT_FALSE(document.HasParseError()) << run.out;
        EXPECT_TRUE(document.IsObject()) << run.out;
        return document;
    }
};

// Four runs, two languages by two styles, must all give the same score and stars. Each also
// expects newRecord, so no run may see the record of the one before it.
TEST_F(AutoplayCommandTest, PerfectClassicGameInBothLanguagesAndStyles) {
    for (const char* lang : {"en", "zh"}) {
        for (const char* style : {"1001", "1002"}) {
            const rapidjson::Document result =
                autoplay({"--song", "101", "--lang", lang, "--style", style});
            ASSERT_TRUE(result.IsObject()) << lang << " " << style;
            EXPECT_EQ(result["type"].GetInt(), 100);
            EXPECT_TRUE(result["resultShown"].GetBool());
            EXPECT_EQ(result["score"].GetInt(), 189) << "the song's MaxPoint";
            EXPECT_EQ(result["stars"].GetInt(), 5);
            EXPECT_TRUE(result["newRecord"].GetBool());
            EXPECT_GT(result["gold"].GetInt(), 0);
            EXPECT_GT(result["experience"].GetInt(), 0);
            const auto& sounds = result["sounds"];
            // A perfect player makes no mistake, so one miss or error sound anywhere in the list
            // fails the game, even if the score is right.
            for (const auto& sound : sounds.GetArray()) {
                EXPECT_STRNE(sound.GetString(), "music/miss.mp3");
                EXPECT_STRNE(sound.GetString(), "music/Error.mp3");
            }
            // The victory sound ends the game; the result screen's first star may follow.
            rapidjson::SizeType end = sounds.Size();
            // Steps back over trailing star sounds: with Shengli then Star at the end of a list of
            // 50, end goes from 50 to 49 and sounds[48] is the victory. The end > 0 test comes
            // first because end is unsigned and end - 1 would wrap at zero. The std::string makes
            // == compare text instead of pointers.
            while (end > 0 && std::string(sounds[end - 1].GetString()) == "music/Star.mp3")
                --end;
            // Stops here if the list was empty or held star sounds alone, as the next line reads
            // sounds[end - 1].
            ASSERT_GT(end, 0u);
            EXPECT_STREQ(sounds[end - 1].GetString(), "music/Shengli.mp3");
        }
    }
}

TEST_F(AutoplayCommandTest, StarChallengeHandsOverItsRecord) {
    const rapidjson::Document result = autoplay({"--type", "103", "--song", "3001"});
    ASSERT_TRUE(result.IsObject());
    EXPECT_EQ(result["type"].GetInt(), 103);
    EXPECT_EQ(result["result"]["competitiveId"].GetInt(), 3001);
    EXPECT_EQ(result["result"]["score"].GetInt(), 189);
    EXPECT_EQ(result["result"]["stars"].GetInt(), 5);
    EXPECT_EQ(result["result"]["totalStars"].GetInt(), 5);
}

TEST_F(AutoplayCommandTest, APlayerWhoStopsTouchingEndsAHandSpeedGame) {
    const rapidjson::Document result =
        autoplay({"--type", "101", "--song", "1101", "--miss-at", "600"});
    ASSERT_TRUE(result.IsObject());
    EXPECT_TRUE(result["resultShown"].GetBool());
    EXPECT_GT(result["frames"].GetInt(), 600);
    // Together with the line above this allows 601 to 899 frames: the game must outlast the last
    // touch, but by fewer than 300 frames.
    EXPECT_LT(result["frames"].GetInt(), 600 + 5 * 60) << "the next row falls within seconds";
    EXPECT_GT(result["result"]["speed"].GetDouble(), 0);
    const auto& sounds = result["sounds"];
    // Fatal, unlike the count below, because Size() - 2 is unsigned and would wrap on a shorter
    // list.
    ASSERT_GE(sounds.Size(), 2u);
    EXPECT_GT(sounds.Size(), 20u) << "the notes of the rows played until frame 600";
    EXPECT_STREQ(sounds[sounds.Size() - 2].GetString(), "music/Error.mp3");
    EXPECT_STREQ(sounds[sounds.Size() - 1].GetString(), "music/fail.mp3");
}

TEST_F(AutoplayCommandTest, AReturningPlayerIsPaidTheTablesExperience) {
    // Song 101 pays 40 experience for a perfect game, 160 to a newcomer; a
    // first five stars adds its ExtraExp of 50 to either.
    EXPECT_EQ(autoplay({"--song", "101"})["experience"].GetInt(), 160 + 50);
    // The totals are 210 for the newcomer and 90 here. The first-five-stars bonus is in both, so
    // this run must not know of the five stars just won above.
    EXPECT_EQ(autoplay({"--song", "101", "--returning"})["experience"].GetInt(), 40 + 50);
}

// Exit code 2 stands for a command line that cannot be taken, 1 for a well-formed one that names a
// song its game type does not have. --taps belongs to replay and --miss-at to autoplay, and each
// command refuses the other's option.
TEST_F(AutoplayCommandTest, RefusesBadArgumentsAndSongs) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {{"autoplay"}, 2, "autoplay: --song is required\n"},
        {{"autoplay", "--song", "101", "--type", "104"},
         2,
         "autoplay: bad value for --type: \"104\"\n"},
        {{"autoplay", "--song", "101", "--taps", "x"},
         2,
         "autoplay: unexpected argument: --taps\n"},
        {{"autoplay", "--song"}, 2, "autoplay: --song needs a value\n"},
        {{"autoplay", "--song", "101", "--miss-at", "-1"},
         2,
         "autoplay: bad value for --miss-at: \"-1\"\n"},
        {{"autoplay", "--song", "101", "--returning", "yes"},
         2,
         "autoplay: unexpected argument: yes\n"},
        {{"replay", "--song", "101", "--taps", "x", "--miss-at", "60"},
         2,
         "replay: unexpected argument: --miss-at\n"},
        {{"autoplay", "--song", "1101"},
         1,
         "autoplay: no classic song with Music id 1101 (\"./play --headless songs\" lists every "
         "game)\n"},
        {{"autoplay", "--type", "101", "--song", "2001"},
         1,
         "autoplay: no HandSpeed song with CompetitiveMode id 2001 (\"./play --headless songs\" "
         "lists every game)\n"},
    };
    for (const Case& c : cases) {
        const testing_support::HostRun run = testing_support::runHeadlessHost(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.message;
        // Compares the first line with its newline. Without a newline find gives npos, npos + 1
        // wraps to 0, and the empty text matches none of the messages.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.message);
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
