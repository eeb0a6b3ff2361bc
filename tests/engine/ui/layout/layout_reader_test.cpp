/*
 * Loads layout files and checks the node trees and timelines built from them, including what is
 * logged when a file, node or field is bad. Layouts come from the fixtures folder, from the
 * examples in the documentation or from text generated in a test, while the images they name are
 * written to the temp folder. A tree and its timeline are created by separate calls on the same
 * file, and the timeline has to be run on the root before it can play. Most tests check both the
 * result and the log, because a bad entry is meant to fall back visibly and not to stop the load.
 */
#include "engine/ui/layout/layout_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/ref.h"
#include "engine/platform/file_utils.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture.h"
#include "engine/ui/armature/armature.h"
#include "engine/ui/armature/armature_data_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout/action_timeline.h"
#include "engine/ui/layout/layout_reader_nodes.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/page_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/text_field_ttf.h"
#include "support/widget_fixture.h"

namespace {

using eng::Node;
using eng::ui::LayoutReader;

// The first JSON block after `heading` in docs/formats.md.
std::string documentedExample(const std::string& heading) {
    // A file that cannot be opened reads as an empty string, so the search below finds nothing and
    // the result is empty.
    std::ifstream in(std::string(TILES_SOURCE_DIR) + "/docs/formats.md");
    const std::string doc{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string fence = "```json\n";
    // The newlines around the heading make it match a whole line, not a mention inside a sentence.
    // If the heading is missing, the inner find gives npos, and a search starting at npos also
    // gives npos, so no other section's example is returned by mistake.
    const std::size_t start = doc.find(fence, doc.find("\n" + heading + "\n"));
    if (start == std::string::npos)
        return "";
    // The search for the closing fence starts behind the opening one, which would otherwise match
    // itself. Both fences are left out of the result.
    const std::size_t end = doc.find("```", start + fence.size());
    return doc.substr(start + fence.size(), end - start - fence.size());
}

// Layouts come from tests/fixtures/layouts/ (armatures from ../armatures/);
// the images they name are written to the temp resource folder.
class LayoutReaderTest : public testing_support::WidgetFixture {
  protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        eng::FileUtils& files = eng::FileUtils::instance();
        // The image names carry a folder, so img and art must exist before anything is written
        // into them.
        for (const char* folder : {"img", "art"})
            std::filesystem::create_directories(files.getResourceRoot() + folder);
        // The temp folder keeps its place in the list so that the written images and generated
        // layouts are found. The fixtures folder is added so that "layouts/..." and
        // "armatures/..." resolve from there.
        files.setSearchPaths(
            {files.getResourceRoot(), std::string(TILES_SOURCE_DIR) + "/tests/fixtures/"});
        // Each image is 32 x 16, which is the size expected later from an image view that follows
        // its image.
        for (const char* image :
             {"img/logo.png", "img/panel.png", "img/btn_n.png", "img/btn_p.png", "img/btn_d.png",
              "img/icon.png", "img/bar.png", "art/glow.png", "art/ring.png", "art/star.png"})
            writeImage(image, 32, 16);
    }
    // The armature manager and the file utilities are shared instances, so the armature file and
    // the search paths would carry over into the next test if they were not reset here.
    void TearDown() override {
        eng::ui::ArmatureDataManager::instance().removeArmatureFileInfo(
            "armatures/effects.ExportJson");
        eng::FileUtils::instance().setSearchPaths({});
        WidgetFixture::TearDown();
    }

    // Looks among the direct children only and accepts a null parent. A missing child or a wrong
    // type is recorded as a failure without ending the test, and null is returned, so callers
    // assert on the result before reading further.
    template <class Kind>
    static Kind* childAs(Node* parent, int tag) {
        Node* child = parent ? parent->getChildByTag(tag) : nullptr;
        EXPECT_NE(dynamic_cast<Kind*>(child), nullptr) << "child " << tag;
        return dynamic_cast<Kind*>(child);
    }
};

// The one layout holds a node of each supported kind, with values mostly chosen to differ from the
// defaults, so a field that is not read shows up as a wrong value.
TEST_F(LayoutReaderTest, ReadsEveryKindWithItsProperties) {
    Node* root = LayoutReader::createNode("layouts/every_kind.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getTag(), 1);
    EXPECT_EQ(root->getContentSize(), eng::Size(640, 1136));

    // The sprite carries the properties common to all nodes, such as position, anchor, scale,
    // rotation, order, colour, opacity and visibility.
    auto* logo = childAs<eng::Sprite>(root, 10);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getName(), "logo");
    ASSERT_NE(logo->getTexture(), nullptr);
    EXPECT_EQ(logo->getTexture()->getPath(), "img/logo.png");
    EXPECT_EQ(logo->getPosition(), eng::Vec2(320, 1000));
    EXPECT_EQ(logo->getAnchorPoint(), eng::Vec2(0.5f, 1));
    EXPECT_FLOAT_EQ(logo->getScaleX(), 2);
    EXPECT_FLOAT_EQ(logo->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(logo->getRotation(), 30);
    EXPECT_EQ(logo->getLocalZOrder(), 3);
    EXPECT_EQ(logo->getColor(), eng::Color3B(255, 0, 0));
    EXPECT_EQ(logo->getOpacity(), 128);
    EXPECT_FALSE(logo->isVisible());
    EXPECT_TRUE(logo->isCascadeOpacityEnabled());

    using ColorType = eng::ui::Layout::BackgroundColorType;
    // The plain colour and both gradient colours are kept side by side: choosing the gradient type
    // does not discard the single colour.
    auto* panel = childAs<eng::ui::Layout>(root, 20);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getContentSize(), eng::Size(300, 200));
    EXPECT_EQ(panel->getBackgroundColorType(), ColorType::Gradient);
    EXPECT_EQ(panel->getBackgroundColor(), eng::Color3B(1, 2, 3));
    EXPECT_EQ(panel->getBackgroundStartColor(), eng::Color3B(10, 20, 30));
    EXPECT_EQ(panel->getBackgroundEndColor(), eng::Color3B(40, 50, 60));
    EXPECT_EQ(panel->getBackgroundColorVector(), eng::Vec2(1, 0));
    EXPECT_EQ(panel->getBackgroundColorOpacity(), 90);
    EXPECT_EQ(panel->getBackgroundImageFile(), "img/panel.png");
    EXPECT_TRUE(panel->isBackgroundImageScale9Enabled());
    EXPECT_EQ(panel->getBackgroundImageCapInsets(), eng::Rect(4, 4, 8, 8));
    EXPECT_TRUE(panel->isClippingEnabled());
    EXPECT_TRUE(panel->isTouchEnabled());
    EXPECT_FALSE(panel->isSwallowTouches());

    auto* button = childAs<eng::ui::Button>(panel, 701);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getNormalFile(), "img/btn_n.png");
    EXPECT_EQ(button->getPressedFile(), "img/btn_p.png");
    EXPECT_EQ(button->getDisabledFile(), "img/btn_d.png");
    EXPECT_TRUE(button->isScale9Enabled());
    EXPECT_EQ(button->getCapInsets(), eng::Rect(2, 2, 4, 4));
    // The button is nine-sliced, so it has the size given in the layout and not the 32 x 16 of its
    // image.
    EXPECT_EQ(button->getContentSize(), eng::Size(120, 50));
    EXPECT_EQ(button->getTitleText(), "OK");
    EXPECT_EQ(button->getTitleFontName(), "Helvetica");
    EXPECT_FLOAT_EQ(button->getTitleFontSize(), 24);
    EXPECT_EQ(button->getTitleColor(), eng::Color3B(0, 0, 0));
    EXPECT_TRUE(button->isPressedActionEnabled());
    EXPECT_EQ(childAs<eng::ui::Text>(button, 801)->getString(), "3");

