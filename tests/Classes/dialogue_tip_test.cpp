/*
 * Drives the exit dialog through its static addTip() in a running scene and checks layout,
 * animation, touches and log lines. The fixture writes button and frame pictures of known size, so
 * expected positions are computed from those sizes around the screen centre (320, 568). addTip()
 * returns a dialog only when it builds one; when it toggles an existing one or the scene is being
 * replaced it returns null, and the tests rely on that difference.
 */
#include "DialogueTipForAndroid.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/platform/file_utils.h"
#include "engine/scene/label.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "shell_fixture.h"
#include "support/image_bytes.h"

namespace {

// These sizes go both into the generated pictures and into the expected positions, so changing one
// here keeps the two in step.
constexpr float kButtonWidth = 180;
constexpr float kButtonHeight = 86;
constexpr float kFrameWidth = 500;
constexpr float kFrameHeight = 340;

class DialogueTipTest : public ShellFixture {
  protected:
    // The pictures must exist before a test calls addTip(), and a scene must be running for the
    // dialog to be attached to.
    void SetUp() override {
        ShellFixture::SetUp();
        writeImage("android_backbutton.png", unsigned(kButtonWidth), unsigned(kButtonHeight));
        writeImage("android_kuang.png", unsigned(kFrameWidth), unsigned(kFrameHeight));
        runScene(eng::Scene::create());
    }
    void TearDown() override {
        // Runs for every test, though just one writes the picture; removing a file that is not
        // there only returns an error code. It happens before the base teardown, while the
        // fixture's writable path is still in force.
        std::remove(picturePath().c_str());
        ShellFixture::TearDown();
    }

