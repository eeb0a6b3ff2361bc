/*
 * Exercises the file layer on real temp folders: how a name becomes a full path, what a read
 * reports for a missing, empty or refused file, when the writable path is created, and which names
 * taken from data are accepted. Fixture tests put files in place with plain streams, then ask one
 * FileUtils for them. Captured log lines are part of the expected result, so silence is checked as
 * well as messages. The later suites need no fixture: they call static functions, or build a
 * FileUtils while an environment variable is set.
 */
#include "engine/platform/file_utils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "test_support.h"

namespace {

using eng::FileUtils;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The stream is a temporary, so it is flushed and closed at the semicolon and the file is complete
// on return.
void writeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

bool exists(const std::string& path) {
    return std::filesystem::exists(path);
}

// Our own FileUtils over two temp folders: the resource root and the writable path.
class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // With an empty path, path() + "both.txt" would name a file in the working directory, so
        // the test stops here.
        ASSERT_FALSE(resources.path().empty());
        ASSERT_FALSE(writable.path().empty());
        files.setResourceRoot(resources.path());
        files.setGeneratedRoot(generated.path());
        files.setWritablePath(writable.path());
    }

    // Members are destroyed in reverse order, so the three folders outlive the FileUtils that
    // points into them.
    ScopedTempDir resources;
    ScopedTempDir generated;
    ScopedTempDir writable;
    FileUtils files;
    LogCapture logs;
};

TEST_F(FileUtilsTest, LooksInResourcesFirstThenInTheWritablePath) {
    // The same name holds different text in each root, so the content shows which root won.
    writeFile(resources.path() + "both.txt", "resource");
    writeFile(writable.path() + "both.txt", "saved");
    writeFile(writable.path() + "saved.txt", "saved");
    std::filesystem::create_directory(resources.path() + "folder");

    EXPECT_EQ(files.fullPathForFilename("both.txt"), resources.path() + "both.txt");
    EXPECT_EQ(files.getStringFromFile("both.txt"), "resource");
    EXPECT_EQ(files.fullPathForFilename("saved.txt"), writable.path() + "saved.txt");
    // A full path skips the search: the writable copy comes back although the resource root has a
    // file of that name.
    EXPECT_EQ(files.fullPathForFilename(writable.path() + "both.txt"),
              writable.path() + "both.txt");

    // "folder" does exist in the resource root, but a directory does not count as a file. A miss
    // is an empty string and logs nothing; only reads complain.
    for (const std::string& miss : {std::string("folder"), std::string("missing.txt"),
                                    std::string(""), writable.path() + "missing.txt"}) {
        SCOPED_TRACE(miss);
        EXPECT_EQ(files.fullPathForFilename(miss), "");
        EXPECT_FALSE(files.isFileExist(miss));
    }
    EXPECT_TRUE(files.isFileExist("saved.txt"));
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(FileUtilsTest, DefaultSearchPathsFollowTheRootsUntilReplaced) {
    EXPECT_THAT(files.getSearchPaths(),
                ElementsAre(resources.path(), generated.path(), writable.path()));

    // Each entry ends in exactly one slash: "/custom/a" gains one, "/custom/b/" keeps its own.
    files.setSearchPaths({"/custom/a", "/custom/b/"});
    // The custom list hides this change for now. It shows up once the empty list below brings the
    // defaults back.
    files.setWritablePath("/elsewhere");
    EXPECT_THAT(files.getSearchPaths(), ElementsAre("/custom/a/", "/custom/b/"));

    files.setSearchPaths({});
    EXPECT_THAT(files.getSearchPaths(),
                ElementsAre(resources.path(), generated.path(), "/elsewhere/"));

    // An empty root drops out of the list rather than leaving an empty entry.
    files.setGeneratedRoot("");
    EXPECT_THAT(files.getSearchPaths(), ElementsAre(resources.path(), "/elsewhere/"));
}

TEST_F(FileUtilsTest, ReadsTellAMissingFileFromAnEmptyOne) {
    writeFile(resources.path() + "empty.txt", "");

    bool ok = false;
    EXPECT_TRUE(files.getDataFromFile("empty.txt", &ok).empty());
    EXPECT_TRUE(ok);
    // 99 is neither expected result, so the checks prove that size is written on success and on
    // failure.
    size_t size = 99;
    // An empty file still gives a non-null buffer, since null means failure. The caller owns it
    // and releases it with std::free.
    unsigned char* buffer = files.getFileData("empty.txt", &size);
    EXPECT_NE(buffer, nullptr);
    EXPECT_EQ(size, 0u);
    std::free(buffer);
    EXPECT_TRUE(logs.take().empty());

    // ok is still true from the empty file, so false here must come from this call. Each of the
    // three failing reads logs its own line.
    EXPECT_TRUE(files.getDataFromFile("missing.txt", &ok).empty());
    EXPECT_FALSE(ok);
    EXPECT_EQ(files.getFileData("missing.txt", &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(files.getStringFromFile("missing.txt"), "");
    EXPECT_THAT(logs.take(), ElementsAre(HasSubstr("file not found: missing.txt"),
                                         HasSubstr("file not found: missing.txt"),
                                         HasSubstr("file not found: missing.txt")));
}

TEST_F(FileUtilsTest, EveryWholeFileReadGoesThroughTheHook) {
    writeFile(resources.path() + "secret.bin", "abc");
    std::vector<std::string> hookedPaths;
    files.setReadHook([&](const std::string& fullPath, std::vector<uint8_t> raw) {
        hookedPaths.push_back(fullPath);
        // The extra byte makes the result longer than the file, four bytes against three, so a
        // size taken from disk would fail the checks.
        raw.insert(raw.begin(), '>');
        return raw;
    });

    EXPECT_EQ(files.getStringFromFile("secret.bin"), ">abc");
    std::vector<uint8_t> data = files.getDataFromFile("secret.bin");
    EXPECT_EQ(std::string(data.begin(), data.end()), ">abc");
    size_t size = 0;
    unsigned char* buffer = files.getFileData("secret.bin", &size);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), size), ">abc");
    std::free(buffer);
    // A missing file never reaches the hook: four reads, but three recorded paths.
    files.getStringFromFile("missing.bin");
    EXPECT_EQ(hookedPaths, std::vector<std::string>(3, resources.path() + "secret.bin"));

    files.setReadHook({});
    EXPECT_EQ(files.getStringFromFile("secret.bin"), "abc");
}

