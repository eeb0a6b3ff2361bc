#include "engine/backend/headless/headless_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ime.h"

namespace {

// Records what the input method hands it; "<del>" for the delete key.
class RecordingDelegate : public eng::ImeDelegate {
  public:
    std::vector<std::string> received;

  protected:
    void insertText(const std::string& text) override { received.push_back(text); }
    void deleteBackward() override { received.push_back("<del>"); }
};

TEST(HeadlessInputTest, TypesUtf8TextOneCharacterAtATimeIntoTheAttachedDelegate) {
    eng::HeadlessInput input;
    RecordingDelegate field;
    ASSERT_TRUE(field.attachWithIME());
    // One, two, three and four bytes, a space and return.
    input.type("a \xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\n");
    input.deleteBackward();
    EXPECT_EQ(field.received, (std::vector<std::string>{"a", " ", "\xC3\xA9", "\xE4\xB8\xAD",
                                                        "\xF0\x9F\x98\x80", "\n", "<del>"}));

    ASSERT_TRUE(field.detachWithIME());
    input.type("lost");
    input.deleteBackward();
    EXPECT_EQ(field.received.size(), 7u);
}

}  // namespace
