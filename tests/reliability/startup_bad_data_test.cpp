// The game's start-up (the built headless host's `start`) on a copy of the
// Resources folder with tables, scores or the title layout missing or corrupt:
// it still reaches the title screen and ends cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "ResourceDecrypt.h"
#include "support/headless_host_fixture.h"
#include "support/host_runner.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Only ever the source of a copy: each damage is done to the copy in a temp folder, so the
// project's own tables, scores and layouts stay as they are.
const fs::path kResources = fs::path(TILES_SOURCE_DIR) / "Resources";

// Bytes of no format, the same every run.
std::string garbage(size_t size) {
    // The seed is fixed and the standard defines the sequence of mt19937, so garbage(100) is the
    // first 100 bytes of garbage(2048).
    std::mt19937 bytes(11);
    std::string text(size, '\0');
    for (char& c : text) {
        c = static_cast<char>(bytes());
    }
    return text;
}

// An empty `content` leaves a file of zero bytes, which is a different case from a missing file.
// The stream is a temporary that closes at the end of the statement, so the bytes are written
// before the host starts.
void overwrite(const fs::path& file, const std::string& content) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
}

// Looks at the folder's own entries and does not descend. The changes passed in rewrite or resize
// a file in place; adding or removing entries here could disturb the running iteration.
void forEachFile(const fs::path& folder, const std::function<void(const fs::path&)>& change) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        change(entry.path());
    }
}

// `what` labels the case in a failure trace; `apply` gets the copied Resources folder itself, not
// the temp folder around it.
struct Damage {
    const char* what;
    std::function<void(const fs::path& resources)> apply;
};

// The start-up on a copy of the Resources folder with `damage` applied; it
// reached the title and ended cleanly.
testing_support::HostRun expectTitleReached(const Damage& damage, const std::string& language = "en") {
    // Each call has its own copy, so one damage cannot carry over into the next case. `dir` has to
    // stay in scope until the host has ended, since the host reads the copy while it runs.
    testing_support::TempDir dir;
    if (dir.path().empty()) {
        ADD_FAILURE() << "no temp folder";
        return {};
    }
    const fs::path resources = fs::path(dir.path()) / "Resources";
    fs::copy(kResources, resources, fs::copy_options::recursive);
    damage.apply(resources);

    // These entries replace inherited variables of the same names, so a TILES_LANG set in the
    // tester's shell does not change the result.
    testing_support::HostRun run = testing_support::runHeadlessHost(
        {"start"}, {"TILES_LANG=" + language, "TILES_RESOURCES=" + resources.string() + "/"});
    // EXPECT rather than ASSERT: a function that returns a value cannot use ASSERT, and this way
    // the remaining cases still run after a failure.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("title reached"), std::string::npos) << run.out << run.err;
    return run;
}

class StartupBadDataTest : public testing_support::HeadlessHostFixture {};

TEST_F(StartupBadDataTest, TheTitleIsReachedWithDamagedData) {
    const Damage damages[] = {
        {"no tables", [](const fs::path& r) { fs::remove_all(r / "English_Json"); }},
        {"every table empty",
         [](const fs::path& r) {
             forEachFile(r / "English_Json", [](const fs::path& f) { overwrite(f, ""); });
         }},
        {"every table garbage",
         [](const fs::path& r) {
             forEachFile(r / "English_Json",
                         [](const fs::path& f) { overwrite(f, garbage(2048)); });
         }},
        {"a truncated song table",
         [](const fs::path& r) { fs::resize_file(r / "English_Json/Music.json", 200); }},
        {"tables of the wrong shape",
         [](const fs::path& r) {
             forEachFile(r / "English_Json", [](const fs::path& f) {
                 // This parses as JSON, so it gets past a syntax check: the fields of the first
                 // row hold a string, an array and an object, and the other two rows are not
                 // objects at all.
                 overwrite(f, R"([{"ID": "x", "MusicID": [], "id": {}}, 7, null])");
             });
         }},
        {"tables marked encrypted that do not decrypt",
         [](const fs::path& r) {
             forEachFile(r / "English_Json", [](const fs::path& f) {
                 // The marker is copied by its stated size, so a zero byte in it would not cut it
                 // short.
                 overwrite(f, std::string(resource_crypt::kMarker, resource_crypt::kMarkerSize) +
                                  garbage(100));
             });
         }},
        {"no scores", [](const fs::path& r) { fs::remove_all(r / "musicXML"); }},
        {"every score garbage",
         [](const fs::path& r) {
             forEachFile(r / "musicXML", [](const fs::path& f) { overwrite(f, garbage(1024)); });
         }},
        {"every score truncated",
         [](const fs::path& r) {
             // A longer file keeps its first 100 bytes; resize_file would fill a shorter one up
             // with zero bytes.
             forEachFile(r / "musicXML", [](const fs::path& f) { fs::resize_file(f, 100); });
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        expectTitleReached(damage);
    }
}

TEST_F(StartupBadDataTest, TheTitleIsReachedWithoutItsLayout) {
    const fs::path layout = "ui_file/Start_iph5.csb";
    // `logged` is text the host must print to stderr. It shows that the start-up really met the
    // damaged layout, which reaching the title alone would not prove. The lambdas hold `layout` by
    // reference, so it is declared before them.
    const struct {
        Damage damage;
        const char* logged;
    } cases[] = {
        {{"no layout", [&](const fs::path& r) { fs::remove(r / layout); }},
         R"(layout "ui_file/Start_iph5.csb" cannot be read)"},
        {{"garbage", [&](const fs::path& r) { overwrite(r / layout, garbage(1024)); }},
         R"(layout "ui_file/Start_iph5.csb": not JSON)"},
        {{"JSON without a root",
          [&](const fs::path& r) {
              overwrite(r / layout, R"({"children": [{"kind": "Panel"}]})");
          }},
         R"(layout "ui_file/Start_iph5.csb": has no "root" node object)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage.what);
        // In Chinese the title starts in the fine style, which reads the layout.
        const testing_support::HostRun run = expectTitleReached(c.damage, "zh");
        EXPECT_NE(run.err.find(c.logged), std::string::npos) << run.err;
    }
}

}  // namespace
