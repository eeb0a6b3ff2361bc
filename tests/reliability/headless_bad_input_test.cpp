// Every command of the built headless host, handed a path that is missing, an
// empty file, a folder where a file belongs (or a file where a folder does),
// or garbage, ends with a non-zero exit, one message and no crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ResourceDecrypt.h"
#include "support/headless_host_fixture.h"
#include "support/host_runner.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Tests only read this folder; tablesWith changes a copy.
const fs::path kTables = fs::path(TILES_SOURCE_DIR) / "tests/fixtures/tables";
const fs::path kScore = fs::path(TILES_SOURCE_DIR) / "Resources/musicXML/ode_to_joy.xml";

// Bytes of no format, the same every run.
std::string garbage(size_t size) {
    // The standard fixes this generator's sequence for a given seed, so the bytes are also the
    // same on every platform. A shorter result is the beginning of a longer one.
    std::mt19937 bytes(7);
    std::string text(size, '\0');
    for (char& c : text) {
        // Keeps the low eight bits of each 32-bit number.
        c = static_cast<char>(bytes());
    }
    return text;
}

// Makes missing parent folders, so a test can name a file in a folder that does not exist yet. The
// temporary stream closes at the end of its statement, so the content is written out before the
// host is started.
void writeFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The tables fixture with one table replaced.
fs::path tablesWith(const fs::path& root, const std::string& table, const std::string& content) {
    // The copy overwrites nothing: it throws if a file is already there, so each call needs a root
    // of its own. All tables but the replaced one stay whole, which leaves that one as the reason
    // for a refusal.
    fs::copy(kTables, root, fs::copy_options::recursive);
    writeFile(root / "English_Json" / table, content);
    return root;
}

// The arguments must not be empty, as expectRefused takes the command name from the first.
struct BadInput {
    const char* what;
    std::vector<std::string> args;
};

class HeadlessBadInputTest : public testing_support::HeadlessHostFixture {
  protected:
    void SetUp() override {
        HeadlessHostFixture::SetUp();
        // With an empty path the names below would be relative to the working directory. A fatal
        // failure here also keeps the test body from running.
        ASSERT_FALSE(dir_.path().empty());
        writeFile(path("empty"), "");
        writeFile(path("garbage"), garbage(4096));
        fs::create_directories(path("folder"));
    }

    // Adds no separator, so it relies on the directory's path ending with one.
    std::string path(const std::string& name) const { return dir_.path() + name; }

    // Runs each case (the command name is the first argument); one failure per
    // case, saying everything that was wrong.
    void expectRefused(const std::vector<BadInput>& cases) {
        for (const BadInput& c : cases) {
            const testing_support::HostRun run = testing_support::runHeadlessHost(c.args);
            std::vector<std::string> messages;
            std::istringstream lines(run.err);
            for (std::string line; std::getline(lines, line);) {
                // Lines starting with "usage:" may come along with the message and are not
                // counted; every other line on stderr is, even an empty one.
                if (line.rfind("usage:", 0) != 0) {
                    messages.push_back(line);
                }
            }
            std::string wrong;
            // Only a positive exit code is a proper refusal: 0 claims success and a negative one
            // stands for a crash.
            if (run.exitCode <= 0) {
                wrong += run.exitCode == 0 ? " exit 0;" : " crashed;";
            }
            // Stdout must stay empty, so that a caller reading it never takes part of a failed run
            // for a result.
            if (!run.out.empty()) {
                wrong += " " + std::to_string(run.out.size()) + " bytes on stdout;";
            }
            // The start of the message is checked only when there is exactly one, so messages[0]
            // exists. For the score command it must begin with "score".
            if (messages.size() != 1) {
                wrong += " " + std::to_string(messages.size()) + " messages instead of one;";
            } else if (messages[0].rfind(c.args.front(), 0) != 0) {
                wrong += " the message does not name its command;";
            }
            // Exit code 0 with two messages, for example, gives " exit 0; 2 messages instead of
            // one;". The check is not fatal, so the remaining cases still run.
            EXPECT_EQ(wrong, "") << c.args.front() << " given " << c.what << "; stderr:\n"
                                 << run.err;
        }
    }

    // The test framework builds a new fixture for each test, so each has its own TempDir object.
    testing_support::TempDir dir_;
};

// Every command `help` lists has its cases below.
TEST_F(HeadlessBadInputTest, EveryCommandIsCovered) {
    // Kept by hand: a new command needs its cases in a test below and its name here. The list
    // itself does not prove that the cases exist.
    const std::vector<std::string> covered = {"autoplay", "demo",  "replay", "score",
                                              "songs",    "start", "state",  "tables"};
    const testing_support::HostRun help = testing_support::runHeadlessHost({"help"});
    std::istringstream lines(help.out);
    std::vector<std::string> listed;
    for (std::string line; std::getline(lines, line);) {
        // A command is the first word of a help line indented by at least two spaces; other lines,
        // such as headings, are skipped.
        if (line.rfind("  ", 0) == 0) {
            std::istringstream words(line);
            listed.emplace_back();
            words >> listed.back();
        }
    }
    // If the layout of the help changed and nothing matched, the loop below would pass without
    // checking anything.
    EXPECT_FALSE(listed.empty()) << help.out;
    for (const std::string& command : listed) {
        EXPECT_NE(std::find(covered.begin(), covered.end(), command), covered.end())
            << "no bad-input cases for the command " << command;
    }
}