TEST_F(FileUtilsTest, AFileTheHookRefusesReadsAsAMissingOne) {
    writeFile(resources.path() + "refused.bin", "abc");
    files.setReadHook(
        [](const std::string&, std::vector<uint8_t>) -> std::optional<std::vector<uint8_t>> {
            // nullopt means refusal, which differs from returning an empty vector, a valid empty
            // file.
            return std::nullopt;
        });

    bool ok = true;
    EXPECT_TRUE(files.getDataFromFile("refused.bin", &ok).empty());
    EXPECT_FALSE(ok);
    size_t size = 99;
    EXPECT_EQ(files.getFileData("refused.bin", &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(files.getStringFromFile("refused.bin"), "");
}

TEST_F(FileUtilsTest, WritablePathIsCreatedOnFirstUse) {
    std::string nested = writable.path() + "a/b";
    // Setting the path creates nothing. getWritablePath() makes the folder, including the parent
    // "a".
    files.setWritablePath(nested);
    EXPECT_FALSE(exists(nested));
    EXPECT_EQ(files.getWritablePath(), nested + "/");
    EXPECT_TRUE(std::filesystem::is_directory(nested));

    // "plain" is a regular file, so no folder can be made below it. The path is still returned,
    // and the failure is only logged.
    writeFile(writable.path() + "plain", "");
    files.setWritablePath(writable.path() + "plain/sub");
    EXPECT_EQ(files.getWritablePath(), writable.path() + "plain/sub/");
    EXPECT_THAT(logs.lines(), ElementsAre(HasSubstr("cannot create the writable path")));
}

TEST_F(FileUtilsTest, WriteReplacesTheWholeFile) {
    std::string path = writable.path() + "save.dat";
    // The first content is longer on purpose: writing over it in place without truncating would
    // leave "newger".
    ASSERT_TRUE(files.writeDataToFile({'l', 'o', 'n', 'g', 'e', 'r'}, path));
    ASSERT_TRUE(files.writeDataToFile({'n', 'e', 'w'}, path));
    EXPECT_EQ(files.getStringFromFile(path), "new");
    EXPECT_FALSE(exists(path + ".tmp"));

    // Writing does not create missing parent folders; it returns false and logs once.
    EXPECT_FALSE(files.writeDataToFile({'x'}, writable.path() + "no/such/folder/save.dat"));
    EXPECT_THAT(logs.lines(), ElementsAre(HasSubstr("cannot write")));
}

TEST(FileUtilsEnvironment, WritablePathRule) {
    struct Case {
        const char* tilesWritablePath;
        const char* xdgDataHome;
        const char* expected;
    } cases[] = {
        {"/override", "/xdg", "/override/"},
        {"/override/", nullptr, "/override/"},
        {nullptr, "/xdg", "/xdg/tiles/"},
        {"", "/xdg/", "/xdg/tiles/"},
        {nullptr, "relative/xdg", "/home/player/.local/share/tiles/"},
        {nullptr, "", "/home/player/.local/share/tiles/"},
    };
    ScopedEnv home("HOME", "/home/player");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ScopedEnv tiles("TILES_WRITABLE_PATH", c.tilesWritablePath);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(FileUtils::writablePathFromEnvironment(), c.expected);
    }
}

TEST(FileUtilsEnvironment, ResourceRootFromTheEnvironmentElseTheSourceTree) {
    {
        // The object is built while the variable is set, and the block ends that setting before
        // the next one begins.
        ScopedEnv resources("TILES_RESOURCES", "/opt/tiles/Resources");
        EXPECT_EQ(FileUtils().getResourceRoot(), "/opt/tiles/Resources/");
    }
    ScopedEnv resources("TILES_RESOURCES", nullptr);
    EXPECT_EQ(FileUtils().getResourceRoot(), std::string(TILES_SOURCE_DIR) + "/Resources/");
}

TEST(FileUtilsSafety, FileNamesFromDataStayPlain) {
    // The explicit length keeps the NUL inside the name; a plain literal would end at "a". Only
    // the whole names "." and ".." are special, so "..hidden" and "a..b" pass below.
    const std::string refused[] = {"", ".", "..", "a/b", "/etc", "a\\b", std::string("a\0b", 3)};
    LogCapture logs;
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(FileUtils::isSafeFileName(name, "score"));
        EXPECT_THAT(logs.take(), ElementsAre(HasSubstr("score: refused file name")));
    }
    for (const char* name : {"song.xml", "..hidden", "a..b"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(FileUtils::isSafeFileName(name, "score"));
    }
    EXPECT_TRUE(logs.lines().empty());
}

TEST(FileUtilsSafety, RelativePathsFromDataStayInside) {
    // Any ".." component is refused, even where the path would stay inside: "a/b/../c" is just
    // a/c. A backslash separates components too. Names such as "..a" or "a.." are ordinary, and a
    // leading "./" is accepted.
    const std::string refused[] = {
        "",          "/etc/passwd", "\\share",  "..",       "../x",
        "a/../../x", "a/..",        "a\\..\\x", "a/b/../c", std::string("a\0/b", 4)};
    LogCapture logs;
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(FileUtils::isSafeRelativePath(path, "layout"));
        EXPECT_THAT(logs.take(), ElementsAre(HasSubstr("layout: refused path")));
    }
    for (const char* path : {"a.png", "ui/a.png", "ui/..a/b", "ui/a../b", "./a.png"}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(FileUtils::isSafeRelativePath(path, "layout"));
    }
    EXPECT_TRUE(logs.lines().empty());
}

}  // namespace
