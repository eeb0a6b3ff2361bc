/*
 * Drives the shared input dispatcher with recording delegates and checks who receives text, when a
 * switch of delegate is refused and when the keyboard opens or closes. Delegates attach
 * themselves, the dispatcher forwards text to the attached one, and the keyboard hook notes each
 * change as true or false. The dispatcher is one instance for the whole process, so a test must
 * not leave its hook or a delegate behind.
 */
#include "engine/ui/ime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::ImeDispatcher;

// Records what reached it; can refuse to attach or detach.
class RecordingDelegate : public eng::ImeDelegate {
  public:
    // Both answers can be changed in mid-test, so one delegate can refuse first and agree later.
    bool allowAttach = true;
    bool allowDetach = true;
    std::vector<std::string> heard;

  protected:
    bool canAttachWithIME() override { return allowAttach; }
    bool canDetachWithIME() override { return allowDetach; }
    void didAttachWithIME() override { heard.push_back("attached"); }
    void didDetachWithIME() override { heard.push_back("detached"); }
    void insertText(const std::string& text) override { heard.push_back("insert " + text); }
    void deleteBackward() override { heard.push_back("delete"); }
};

// Keyboard hook calls, in order.
class ImeTest : public testing::Test {
  protected:
    // The hook captures this fixture, while the dispatcher outlives it. TearDown therefore has to
    // clear the hook, or a later keyboard change would call into a destroyed test.
    void SetUp() override {
        ImeDispatcher::instance().setKeyboardHook([this](bool open) { keyboard.push_back(open); });
    }
    void TearDown() override { ImeDispatcher::instance().setKeyboardHook(nullptr); }
    std::vector<bool> keyboard;
};

// Text sent while nothing is attached is dropped and not saved up: "lost" appears in neither
// record. Attaching the second delegate detaches the first without an explicit call.
TEST_F(ImeTest, FeedsTheAttachedDelegateOnly) {
    RecordingDelegate first, second;
    ImeDispatcher& ime = ImeDispatcher::instance();
    ime.dispatchInsertText("lost");
    ASSERT_TRUE(first.attachWithIME());
    ime.dispatchInsertText("ab");
    ime.dispatchDeleteBackward();
    ASSERT_TRUE(second.attachWithIME());
    ime.dispatchInsertText("c");
    EXPECT_EQ(first.heard,
              (std::vector<std::string>{"attached", "insert ab", "delete", "detached"}));
    EXPECT_EQ(second.heard, (std::vector<std::string>{"attached", "insert c"}));
    EXPECT_EQ(ime.getAttachedDelegate(), &second);
    // Switching delegates keeps the keyboard open.
    EXPECT_EQ(keyboard, (std::vector<bool>{true}));
    EXPECT_TRUE(second.detachWithIME());
    EXPECT_EQ(keyboard, (std::vector<bool>{true, false}));
    // Detaching a delegate that is no longer attached reports false, and so differs from the
    // successful call just before.
    EXPECT_FALSE(second.detachWithIME());
}

// A refusal counts on both sides. The other delegate is willing to attach, but fails because the
// current one will not let go.
TEST_F(ImeTest, DelegatesMayRefuse) {
    RecordingDelegate stubborn, other;
    stubborn.allowAttach = false;
    EXPECT_FALSE(stubborn.attachWithIME());
    EXPECT_FALSE(stubborn.isAttachedWithIME());

    stubborn.allowAttach = true;
    stubborn.allowDetach = false;
    ASSERT_TRUE(stubborn.attachWithIME());
    EXPECT_FALSE(stubborn.detachWithIME());
    EXPECT_FALSE(other.attachWithIME());
    EXPECT_TRUE(stubborn.isAttachedWithIME());
    stubborn.allowDetach = true;
    // Once it agrees to detach, the same delegate lets go, so the shared dispatcher is free again
    // before the test ends.
    EXPECT_TRUE(stubborn.detachWithIME());
}

// The inner scope destroys the delegate while it is attached. Its destruction must clear the
// dispatcher's pointer and close the keyboard, otherwise the text sent afterwards would go to a
// dead object.
TEST_F(ImeTest, ADestroyedDelegateDetachesItself) {
    {
        RecordingDelegate gone;
        gone.attachWithIME();
    }
    EXPECT_EQ(ImeDispatcher::instance().getAttachedDelegate(), nullptr);
    EXPECT_EQ(keyboard, (std::vector<bool>{true, false}));
    ImeDispatcher::instance().dispatchInsertText("nobody");
}

}  // namespace