    auto* icon = childAs<eng::ui::ImageView>(panel, 702);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getFile(), "img/icon.png");
    EXPECT_EQ(icon->getContentSize(), eng::Size(32, 16)) << "follows its image";
    EXPECT_TRUE(icon->isTouchEnabled());

    auto* time = childAs<eng::ui::Text>(root, 30);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->getName(), "Label_Time");
    EXPECT_EQ(time->getString(), "12:00");
    EXPECT_EQ(time->getFontName(), "Arial");
    EXPECT_FLOAT_EQ(time->getFontSize(), 28);
    EXPECT_EQ(time->getTextColor(), eng::Color4B(1, 2, 3, 200));
    EXPECT_EQ(time->getTextHorizontalAlignment(), eng::TextHAlignment::Center);
    EXPECT_EQ(time->getTextVerticalAlignment(), eng::TextVAlignment::Bottom);
    EXPECT_EQ(time->getContentSize(), eng::Size(200, 40));
    EXPECT_EQ(time->getTextAreaSize(), eng::Size(200, 40));

    auto* field = childAs<eng::ui::TextField>(root, 40);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getPlaceHolder(), "Your name");
    EXPECT_EQ(field->getString(), "Ann");
    EXPECT_FLOAT_EQ(field->getFontSize(), 22);
    EXPECT_TRUE(field->isMaxLengthEnabled());
    EXPECT_EQ(field->getMaxLength(), 8u);
    EXPECT_TRUE(field->isPasswordEnabled());
    // The two colours are read from the inner renderer because that is where the text field
    // applies them.
    EXPECT_EQ(field->getTextFieldRenderer()->getTextColor(), eng::Color4B(9, 9, 9, 255));
    EXPECT_EQ(field->getTextFieldRenderer()->getPlaceHolderColor(),
              eng::Color4B(100, 100, 100, 255));

    auto* bar = childAs<eng::ui::LoadingBar>(root, 50);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getFile(), "img/bar.png");
    EXPECT_FLOAT_EQ(bar->getPercent(), 40);
    EXPECT_EQ(bar->getDirection(), eng::ui::LoadingBar::Direction::Right);
    EXPECT_TRUE(bar->isScale9Enabled());
    EXPECT_EQ(bar->getCapInsets(), eng::Rect(1, 1, 2, 2));

    auto* scroll = childAs<eng::ui::ScrollView>(root, 60);
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getInnerContainerSize(), eng::Size(200, 900));
    EXPECT_EQ(scroll->getDirection(), eng::ui::ScrollView::Direction::Vertical);
    EXPECT_TRUE(scroll->isBounceEnabled());
    EXPECT_FALSE(scroll->isInertiaScrollEnabled());
    // Children of a scroll view in the file must land in its inner container. Attached to the
    // scroll view itself, they would stay still while the content moves.
    EXPECT_NE(scroll->getInnerContainer()->getChildByTag(61), nullptr) << "content scrolls";

    auto* list = childAs<eng::ui::ListView>(root, 70);
    ASSERT_NE(list, nullptr);
    EXPECT_FLOAT_EQ(list->getItemsMargin(), 8);
    EXPECT_EQ(list->getGravity(), eng::ui::ListView::Gravity::CenterHorizontal);
    ASSERT_EQ(list->getItems().size(), 2u);
    // Items and pages count from 0, so index 1 is the second one in the file.
    EXPECT_EQ(list->getItem(1)->getTag(), 72);

    auto* pages = childAs<eng::ui::PageView>(root, 80);
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->getPages().size(), 2u);
    EXPECT_EQ(pages->getPage(1)->getTag(), 82);

    auto* armature = childAs<eng::ui::Armature>(root, 90);
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(armature->getArmatureName(), "flash");
    // The armature is already playing when the layout has loaded; the test itself never starts a
    // movement.
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "spin");
    EXPECT_EQ(armature->getPosition(), eng::Vec2(320, 568));

    // An empty log proves that no field above merely happened to match its default after being
    // rejected.
    EXPECT_EQ(logs.lines(), std::vector<std::string>{}) << "nothing fell back";
}