    // The downloaded ad picture in the writable folder.
    static std::string picturePath() {
        return eng::FileUtils::instance().getWritablePath() + "w1_ad_picture.png";
    }
    void writePicture() {
        const std::vector<uint8_t> bytes = testing_support::pngHeader(400, 260);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a dialog tries to load it.
        std::ofstream(picturePath(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    eng::Node* shownDialog() {
        return scene()->getChildByTag(DialogueTipForAndroid::TAG_EXIT_DIALOG);
    }
    // The title and the button bar of a dialog.
    static eng::Label* title(DialogueTipForAndroid* dialog) {
        // Takes the first direct child that is a label. The button texts are not found, as they
        // sit deeper, inside the bar.
        for (eng::Node* child : dialog->getChildren())
            if (auto* label = dynamic_cast<eng::Label*>(child))
                return label;
        return nullptr;
    }
    static eng::ui::Layout* bar(DialogueTipForAndroid* dialog) {
        // Relies on the bar being the second child. at() throws if there are fewer children, and
        // the cast gives null if that child is something else.
        return dynamic_cast<eng::ui::Layout*>(dialog->getChildren().at(1));
    }
};

TEST_F(DialogueTipTest, RepeatedBackKeysToggleTheDialog) {
    DialogueTipForAndroid* dialog = DialogueTipForAndroid::addTip("", "");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(shownDialog(), dialog);
    EXPECT_EQ(dialog->getLocalZOrder(), DialogueTipForAndroid::TAG_EXIT_DIALOG);
    EXPECT_TRUE(logged("DialogueTipForAndroid Create"));

    // The second call hides the dialog and the third shows it again. Both return null because
    // nothing new was built.
    EXPECT_EQ(DialogueTipForAndroid::addTip("", ""), nullptr);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(DialogueTipForAndroid::addTip("", ""), nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // The same node was reused throughout, so the scene still has a single child.
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
}

TEST_F(DialogueTipTest, WithoutAPictureTitleAndButtonsSitAroundTheCentre) {
    DialogueTipForAndroid* dialog = DialogueTipForAndroid::addTip("", "");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getChildByTag(DialogueTipForAndroid::TAG_AD_FRAME), nullptr);

    eng::Label* heading = title(dialog);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->getString(), "EXIT THE GAME?");
    const float titleHeight = heading->getContentSize().height;
    // The title's lower edge lies 20 above the centre, whatever height the font gives it.
    EXPECT_EQ(heading->getPosition(), eng::Vec2(320, 568 + titleHeight / 2 + 20));

    eng::ui::Layout* buttons = bar(dialog);
    EXPECT_EQ(buttons->getContentSize(), eng::Size(640, kButtonHeight));
    // The bar's upper edge lies 20 below the centre: 568 - 43 - 20 puts its middle at 505.
    EXPECT_EQ(buttons->getPosition(), eng::Vec2(320, 568 - kButtonHeight / 2 - 20));
    ASSERT_EQ(buttons->getChildrenCount(), 3u);
    const float y = kButtonHeight / 2;
    // The middles are at 125, 320 and 515, which leaves a gap of 15 between buttons 180 wide.
    EXPECT_EQ(buttons->getChildren()[0]->getPosition(), eng::Vec2(320 - kButtonWidth - 15, y));
    EXPECT_EQ(buttons->getChildren()[1]->getPosition(), eng::Vec2(320, y));
    EXPECT_EQ(buttons->getChildren()[2]->getPosition(), eng::Vec2(320 + kButtonWidth + 15, y));
    const char* const texts[] = {"YES", "NO", "MORE"};
    for (int i = 0; i < 3; ++i) {
        // The text is expected as the button's last child.
        auto* label = dynamic_cast<eng::Label*>(buttons->getChildren()[i]->getChildren().back());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), texts[i]);
        EXPECT_EQ(label->getPosition(), eng::Vec2(kButtonWidth / 2, kButtonHeight / 2));
    }
    EXPECT_TRUE(logged("DialogueTipForAndroid::init 208"));
    EXPECT_TRUE(logged("DialogueTipForAndroid::init 173"));
    EXPECT_FALSE(logged("DialogueTipForAndroid::init 178"));
}

TEST_F(DialogueTipTest, APictureThatDoesNotLoadLooksLikeNoPicture) {
    DialogueTipForAndroid* dialog =
        DialogueTipForAndroid::addTip("missing.png", "https://x.example");
    ASSERT_NE(dialog, nullptr);
    // This line is logged although no such picture was written, so it does not show that loading
    // worked. The absent frame below is what proves the fallback layout.
    EXPECT_TRUE(logged("file is exist"));
    EXPECT_EQ(dialog->getChildByTag(DialogueTipForAndroid::TAG_AD_FRAME), nullptr);
    EXPECT_EQ(bar(dialog)->getPosition(), eng::Vec2(320, 568 - kButtonHeight / 2 - 20));
}

TEST_F(DialogueTipTest, APicturePopsInInItsTintedFrameAndOpensItsLinkOnTouch) {
    writePicture();
    DialogueTipForAndroid* dialog =
        DialogueTipForAndroid::addTip("w1_ad_picture.png", "https://ads.example/7");
    ASSERT_NE(dialog, nullptr);
    eng::Node* frame = dialog->getChildByTag(DialogueTipForAndroid::TAG_AD_FRAME);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getPosition(), eng::Vec2(320, 568 + 40));
    EXPECT_EQ(frame->getColor(), dialog->getAccentColor());
    // The frame starts hidden and appears only once its animation begins.
    EXPECT_FALSE(frame->isVisible());

