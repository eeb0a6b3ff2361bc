// The dependency directions of the tree, checked on every #include of the engine
// and the game: backends, hosts and tests stay out of their sources, the OS
// libraries stay behind engine/platform/ and the backends, JNI stays in the
// bridge, and the window bases of Classes/Base/ stay below the screens.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "source_includes.h"

namespace {

// compare() cuts the range at the end of the text, so a text shorter than the prefix simply
// differs: "engine" does not start with "engine/". The trailing slash in the callers' prefixes is
// what keeps a folder apart from names that merely begin alike.
bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool startsWithAny(const std::string& text, const std::vector<std::string>& prefixes) {
    for (const std::string& prefix : prefixes) {
        if (startsWith(text, prefix))
            return true;
    }
    return false;
}

// Without a slash find_last_of gives npos, and adding 1 wraps it to 0, so "jni.h" comes back
// whole.
std::string baseName(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

// Backends live under engine/ but are left out here, so rules built on this test let them include
// their own headers and the OS libraries.
bool isEngineOrGame(const std::string& file) {
    return (startsWith(file, "engine/") && !startsWith(file, "engine/backend/")) ||
           startsWith(file, "Classes/");
}

// A rule is broken when both predicates hold: the first looks only at the including file, the
// second at what the line reaches. The name is part of the failure text, and IncludeRuleCase
// matches its opening words, so rewording a rule means updating kCases.
struct Rule {
    const char* name;
    std::function<bool(const std::string& file)> appliesTo;
    std::function<bool(const SourceInclude& include)> forbids;
};

// GoogleTest finds this overload by argument type and shows the rule's name for a parameter
// instead of its raw bytes.
void PrintTo(const Rule& rule, std::ostream* out) {
    *out << rule.name;
}

// The vector is built on the first call and shared afterwards, by the tree check and by the
// hand-written cases alike.
const std::vector<Rule>& rules() {
    static const std::vector<Rule> all = {
        {"engine and game code (engine/ outside engine/backend/, and Classes/) include nothing "
         "of engine/backend/, host/ or tests/",
         isEngineOrGame,
         [](const SourceInclude& include) {
             // target() falls back to the spelled name, so a line naming "host/..." is caught even
             // when no such file was found in the tree.
             return startsWithAny(include.target(), {"engine/backend/", "host/", "tests/"});
         }},
        {"the engine includes nothing of the game (Classes/)",
         [](const std::string& file) { return startsWith(file, "engine/"); },
         [](const SourceInclude& include) { return startsWith(include.resolved, "Classes/"); }},
        {"under Classes/ only the bridge's BridgeAd.cpp and BridgeJniEntryPoints.cpp include "
         "<jni.h> or engine/platform/jni_support.h",
         [](const std::string& file) {
             // The two exempt files are compared by full path, so moving or renaming one brings it
             // under the rule.
             return startsWith(file, "Classes/") && file != "Classes/BridgeAd.cpp" &&
                    file != "Classes/BridgeJniEntryPoints.cpp";
         },
         [](const SourceInclude& include) {
             // The system header is recognised by its last path part, in whatever folder it is
             // spelled, while the engine's wrapper has to match by its whole repository path.
             return baseName(include.spelled) == "jni.h" ||
                    include.target() == "engine/platform/jni_support.h";
         }},
        {"outside engine/backend/ and engine/platform/ no engine or game source includes SDL, "
         "SQLite or curl headers",
         [](const std::string& file) {
             // engine/backend/ is already excluded by isEngineOrGame, so only engine/platform/ has
             // to be taken out here.
             return isEngineOrGame(file) && !startsWith(file, "engine/platform/");
         },
         [](const SourceInclude& include) {
             // Only names that resolved to nothing count as library headers; a repository file
             // that happens to start with "SDL" passes. The prefix has no slash so that it covers
             // both "SDL_ttf.h" and "SDL2/SDL.h".
             return include.resolved.empty() && (startsWithAny(include.spelled, {"SDL", "curl/"}) ||
                                                 startsWith(baseName(include.spelled), "sqlite3"));
         }},
        {"Classes/Base/ includes only Base/, data/ and engine headers (and libraries)",
         [](const std::string& file) { return startsWith(file, "Classes/Base/"); },
         [](const SourceInclude& include) {
             // An empty path means a header from outside the tree, which is how rapidjson gets
             // through. Anything resolved must match one of the allowed folders, so a new folder
             // under Classes/ is forbidden until it is listed.
             return !include.resolved.empty() &&
                    !startsWithAny(include.resolved, {"Classes/Base/", "Classes/data/", "engine/"});
         }},
    };
    return all;
}

// "file:line: #include <...> breaks: rule", one line per include a rule forbids.
std::vector<std::string> violations(const std::vector<SourceInclude>& includes, const Rule& rule) {
    // Keeps the order of the includes and collects each breach instead of stopping at the first,
    // so one failing run shows the complete list for a rule.
    std::vector<std::string> found;
    for (const SourceInclude& include : includes) {
        if (rule.appliesTo(include.file) && rule.forbids(include)) {
            const std::string spelled =
                include.angled ? "<" + include.spelled + ">" : "\"" + include.spelled + "\"";
            found.push_back(include.file + ":" + std::to_string(include.line) + ": #include " +
                            spelled + " breaks: " + rule.name);
        }
    }
    return found;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The engine's sources see the repository root; the game's add Classes/.
const std::vector<SourceInclude>& treeIncludes() {
    // The scan reads the whole tree from disk, so it runs once and its result is shared by the
    // tests that need it.
    static const std::vector<SourceInclude> includes =
        readSourceIncludes(TILES_SOURCE_DIR, {"engine", "Classes"}, {"", "Classes"});
    return includes;
}

// Guards the rule tests against passing on nothing: if the scan returned no includes or left paths
// unresolved, they would find no breach. Three known lines cover an include from the root, one
// found through Classes/ and a library header.
TEST(IncludeDirections, TheScanReadsTheTreeAndFindsWhatEachIncludeReaches) {
    const std::vector<SourceInclude>& includes = treeIncludes();
    // Returns a pointer into the shared vector, which outlives the test, or null when no line
    // matches both file and spelling.
    auto find = [&](const std::string& file, const std::string& spelled) -> const SourceInclude* {
        for (const SourceInclude& include : includes) {
            if (include.file == file && include.spelled == spelled)
                return &include;
        }
        return nullptr;
    };
    const SourceInclude* engineHeader = find("engine/scene/node.cpp", "engine/scene/node.h");
    ASSERT_NE(engineHeader, nullptr);
    EXPECT_EQ(engineHeader->resolved, "engine/scene/node.h");
    const SourceInclude* gameHeader = find("Classes/SceneManager.cpp", "SceneManager.h");
    ASSERT_NE(gameHeader, nullptr);
    EXPECT_EQ(gameHeader->resolved, "Classes/SceneManager.h");
    EXPECT_EQ(gameHeader->line, 1);
    const SourceInclude* library = find("Classes/BridgeJniEntryPoints.cpp", "jni.h");
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(library->angled);
    EXPECT_EQ(library->resolved, "");
}

class IncludeRule : public ::testing::TestWithParam<Rule> {};

// Runs once per rule over the real tree, so each rule passes or fails by itself and its message
// lists the offending lines.
TEST_P(IncludeRule, HoldsForEveryIncludeOfTheEngineAndTheGame) {
    const std::vector<std::string> broken = violations(treeIncludes(), GetParam());
    EXPECT_TRUE(broken.empty()) << joined(broken);
}

INSTANTIATE_TEST_SUITE_P(IncludeDirections, IncludeRule, ::testing::ValuesIn(rules()));

// Each rule catches what it forbids and lets the rest through.
struct Case {
    // These fields fill a SourceInclude directly, without touching the disk, so the files named
    // need not exist. `resolved` must therefore hold what the scan would have found, with "" for a
    // library.
    const char* file;
    const char* spelled;
    bool angled;
    const char* resolved;
    const char* brokenRule;  // the start of the rule's name; null: none
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.file << " including " << c.spelled;
}

class IncludeRuleCase : public ::testing::TestWithParam<Case> {};

TEST_P(IncludeRuleCase, NamesTheFileTheLineAndTheRule) {
    const Case& c = GetParam();
    // The line number 7 is arbitrary; it only has to reappear in the message checked below.
    const SourceInclude include{c.file, 7, c.spelled, c.angled, c.resolved};
    std::vector<std::string> broken;
    // Each case goes through the full set of rules, not just the expected one, so a rule that
    // catches too much shows up as a second entry.
    for (const Rule& rule : rules()) {
        for (const std::string& line : violations({include}, rule))
            broken.push_back(line);
    }
    if (c.brokenRule == nullptr) {
        EXPECT_TRUE(broken.empty()) << joined(broken);
        return;
    }
    // Stops the test here when the count is wrong, since broken[0] is read next.
    ASSERT_EQ(broken.size(), 1u) << joined(broken);
    const std::string spelled =
        c.angled ? std::string("<") + c.spelled + ">" : std::string("\"") + c.spelled + "\"";
    // rfind with position 0 can match only at the start, which makes it a prefix test. For the
    // first case the text must begin with `engine/scene/node.cpp:7: #include
    // "engine/backend/headless/null_renderer.h" breaks: engine and game code`.
    EXPECT_EQ(broken[0].rfind(
                  std::string(c.file) + ":7: #include " + spelled + " breaks: " + c.brokenRule, 0),
              0u)
        << broken[0];
}

// Forbidden includes are paired with close neighbours that must pass.
// "../backend/sdl/sdl_window.h" is caught only through its resolved path, since its spelling
// matches no forbidden prefix. Classes/BaseScene.cpp may include a screen because "Classes/Base/"
// with its slash does not match it. A new rule needs a row of each kind here.
const Case kCases[] = {
    {"engine/scene/node.cpp", "engine/backend/headless/null_renderer.h", false,
     "engine/backend/headless/null_renderer.h", "engine and game code"},
    {"engine/core/director.cpp", "../backend/sdl/sdl_window.h", false,
     "engine/backend/sdl/sdl_window.h", "engine and game code"},
    {"Classes/GameApp.cpp", "host/play_driver/game_run.h", false, "host/play_driver/game_run.h",
     "engine and game code"},
    {"Classes/data/DataManager.cpp", "tests/support/temp_dir.h", false, "tests/support/temp_dir.h",
     "engine and game code"},
    {"engine/backend/sdl/sdl_window.cpp", "engine/backend/sdl/sdl_window.h", false,
     "engine/backend/sdl/sdl_window.h", nullptr},
    {"engine/ui/button.cpp", "SceneManager.h", false, "Classes/SceneManager.h",
     "the engine includes nothing of the game"},
    {"Classes/GameApp.cpp", "jni.h", true, "", "under Classes/ only the bridge"},
    {"Classes/data/DataManager.h", "engine/platform/jni_support.h", false,
     "engine/platform/jni_support.h", "under Classes/ only the bridge"},
    {"Classes/BridgeAd.cpp", "engine/platform/jni_support.h", false,
     "engine/platform/jni_support.h", nullptr},
    {"Classes/BridgeJniEntryPoints.cpp", "jni.h", true, "", nullptr},
    {"engine/scene/font.cpp", "SDL_ttf.h", true, "",
     "outside engine/backend/ and engine/platform/"},
    {"Classes/game/MainGame.h", "SDL2/SDL.h", true, "",
     "outside engine/backend/ and engine/platform/"},
    {"engine/core/director.cpp", "sqlite3.h", true, "",
     "outside engine/backend/ and engine/platform/"},
    {"Classes/net/Client.cpp", "curl/curl.h", true, "",
     "outside engine/backend/ and engine/platform/"},
    {"engine/platform/font_face_sdl_ttf.cpp", "SDL_ttf.h", true, "", nullptr},
    {"engine/backend/sdl/sdl_audio.cpp", "SDL_mixer.h", true, "", nullptr},
    {"Classes/Base/BaseWin.cpp", "SceneManager.h", false, "Classes/SceneManager.h",
     "Classes/Base/ includes only"},
    {"Classes/Base/BaseWin.cpp", "meta/ShopLayer.h", false, "Classes/meta/ShopLayer.h",
     "Classes/Base/ includes only"},
    {"Classes/Base/BaseWin.cpp", "Base/HpCountdown.h", false, "Classes/Base/HpCountdown.h",
     nullptr},
    {"Classes/Base/BaseWin.cpp", "data/DataManager.h", false, "Classes/data/DataManager.h",
     nullptr},
    {"Classes/Base/BaseWin.cpp", "engine/ui/layout.h", false, "engine/ui/layout.h", nullptr},
    {"Classes/Base/BaseWin.cpp", "rapidjson/document.h", true, "", nullptr},
    {"Classes/BaseScene.cpp", "meta/ShopLayer.h", false, "Classes/meta/ShopLayer.h", nullptr},
};

INSTANTIATE_TEST_SUITE_P(IncludeDirections, IncludeRuleCase, ::testing::ValuesIn(kCases));

}  // namespace