// Contrasts the member getChildByTag, which looks one level down, with the free functions, which
// search the whole tree.
TEST_F(LayoutReaderTest, FindsNodesByTagAndByName) {
    Node* root = LayoutReader::createNode("layouts/every_kind.csb");
    ASSERT_NE(root, nullptr);
    Node* panel = root->getChildByTag(20);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getChildByTag(702)->getName(), "icon") << "two levels deep";
    EXPECT_EQ(root->getChildByTag(702), nullptr) << "by tag among the children only";

    using eng::ui::findChildByName;
    using eng::ui::findChildByTag;
    EXPECT_EQ(findChildByTag(root, 801)->getName(), "okBadge");
    // The search includes the node it starts from, so the root can be found by its own tag or
    // name. A null start gives null and does not crash.
    EXPECT_EQ(findChildByTag(root, 1), root);
    EXPECT_EQ(findChildByName(root, "Label_Total")->getTag(), 102);
    EXPECT_EQ(findChildByName(root, "deep")->getTag(), 61) << "inside the scroll view";
    EXPECT_EQ(findChildByName(root, "root"), root);
    EXPECT_EQ(findChildByName(root, "nowhere"), nullptr);
    EXPECT_EQ(findChildByTag(root, 12345), nullptr);
    EXPECT_EQ(findChildByName(nullptr, "root"), nullptr);
}

