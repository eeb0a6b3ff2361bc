// Runs every whole flow of tests/flows/ (format: docs/formats.md, "Flows"):
// the desktop program plays NAME.taps offscreen on a fresh store (with
// NAME.state.json written into it first), and `state` must then show what
// NAME.expect.json lists. The last frame is kept beside the test program as
// NAME.png to look at. No flow sends a request: the online services are
// pointed at a loopback server that must see none.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/desktop_runner.h"
#include "support/host_runner.h"
#include "support/loopback_http_server.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFlows = fs::path(TILES_SOURCE_DIR) / "tests/flows";
const std::string kArgsLine = "# args:";

// The flows' names, found when the test program starts.
std::vector<std::string> flowNames() {
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(kFlows, error)) {
        if (entry.path().extension() == ".taps")
            names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string shellQuoted(const std::string& word) {
    std::string text = "'";
    for (char c : word)
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

// The host options of the first line, "# args: ...", each quoted for the
// shell; false when the first line is not one.
bool readArgs(const std::string& taps, std::string* args) {
    const std::string first = taps.substr(0, taps.find('\n'));
    if (first.compare(0, kArgsLine.size(), kArgsLine) != 0)
        return false;
    std::istringstream words(first.substr(kArgsLine.size()));
    for (std::string word; words >> word;)
        *args += " " + shellQuoted(word);
    return true;
}

// A JSON value's kind as the store types it.
std::string kindOf(const rapidjson::Value& value) {
    if (value.IsBool())
        return "bool";
    if (value.IsInt())
        return "int";
    if (value.IsNumber())
        return "double";
    if (value.IsString())
        return "string";
    return value.IsNull() ? "null" : "other";
}

std::string textOf(const rapidjson::Value& value) {
    if (value.IsBool())
        return value.GetBool() ? "true" : "false";
    if (value.IsInt())
        return std::to_string(value.GetInt());
    if (value.IsNumber()) {
        std::ostringstream number;
        number << value.GetDouble();
        return number.str();
    }
    if (value.IsString())
        return "\"" + std::string(value.GetString(), value.GetStringLength()) + "\"";
    return kindOf(value);
}

// One line per expected key that `state` does not show as expected.
std::string differences(const rapidjson::Value& expected, const rapidjson::Value& state) {
    std::string lines;
    for (const auto& member : expected.GetObject()) {
        const std::string key = member.name.GetString();
        const auto found = state.FindMember(member.name);
        const bool present = found != state.MemberEnd();
        const rapidjson::Value& want = member.value;
        if (want.IsNull()) {
            if (present)
                lines += "  " + key + ": should be absent, is " + textOf(found->value) + "\n";
        } else if (!present) {
            lines += "  " + key + ": missing, expected " + textOf(want) + "\n";
        } else if (kindOf(want) != kindOf(found->value) || want != found->value) {
            lines += "  " + key + ": expected " + textOf(want) + " (" + kindOf(want) + "), is " +
                     textOf(found->value) + " (" + kindOf(found->value) + ")\n";
        }
    }
    return lines;
}

// The folder of the test program, where the flows' last frames are kept.
fs::path keptPictures() {
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error).parent_path();
}

class Flow : public testing::TestWithParam<std::string> {};

TEST_P(Flow, LeavesTheStoreItExpects) {
    const std::string name = GetParam();
    const fs::path taps = kFlows / (name + ".taps");
    const fs::path stateFile = kFlows / (name + ".state.json");
    const fs::path expectFile = kFlows / (name + ".expect.json");
    ASSERT_TRUE(fs::exists(expectFile)) << name << " has no " << expectFile.filename()
                                        << ": every flow checks its result";
    rapidjson::Document expected;
    expected.Parse(readText(expectFile).c_str());
    ASSERT_TRUE(!expected.HasParseError() && expected.IsObject())
        << expectFile << " is not a JSON object";
    std::string args;
    ASSERT_TRUE(readArgs(readText(taps), &args))
        << taps << ": the first line is not \"" << kArgsLine << " ...\"";
    const std::string program = testing_support::desktopProgram();
    ASSERT_FALSE(program.empty()) << "host/desktop/tiles is not built";
    const testing_support::TempDir data;
    ASSERT_FALSE(data.path().empty());

    if (fs::exists(stateFile)) {
        const testing_support::HostRun written = testing_support::runHeadlessHost(
            {"state", "--data", data.path(), "--write", stateFile.string()});
        ASSERT_EQ(written.exitCode, 0) << written.err;
    }
    const std::string shot = (keptPictures() / (name + ".png")).string();
    const testing_support::LoopbackHttpServer servers;
    ASSERT_NE(servers.port(), 0);
    const std::string hosts = " TILES_GAME_SERVER=" + servers.origin() +
                              " TILES_GAME_SERVER_FALLBACK=" + servers.origin() +
                              " TILES_RANKING_SERVER=" + servers.origin();
    const testing_support::ProgramRun run = testing_support::runCommand(
        "env TZ=UTC" + hosts + " " + shellQuoted(program) + " --headless --data " + shellQuoted(data.path()) +
        " --taps " + shellQuoted(taps.string()) + " --screenshot " + shellQuoted(shot) + args);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(servers.requests().empty()) << name << " sent a request";

    const testing_support::HostRun state =
        testing_support::runHeadlessHost({"state", "--data", data.path()});
    ASSERT_EQ(state.exitCode, 0) << state.err;
    rapidjson::Document shown;
    shown.Parse(state.out.c_str());
    ASSERT_TRUE(!shown.HasParseError() && shown.IsObject()) << state.out;
    const std::string wrong = differences(expected, shown);
    EXPECT_TRUE(wrong.empty()) << "the store after " << name << ":\n"
                         << wrong << "state:\n"
                         << state.out << "the run's log:\n"
                         << run.output;
}

// gtest names: letters, digits and underscores.
std::string testName(const testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(TestsFlows, Flow, testing::ValuesIn(flowNames()), testName);

}  // namespace
