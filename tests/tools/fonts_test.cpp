/*
 * Looks up a font by the name the game uses, checks that the file found has the same bytes as the
 * system's DejaVu font, and then builds a label from it to see that text rendering picks the same
 * path.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/file_utils.h"
#include "engine/scene/font.h"
#include "engine/scene/label.h"
#include "support/director_fixture.h"

namespace {

std::vector<char> bytesOf(const std::string& path) {
    // A file that cannot be opened gives an empty vector, not an error.
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// The build provides each TrueType font the game names, found by the file search.
class BundledFontsTest : public testing_support::DirectorFixture {};

TEST_F(BundledFontsTest, EachNamedFontIsItsDejaVuCopyInTheGeneratedResources) {
    struct Case {
        std::string name;
        std::string dejavu;
    };
    const Case cases[] = {
        {"fonts/Marker Felt.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    };
    eng::FileUtils& files = eng::FileUtils::instance();
    for (const Case& c : cases) {
        const std::string found = files.fullPathForFilename(c.name);
        EXPECT_EQ(found, files.getGeneratedRoot() + c.name);
        const std::vector<char> copy = bytesOf(found);
        // Without this check two unreadable files would compare equal below and the test would
        // pass.
        EXPECT_FALSE(copy.empty()) << c.name;
        EXPECT_EQ(copy, bytesOf(c.dejavu)) << c.name;

        eng::Label* label = eng::Label::createWithTTF("Level 1", c.name, 20);
        // Stops the test before the label is dereferenced.
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_EQ(label->getTrueTypeFont()->getPath(), found);
    }
}

}  // namespace