    eng::ui::ImageView* picture = nullptr;
    for (eng::Node* child : frame->getChildren())
        if (auto* image = dynamic_cast<eng::ui::ImageView*>(child))
            picture = image;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPosition(), eng::Vec2(kFrameWidth / 2, kFrameHeight / 2));
    // A negative order draws the picture behind the frame that holds it.
    EXPECT_EQ(picture->getLocalZOrder(), -1);
    EXPECT_FLOAT_EQ(picture->getScale(), 0.81f);
    const float titleHeight = title(dialog)->getContentSize().height;
    // With a frame the layout is measured from its middle at 608: the title rests on its upper
    // edge at 778, and the bar's middle lies at 608 - 170 - 43 - 20 = 375.
    EXPECT_EQ(title(dialog)->getPosition(),
              eng::Vec2(320, 608 + kFrameHeight / 2 + titleHeight / 2));
    EXPECT_EQ(bar(dialog)->getPosition(),
              eng::Vec2(320, 608 - kFrameHeight / 2 - kButtonHeight / 2 - 20));

    // Samples the pop-in at three moments: just visible and still small, then larger than full
    // size, then settled at exactly 1. The extra frames leave room for the steps not ending
    // exactly on an action's end.
    stepSeconds(0.02f + DirectorFixture::kFrame);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_LT(frame->getScale(), 0.2f);
    stepSeconds(0.15f);
    EXPECT_GT(frame->getScale(), 1.0f);
    stepSeconds(0.1f + 2 * DirectorFixture::kFrame);
    EXPECT_FLOAT_EQ(frame->getScale(), 1.0f);

    // The link opens on the press itself, before the finger is lifted, and the dialog stays up
    // afterwards.
    touchDown(0, eng::Vec2(320, 608));
    EXPECT_TRUE(logged("open URL https://ads.example/7"));
    touchUp(0);
    EXPECT_EQ(shownDialog(), dialog);
}

TEST_F(DialogueTipTest, APressDuringASceneChangeIsLost) {
    // The new scene takes over only at the next frame. Until then addTip() builds nothing, and the
    // step below shows that the press was not kept for the new scene.
    director().replaceScene(eng::Scene::create());
    EXPECT_EQ(DialogueTipForAndroid::addTip("", ""), nullptr);
    EXPECT_TRUE(logged("DialogueTipForAndroid in replacing"));
    stepFrame();
    EXPECT_EQ(director().getRunningScene()->getChildByTag(DialogueTipForAndroid::TAG_EXIT_DIALOG),
              nullptr);
}

TEST_F(DialogueTipTest, NoRemovesTheDialogAndTheNextPressBuildsANewOne) {
    DialogueTipForAndroid* dialog = DialogueTipForAndroid::addTip("", "");
    ASSERT_NE(dialog, nullptr);
    stepFrame();
    tap(eng::Vec2(320, 568 - kButtonHeight / 2 - 20));  // NO, at the bar's centre
    // The removal is delayed: the dialog is still attached right after the tap and gone only after
    // the short wait.
    EXPECT_EQ(shownDialog(), dialog);
    stepSeconds(0.02f + 2 * DirectorFixture::kFrame);
    EXPECT_EQ(shownDialog(), nullptr);

    // Once the old dialog has left the scene, the call builds a visible new one instead of
    // toggling.
    DialogueTipForAndroid* next = DialogueTipForAndroid::addTip("", "");
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isVisible());
}

TEST_F(DialogueTipTest, YesEndsTheDirectorAndMoreKeepsTheDialog) {
    DialogueTipForAndroid::addTip("", "");
    stepFrame();
    const float y = 568 - kButtonHeight / 2 - 20;
    // MORE is tapped first because YES ends the director, after which the dialog could not be
    // tested further.
    tap(eng::Vec2(320 + kButtonWidth + 15, y));  // MORE
    stepFrame();
    EXPECT_NE(shownDialog(), nullptr);
    EXPECT_FALSE(director().hasEnded());
    tap(eng::Vec2(320 - kButtonWidth - 15, y));  // YES
    stepFrame();
    EXPECT_TRUE(director().hasEnded());
}

TEST_F(DialogueTipTest, AccentColoursComeFromTheTable) {
    const std::vector<eng::Color3B> table = {
        {65, 166, 244}, {244, 208, 65}, {169, 65, 244}, {244, 65, 125}, {106, 244, 65}};
    // Repeats the choice of colour and accepts any entry of the table each time. It does not
    // require that every entry turns up.
    for (int i = 0; i < 8; ++i) {
        auto* dialog = static_cast<DialogueTipForAndroid*>(DialogueTipForAndroid::addTip("", ""));
        ASSERT_NE(dialog, nullptr);
        EXPECT_NE(std::find(table.begin(), table.end(), dialog->getAccentColor()), table.end());
        // Without this the next addTip() would find the dialog, hide it and return null.
        dialog->removeFromParent();
    }
}

}  // namespace