// An unreadable file, broken JSON and a missing root each give null for both the tree and the
// timeline, with a log line that names the file.
TEST_F(LayoutReaderTest, AFileThatIsNotALayoutGivesNull) {
    struct Case {
        const char* path;
        const char* log;
    };
    for (const Case& c : {
             Case{"layouts/missing.csb", "layout \"layouts/missing.csb\" cannot be read"},
             Case{"layouts/truncated.csb", "layout \"layouts/truncated.csb\": not JSON: "},
             Case{"layouts/no_root.csb", "layout \"layouts/no_root.csb\": has no \"root\" node"},
         }) {
        SCOPED_TRACE(c.path);
        // Without this, a line logged for an earlier case could satisfy the check for a later one.
        logs.clear();
        EXPECT_EQ(LayoutReader::createNode(c.path), nullptr);
        // The expected text may be just a part of the logged line: the "not JSON" case ends where
        // the parser's own message begins.
        EXPECT_TRUE(logged(c.log));
        EXPECT_EQ(LayoutReader::createTimeline(c.path), nullptr);
    }
}

// A readable layout without a timeline gives an empty object, not null, so callers can tell it
// from a file that failed to load. Playing a name on it is simply refused.
TEST_F(LayoutReaderTest, ALayoutWithoutATimelineGivesAnEmptyOne) {
    eng::ui::ActionTimeline* timeline = LayoutReader::createTimeline("layouts/every_kind.csb");
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getDuration(), 0);
    EXPECT_FALSE(timeline->play("slide", false));
}

// The examples of docs/formats.md load without a log line and do what the
// text around them says.
TEST_F(LayoutReaderTest, TheDocumentedExamplesLoadCleanly) {
    // The documented examples name files in these folders, so the folders and images must be in
    // place before the layout is loaded, or the final check for an empty log would fail.
    const std::string folder = eng::FileUtils::instance().getResourceRoot();
    for (const char* sub : {"ui_file", "ui", "Animation"})
        std::filesystem::create_directories(folder + sub);
    for (const char* image : {"ui/btn_close.png", "ui/btn_close_down.png", "ui/badge.png",
                              "Animation/chest_box.png", "Animation/chest_lid.png"})
        writeImage(image, 24, 24);
    // The stream is a temporary that closes at the end of the statement, so the text is fully
    // written before the reader opens the file.
    std::ofstream(folder + "ui_file/Example_Win.csb") << documentedExample("## Layouts (.csb)");
    std::ofstream(folder + "Animation/chest.ExportJson")
        << documentedExample("## Armatures (.ExportJson)");

    Node* root = LayoutReader::createNode("ui_file/Example_Win.csb");
    eng::ui::ActionTimeline* timeline = LayoutReader::createTimeline("ui_file/Example_Win.csb");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(timeline, nullptr);
    scene()->addChild(root);
    EXPECT_NE(childAs<eng::ui::Button>(root, 1001), nullptr);
    // The timeline is attached to the root by running it as an action; play() then picks the named
    // part.
    root->runAction(timeline);
    ASSERT_TRUE(timeline->play("pop", false));
    // Twenty frames are enough for "pop" to finish, and it ends at the normal scale of 1.
    stepFrames(20);
    EXPECT_FLOAT_EQ(root->getChildByTag(501)->getScaleX(), 1);

    auto& armatures = eng::ui::ArmatureDataManager::instance();
    ASSERT_TRUE(armatures.addArmatureFileInfo("Animation/chest.ExportJson"));
    eng::ui::Armature* chest = eng::ui::Armature::create("chest");
    ASSERT_NE(chest, nullptr);
    scene()->addChild(chest);
    std::vector<std::string> heard;
    // The callback goes in before play() so that an event on an early frame is not missed.
    chest->getAnimation()->setFrameEventCallback(
        [&](eng::ui::Armature*, const std::string& name, int) { heard.push_back(name); });
    chest->getAnimation()->play("open");
    stepFrames(30);
    // Comparing the whole list also checks that the event fires once and that no other event is
    // reported.
    EXPECT_EQ(heard, std::vector<std::string>{"sparkle"});
    EXPECT_FALSE(chest->getAnimation()->isPlaying());
    // TearDown removes just the effects file, so this test has to unregister its own armature
    // file.
    armatures.removeArmatureFileInfo("Animation/chest.ExportJson");
    EXPECT_EQ(logs.lines(), std::vector<std::string>{});
}