TEST_F(HeadlessBadInputTest, Score) {
    // The first 300 bytes are a real beginning of a score, so reading gets further than with
    // garbage before the text breaks off.
    writeFile(path("truncated.xml"), readFile(kScore).substr(0, 300));
    // The marker is taken by its size, not up to a zero byte. With it in front, the garbage counts
    // as an encrypted score and the failure has to come from decrypting.
    writeFile(path("broken.xml"),
              std::string(resource_crypt::kMarker, resource_crypt::kMarkerSize) + garbage(100));
    expectRefused({
        {"a missing file", {"score", path("missing.xml")}},
        {"an empty file", {"score", path("empty")}},
        {"a folder", {"score", path("folder")}},
        {"garbage", {"score", path("garbage")}},
        {"a truncated score", {"score", path("truncated.xml")}},
        {"a score marked encrypted that does not decrypt", {"score", path("broken.xml")}},
    });
}

// The last two cases pass a language because tablesWith replaces the table in the English folder
// only.
TEST_F(HeadlessBadInputTest, Tables) {
    expectRefused({
        {"a missing folder", {"tables", "--dir", path("missing")}},
        {"an empty file", {"tables", "--dir", path("empty")}},
        {"a folder without tables", {"tables", "--dir", path("folder")}},
        {"garbage", {"tables", "--dir", path("garbage")}},
        {"an empty table",
         {"tables", "--lang", "en", "--dir", tablesWith(path("emptyTable"), "Music.json", "")}},
        {"a garbage table",
         {"tables", "--lang", "en", "--dir",
          tablesWith(path("garbageTable"), "Music.json", garbage(4096))}},
    });
}

TEST_F(HeadlessBadInputTest, State) {
    writeFile(path("garbageStore/UserDefault.sqlite"), garbage(8192));
    // SQLite accepts a file of zero bytes as a new, empty database, so this case needs a refusal
    // of its own, and the size check at the end shows that nothing was written into it.
    writeFile(path("emptyStore/UserDefault.sqlite"), "");
    // Here the store's name exists but is a directory, so a check for existence alone would not
    // catch it.
    fs::create_directories(path("folderStore/UserDefault.sqlite"));
    expectRefused({
        {"a missing folder", {"state", "--data", path("missing")}},
        {"an empty file", {"state", "--data", path("empty")}},
        {"a folder without a store", {"state", "--data", path("folder")}},
        {"garbage", {"state", "--data", path("garbage")}},
        {"a garbage store", {"state", "--data", path("garbageStore")}},
        {"an empty store file", {"state", "--data", path("emptyStore")}},
        {"a folder as the store", {"state", "--data", path("folderStore")}},
    });
    // Looking must not write: the empty file stays empty.
    EXPECT_EQ(fs::file_size(path("emptyStore/UserDefault.sqlite")), 0u);
}

TEST_F(HeadlessBadInputTest, Replay) {
    // A valid script, so that in the last two cases only the data folder can be at fault.
    writeFile(path("taps"), "0 80 426\n");
    writeFile(path("garbageStore/UserDefault.sqlite"), garbage(8192));
    // Song and options stay the same in every case; only the two paths vary, one of them bad at a
    // time.
    auto replay = [](const std::string& taps, const std::string& data) {
        return std::vector<std::string>{"replay", "--song", "101", "--taps", taps, "--data", data};
    };
    expectRefused({
        {"a missing taps file", replay(path("missing"), path("data"))},
        {"an empty taps file", replay(path("empty"), path("data"))},
        {"a folder as the taps file", replay(path("folder"), path("data"))},
        {"a garbage taps file", replay(path("garbage"), path("data"))},
        {"a file as the data folder", replay(path("taps"), path("garbage"))},
        {"a garbage store", replay(path("taps"), path("garbageStore"))},
    });
}

TEST_F(HeadlessBadInputTest, Autoplay) {
    // Autoplay is given no taps file, so the data folder is the only path to spoil.
    writeFile(path("garbageStore/UserDefault.sqlite"), garbage(8192));
    expectRefused({
        {"a file as the data folder", {"autoplay", "--song", "101", "--data", path("garbage")}},
        {"a garbage store", {"autoplay", "--song", "101", "--data", path("garbageStore")}},
    });
}

// The file handed over exists, so the refusal has to be about the extra argument and not about a
// missing path.
TEST_F(HeadlessBadInputTest, CommandsWithoutFiles) {
    expectRefused({
        {"a file", {"demo", path("garbage")}},
        {"a file", {"start", path("garbage")}},
        {"a file", {"songs", path("garbage")}},
        {"an unknown language", {"songs", "--lang", "fr"}},
    });
}

}  // namespace
