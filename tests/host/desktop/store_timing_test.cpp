// The simulated store of a headless run answers after a fixed number of game
// frames, so a scripted purchase lands on the same frame every run, and a run
// whose frames end while an answer is due goes on until it is delivered.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "host/desktop/java/java_part.h"
#include "support/desktop_runner.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ProgramRun;
using testing_support::runCommand;

// The desktop host whose scene buys on every touch (tests/programs/store_log.cpp).
std::string storeLogProgram() {
    return testing_support::testProgram("store_log");
}

// The lines of `output` that start with one of the program's words.
std::string storeLines(const std::string& output) {
    std::string lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        for (const char* word : {"buy ", "bought ", "failed ", "video ", "watched "}) {
            if (line.rfind(word, 0) == 0)
                lines += line + "\n";
        }
    }
    return lines;
}

class StoreTiming : public ::testing::Test {
  protected:
    void SetUp() override {
        program_ = storeLogProgram();
        ASSERT_FALSE(program_.empty()) << "tests/store_log is not built";
        ASSERT_FALSE(dir_.path().empty());
        // A tap on frame 10: its touch ends, and the purchase starts, on frame 11.
        taps_ = dir_.path() + "buy.taps";
        std::ofstream(taps_, std::ios::binary) << "10 320 568\n";
    }

    ProgramRun run(const std::string& environment, int frames) {
        return runCommand("env " + environment + " '" + program_ + "' --headless --data '" +
                          dir_.path() + "data' --taps '" + taps_ + "' --frames " +
                          std::to_string(frames));
    }
    void tapAt(const std::string& line) { std::ofstream(taps_, std::ios::binary) << line; }

    std::string program_;
    std::string taps_;
    testing_support::TempDir dir_;
};

const int kAnswerFrame = 11 + host::kStoreAnswerFrames;

TEST_F(StoreTiming, EachAnswerLandsAFixedNumberOfFramesAfterThePurchaseEveryRun) {
    struct Case {
        const char* store;
        std::string answer;
    };
    const Case cases[] = {
        {"", "bought " + std::to_string(kAnswerFrame) + " test.gem.pack\n"},
        {"owned", "bought " + std::to_string(kAnswerFrame) + " test.gem.pack\n"},
        {"fail", "failed " + std::to_string(kAnswerFrame) + "\n"},
    };
    for (const Case& c : cases) {
        const ProgramRun result = run(std::string("TILES_STORE=") + c.store, 60);
        EXPECT_EQ(result.exitCode, 0) << c.store << ":\n" << result.output;
        EXPECT_EQ(storeLines(result.output), "buy 11\n" + c.answer) << c.store << ":\n"
                                                                    << result.output;
    }
}

TEST_F(StoreTiming, ARunEndingWithAnAnswerDueGoesOnUntilItIsDelivered) {
    const ProgramRun result = run("TILES_STORE=", 13);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(storeLines(result.output),
              "buy 11\nbought " + std::to_string(kAnswerFrame) + " test.gem.pack\n")
        << result.output;
}

// A rewarded video reports finished two seconds of game frames after it
// starts, and a run that ends before then goes on until it has.
TEST_F(StoreTiming, AVideoReportsFinishedAFixedNumberOfFramesAfterItStarts) {
    tapAt("10 320 800\n");
    for (int frames : {300, 13}) {
        const ProgramRun result = run("TILES_STORE=", frames);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(storeLines(result.output), "video 11\nwatched " + std::to_string(11 + 120) + "\n")
            << frames << " frames:\n"
            << result.output;
    }
}

}  // namespace