// Bad input costs only the part that is wrong: an unknown kind becomes a plain node, a bad field
// takes its default, and an entry that is no node is left out. The siblings still load.
TEST_F(LayoutReaderTest, BadNodesAndFieldsAreLoggedAndFallBack) {
    Node* root = LayoutReader::createNode("layouts/odd_fields.csb");
    ASSERT_NE(root, nullptr);
    const std::string where = "layout \"layouts/odd_fields.csb\": root: ";

    Node* wheel = eng::ui::findChildByName(root, "wheel");
    ASSERT_NE(wheel, nullptr);
    // A dynamic_cast to Node would pass for any node type, so the exact type is compared to prove
    // that a plain node was made.
    EXPECT_EQ(typeid(*wheel), typeid(Node));
    EXPECT_EQ(wheel->getTag(), 5);
    // The children of a node of unknown kind are still loaded beneath it.
    EXPECT_NE(dynamic_cast<eng::Sprite*>(wheel->getChildByTag(6)), nullptr);
    EXPECT_TRUE(logged(where + "node \"wheel\": unknown kind \"Spinner\"; loaded as a plain node"));

    auto* play = dynamic_cast<eng::ui::Button*>(eng::ui::findChildByName(root, "play"));
    ASSERT_NE(play, nullptr);
    // Each field below has a wrong type or range in the file. The node keeps its defaults, and
    // each mistake gets its own log line naming the field.
    EXPECT_EQ(play->getTag(), Node::kInvalidTag);
    EXPECT_EQ(play->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(play->getOpacity(), 255);
    EXPECT_TRUE(play->isVisible());
    EXPECT_EQ(play->getColor(), eng::Color3B(255, 255, 255));
    EXPECT_EQ(play->getTitleText(), "");
    // A number too large for a float is treated as a wrong value, so the rotation stays 0 and does
    // not become infinity.
    EXPECT_EQ(play->getRotation(), 0) << "beyond float";
    const std::string button = where + "node \"play\": ";
    for (const std::string& line : {
             button + "\"tag\" should be a whole number; the default is used",
             button + "\"position\" should be [x, y]",
             button + "\"opacity\" should be a whole number from 0 to 255",
             button + "\"visible\" should be true or false",
             button + "\"color\" should be [r, g, b]",
             button + "\"title\" should be a string",
             button + "\"rotation\" should be a number",
         })
        EXPECT_TRUE(logged(line)) << line;

    Node* ghost = eng::ui::findChildByName(root, "ghost");
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(dynamic_cast<eng::ui::Armature*>(ghost), nullptr);
    EXPECT_EQ(ghost->getTag(), 8);
    EXPECT_TRUE(logged("armature \"nobody\" is in no registered armature file"));
    EXPECT_TRUE(logged(where + "node \"ghost\": cannot be made as kind \"Armature\""));

    auto* pages = dynamic_cast<eng::ui::PageView*>(eng::ui::findChildByName(root, "pages"));
    ASSERT_NE(pages, nullptr);
    // The page view itself loads, but its one unsuitable child is skipped and not wrapped in a
    // panel.
    EXPECT_TRUE(pages->getPages().empty());
    EXPECT_TRUE(logged(where + "node \"pages\": node 0: a page view holds panels only; skipped"));
    EXPECT_TRUE(logged(where + "node 4: is not an object; skipped"));
    // Entry 4 is the fifth, counting from 0, and adds no child; the count of 4 shows that no empty
    // node was left for it.
    EXPECT_EQ(root->getChildrenCount(), 4u);
}

// Guards the recursive load against very deep files. The tree is cut at the limit, and the levels
// above it are kept.
TEST_F(LayoutReaderTest, NestingStopsAtTheDepthLimit) {
    std::string nodes;
    // The tag of each node is its level, starting at 0 for the root, so the deepest tag found
    // tells where loading stopped. Openers and closers are equal in number, which keeps the JSON
    // valid.
    for (int level = 0; level < 5000; ++level)
        nodes += "{\"tag\": " + std::to_string(level) + ", \"children\": [";
    for (int level = 0; level < 5000; ++level)
        nodes += "]}";
    std::ofstream(eng::FileUtils::instance().getResourceRoot() + "deep.csb")
        << "{\"root\": " << nodes << "}";

    Node* root = LayoutReader::createNode("deep.csb");
    ASSERT_NE(root, nullptr);
    // With a limit of 100, the node tagged 99 is the last one made and 100 is the first one
    // missing. The log text below spells out that 100, so it must change along with the constant.
    EXPECT_NE(eng::ui::findChildByTag(root, eng::ui::kMaxLayoutDepth - 1), nullptr);
    EXPECT_EQ(eng::ui::findChildByTag(root, eng::ui::kMaxLayoutDepth), nullptr);
    EXPECT_TRUE(logged("children nested deeper than 100 levels; skipped"));
}

// Each bad track, keyframe or animation is dropped by itself, and the timeline is still returned
// with whatever is valid.
TEST_F(LayoutReaderTest, BadTimelineEntriesAreLoggedAndSkipped) {
    eng::ui::ActionTimeline* timeline = LayoutReader::createTimeline("layouts/odd_fields.csb");
    ASSERT_NE(timeline, nullptr);
    const std::string where = "layout \"layouts/odd_fields.csb\": timeline: ";
    for (const std::string& line : {
             where + "track 0: \"tag\" should be a whole number",
             where + "track 0: has no whole-number \"tag\"; skipped",
             where + "track 1: \"property\" \"colour\" is not one of",
             where + "track 2: keyframe 1: frame 10 does not follow frame 20; skipped",
             where + "animation \"back\": frames 10 to 5 are not a range from 0; skipped",
             where + "\"duration\" 5 ends before frame 20; 20 is used",
         })
        EXPECT_TRUE(logged(line)) << line;
    // The keyframe at 10 is skipped because it comes after frame 20, so 20 stays the last frame.
    // The stated duration of 5 would cut that off and is raised to 20.
    EXPECT_EQ(timeline->getDuration(), 20);
    EXPECT_FALSE(timeline->hasAnimation("back"));
    EXPECT_TRUE(timeline->hasAnimation("ok"));
}

// timeline.csb: "slide" moves the ball (tag 5) from (0, 0) to (300, 0) over
// frames 0..30; "fade" takes its opacity from 255 to 0 over 30..60. Over the
// whole 60 frames the shine (tag 7, inside tag 6) grows from 1 to 3 and is
// hidden from frame 20 to 39.
class LayoutTimelineTest : public LayoutReaderTest {
  protected:
    // The order matters: the base set-up provides the search paths, the tree must be in the scene
    // to receive frames, and the timeline must run on the root before a test plays it. A failed
    // assertion here keeps the test body from running with null pointers.
    void SetUp() override {
        LayoutReaderTest::SetUp();
        root = LayoutReader::createNode("layouts/timeline.csb");
        timeline = LayoutReader::createTimeline("layouts/timeline.csb");
        ASSERT_NE(root, nullptr);
        ASSERT_NE(timeline, nullptr);
        scene()->addChild(root);
        root->runAction(timeline);
        ball = eng::ui::findChildByTag(root, 5);
        // The shine is inside another node, so it takes the search through the whole tree to find
        // it.
        shine = eng::ui::findChildByTag(root, 7);
    }

    Node* root = nullptr;
    eng::ui::ActionTimeline* timeline = nullptr;
    Node* ball = nullptr;
    Node* shine = nullptr;
};

TEST_F(LayoutTimelineTest, PlaysANamedAnimationOnceAndStopsOnItsLastFrame) {
    EXPECT_EQ(timeline->getDuration(), 60);
    // A track whose node is missing is reported, yet the other tracks still play.
    EXPECT_TRUE(logged("timeline: no node with tag 99; its track does nothing"));
    ASSERT_TRUE(timeline->play("slide", false));
    EXPECT_EQ(ball->getPosition(), eng::Vec2(0, 0)) << "the first frame at once";
    stepFrames(15);
    // Halfway through the 30 frames of "slide": 300 * 15 / 30 = 150. The tolerance absorbs
    // rounding in the frame steps.
    EXPECT_NEAR(ball->getPositionX(), 150, 1e-2);
    EXPECT_EQ(timeline->getCurrentFrame(), 15);
    EXPECT_EQ(ball->getOpacity(), 255) << "before the opacity's first keyframe";
    stepFrames(15);
    EXPECT_FLOAT_EQ(ball->getPositionX(), 300);
    EXPECT_FALSE(timeline->isPlaying());
    stepFrames(10);
    // Ten more frames after the end change nothing: the timeline rests on frame 30 and does not
    // run on into "fade".
    EXPECT_EQ(timeline->getCurrentFrame(), 30);

    ASSERT_TRUE(timeline->play("fade", false));
    stepFrames(15);
    // "fade" starts at frame 30, so 15 frames later it is at frame 45, halfway down: 255 * (1 - 15
    // / 30) = 127.5. Allowing 1 covers rounding either way.
    EXPECT_NEAR(ball->getOpacity(), 128, 1);
    // The refused call comes while "fade" is running, which shows that the name is checked before
    // the current animation is touched.
    EXPECT_FALSE(timeline->play("bounce", true));
    EXPECT_TRUE(logged("timeline has no animation \"bounce\""));
    EXPECT_TRUE(timeline->isPlaying()) << "an unknown name changes nothing";
}

TEST_F(LayoutTimelineTest, GotoFrameAndPlayLoopsBackToItsStartFrame) {
    // Frame 10 is applied straight away, before any step: the scale has gone 10/60 of the way from
    // 1 to 3, which is about 1.33.
    timeline->gotoFrameAndPlay(10, true);
    EXPECT_TRUE(shine->isVisible());
    EXPECT_NEAR(shine->getScaleX(), 1 + 2 * 10 / 60.0f, 1e-4);
    stepFrames(10);
    EXPECT_FALSE(shine->isVisible()) << "hidden from frame 20";
    stepFrames(20);
    EXPECT_TRUE(shine->isVisible()) << "shown again from frame 40";
    EXPECT_NEAR(eng::ui::findChildByTag(root, 6)->getRotation(), 120, 1e-2);
    // The steps so far lead from 10 to 20 to 40, and these 20 reach frame 60. The loop returns to
    // frame 10, where it was started, and not to 0, so one round is 50 frames long.
    stepFrames(20);
    EXPECT_EQ(timeline->getCurrentFrame(), 10) << "frame 60 is the loop's start again";
    EXPECT_TRUE(timeline->isPlaying());
    // Ten frames into the second round the timeline is at 20 again, so the visibility track has to
    // hide the shine once more.
    stepFrames(10);
    EXPECT_FALSE(shine->isVisible());

    // Removing the node stops its timeline with it.
    root->removeFromParent();
    // The frames are stepped after the removal to show that nothing still tries to move the
    // detached nodes. The test holds the tree by plain pointers alone, so root, ball and shine are
    // not read after this point.
    stepFrames(5);
}

}  // namespace
