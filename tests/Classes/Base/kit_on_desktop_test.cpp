// The whole UI kit drawn by the SDL renderer offscreen, as the desktop host's
// --screenshot draws it: every piece must put its own pixels on the picture,
// which fails when an image it shows is missing from the generated art or a
// font does not draw. The pictures are kept next to the test program
// (kit_scene_<style>.png) for looking at.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Base/BaseLayer.h"
#include "Base/BaseWin.h"
#include "Base/CListView.h"
#include "Base/CircleTips.h"
#include "Base/CursorTextField.h"
#include "Base/ExplainTips.h"
#include "Base/FrameAction.h"
#include "Base/MessageTips.h"
#include "BaseScene.h"
#include "DialogueTipForAndroid.h"
#include "data/DataManager.h"
#include "data/PlayerTypes.h"
#include "engine/scene/label.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "engine/ui/layout.h"
#include "kit_scene.h"
#include "support/desktop_runner.h"
#include "support/rgba_picture.h"
#include "support/screen_on_desktop.h"
#include "support/temp_dir.h"

namespace {

using Picture = testing_support::RgbaPicture;
using testing_support::findImage;
using testing_support::findLabel;
using testing_support::findName;
using testing_support::findTag;
using testing_support::kChannelTolerance;
using testing_support::kMinChangedShare;
using testing_support::Probe;

class KitOnDesktop : public testing_support::ScreenOnDesktop {
  protected:
    // A fresh running scene holding the kit in `style`, its openings over.
    kit_scene::KitPieces buildKit(int style) {
        // A new scene for each build leaves the pieces of the previous style behind, so they
        // cannot show up in the next picture.
        runScene(eng::Scene::create());
        // The style has to be set before addKit, so that the pieces are created in it.
        DataManager::getInstance()->setStyle(style);
        kit_scene::KitPieces kit = kit_scene::addKit(scene());
        stepSeconds(kit_scene::kSettleSeconds);
        return kit;
    }
};

// Pairs each visible part of the kit with a readable name for failure messages. A part that is not
// found stays in the list as a null node under its name, so the list keeps its full length and the
// gap can be reported.
std::vector<Probe> kitProbes(const kit_scene::KitPieces& kit, int style) {
    eng::Node* dialog = kit.exitDialog;
    eng::Node* frame =
        dialog ? dialog->getChildByTag(DialogueTipForAndroid::TAG_AD_FRAME) : nullptr;
    // The dialog's buttons are reached through their captions: each label is searched for by its
    // text, and its parent is then taken as the button. A changed caption therefore loses both
    // probes.
    eng::Node* yes = findLabel(dialog, "YES");
    eng::Node* no = findLabel(dialog, "NO");
    eng::Node* more = findLabel(dialog, "MORE");
    // The page marks nest two deep: the first child of the holder is the row of dots or segments,
    // and the first child of that is the mark. Only a missing holder is guarded against, so an
    // existing one is expected to have both levels.
    eng::Node* dots = kit.pageDots ? kit.pageDots->getChildren().front() : nullptr;
    eng::Node* segments = kit.pageSegments ? kit.pageSegments->getChildren().front() : nullptr;
    // The styles use different picture files and different wording, "120 gems" against "120
    // diamonds", so some searches below depend on the style. Parts reached by tag or accessor are
    // looked up the same way in both.
    const bool classic = style == STYLE_CLASSIC;
    std::vector<Probe> probes = {
        {"top bar: level ring", kit.topBar ? kit.topBar->getLevelRing() : nullptr},
        {"top bar: player button", findTag(kit.topBar, BaseScene::TAG_PLAYER_BUTTON)},
        {"top bar: gems button", findTag(kit.topBar, BaseScene::TAG_GEMS_BUTTON)},
        {"top bar: hearts button", findTag(kit.topBar, BaseScene::TAG_HP_BUTTON)},
        {"top bar: gold button", findTag(kit.topBar, BaseScene::TAG_GOLD_BUTTON)},
        {"top bar: level", findTag(kit.topBar, BaseScene::TAG_LEVEL_TEXT)},
        {"top bar: gems", findTag(kit.topBar, BaseScene::TAG_GEMS_TEXT)},
        {"top bar: hearts", findTag(kit.topBar, BaseScene::TAG_HP_TEXT)},
        {"top bar: heart countdown", findTag(kit.topBar, BaseScene::TAG_HP_TIME_TEXT)},
        {"top bar: gold", findTag(kit.topBar, BaseScene::TAG_GOLD_TEXT)},
        {"pop-up window: overlay", kit.window ? kit.window->getOverlay() : nullptr},
        {"pop-up window: panel", kit.window ? kit.window->getRoot() : nullptr},
        {"pop-up window: close button", findImage(kit.window, "CloseSelected.png")},
        {"pop-up layer: overlay", kit.heartLayer ? kit.heartLayer->getOverlay() : nullptr},
        {"pop-up layer: panel", kit.heartLayer ? kit.heartLayer->getRoot() : nullptr},
        {"pop-up layer: close button", findImage(kit.heartLayer, "CloseSelected.png")},
        {"pop-up layer: hearts", findName(kit.heartLayer, "Label_Total")},
        {"pop-up layer: countdown", findName(kit.heartLayer, "Label_Time")},
        {"exit dialog: backdrop", dialog ? dialog->getChildren().front() : nullptr},
        {"exit dialog: title", findLabel(dialog, "EXIT THE GAME?")},
        {"exit dialog: YES", yes},
        {"exit dialog: YES button", yes ? yes->getParent() : nullptr},
        {"exit dialog: NO", no},
        {"exit dialog: NO button", no ? no->getParent() : nullptr},
        {"exit dialog: MORE", more},
        {"exit dialog: MORE button", more ? more->getParent() : nullptr},
        {"exit dialog: ad frame", findImage(frame, "android_kuang.png")},
        {"exit dialog: ad picture", findImage(frame, "kit_ad.png")},
        {"message box: panel",
         findImage(kit.messageBox,
                   classic ? "style_classic_ui/Sp_QL_tcDiC.png" : "ui/Sp_QL_tcDiC.png")},
        {"message box: text", findLabel(kit.messageBox, classic ? "120 gems" : "120 diamonds")},
        {"message box: OK button",
         findImage(kit.messageBox,
                   classic ? "style_classic_ui/Bt_QL_xitongdi.png" : "ui/Bt_QL_ok.png")},
        {"page dots", dots, kit.pageDots},
        {"page dots: mark", dots ? dots->getChildren().front() : nullptr, kit.pageDots},
        {"page segments", segments, kit.pageSegments},
        {"page segments: mark", segments ? segments->getChildren().front() : nullptr,
         kit.pageSegments},
        {"list: first row", kit.list ? kit.list->getItem(0) : nullptr},
        {"list: first row's text", findLabel(kit.list, "Song 1")},
        {"list: indicator", kit.list ? kit.list->getIndicatorTrack() : nullptr},
        {"list: indicator bar", kit.list ? kit.list->getIndicatorBar() : nullptr},
        {"badge", kit.badge},
        {"badge: number", kit.badge ? kit.badge->getNumberLabel() : nullptr},
        {"item tooltip: background", kit.itemTips ? kit.itemTips->getBackground() : nullptr},
        {"item tooltip: text", findLabel(kit.itemTips, "slower")},
        {"box tooltip: background", kit.boxTips ? kit.boxTips->getBackground() : nullptr},
        {"box tooltip: text", findLabel(kit.boxTips, "rewards")},
        {"box tooltip: currency icon",
         findImage(kit.boxTips,
                   classic ? "style_classic_res/Sp_QL_HuoBi01.png" : "image/Sp_QL_HuoBi03.png")},
        {"box tooltip: slow-down icon", findImage(kit.boxTips, "Icon/Sp_QL_jdnd.png")},
        {"box tooltip: experience icon", findImage(kit.boxTips, "Icon/Sp_QL_EXPjc.png")},
        {"box tooltip: shield icon", findImage(kit.boxTips, "Icon/Sp_QL_rc.png")},
        {"shaking sprite", kit.shaken},
        {"falling-off shaking sprite", kit.fallingOff},
        {"text field: text", kit.textField ? kit.textField->getLabel() : nullptr},
        {"text field: cursor", kit.textField ? kit.textField->getCursor() : nullptr},
        {"frame animation", kit.animation},
    };
    // The last probe differs by style: the classic box is searched for an Ok caption, the other
    // for a picture inside the box.
    if (classic)
        probes.push_back({"message box: OK title", findLabel(kit.messageBox, "Ok")});
    else
        probes.push_back(
            {"message box: picture", findImage(kit.messageBox, "image/Sp_QL_czcg.png")});
    return probes;
}

TEST_F(KitOnDesktop, EveryPieceDrawsInEachStyle) {
    struct Case {
        const char* name;
        int style;
    };
    for (const Case& c : {Case{"fine", STYLE_FINE}, Case{"classic", STYLE_CLASSIC}}) {
        SCOPED_TRACE(c.name);
        const kit_scene::KitPieces kit = buildKit(c.style);
        // One picture with everything in place, taken first; all probes of this style are judged
        // against it.
        std::unique_ptr<Picture> whole = render("whole.png");
        ASSERT_TRUE(whole->loaded());
        // Saved before the probes run, so the picture can be looked at whatever they find.
        EXPECT_TRUE(keep(std::string("kit_scene_") + c.name + ".png"));
        expectEachDraws(kitProbes(kit, c.style), *whole);
    }
}

TEST_F(KitOnDesktop, EachMessageBoxKindDrawsInItsPlace) {
    struct Case {
        const char* kind;
        // A std::function and not a plain function pointer, because some of the cases capture the
        // callback below.
        std::function<MessageTips*()> create;
        std::vector<const char*> images;
        std::vector<const char*> texts;
        // Tells which backing to expect: a dimming layer as the box's first child, or the band
        // that a toast has in its place.
        bool dimmed;
    };
    // A callback that does nothing but is not empty. That matters because create picks the kind of
    // box by it: two filled callbacks give YES and NO buttons, two empty ones give a toast.
    const MessageTips::Callback any = [] {};
    const Case cases[] = {
        {"OK box",
         [] { return MessageTips::create("Saved", "", nullptr); },
         {"test/TipsBg_01.png"},
         {"Saved", "Ok"},
         true},
        {"confirmation",
         [&] { return MessageTips::create("Buy it?", any, any); },
         {"image/dialogBg.png"},
         {"Buy it?", "YES", "NO"},
         true},
        {"toast",
         [] {
             return MessageTips::create("Not enough gold", MessageTips::Callback(),
                                        MessageTips::Callback());
         },
         {},
         {"Not enough gold"},
         false},
        {"unlock",
         [&] { return MessageTips::createBuyMusic(300, any, any); },
         {"image/dialogBg.png"},
         {"Unlock music 300 golds", "YES", "NO"},
         true},
    };
    // One build serves all four kinds, and the image names in the cases are those expected in this
    // style.
    buildKit(STYLE_FINE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Clears any box already in the scene under this tag, so the lookup below can find only
        // the new one and no older box is drawn behind it.
        scene()->removeChildByTag(MessageTips::TAG_MESSAGE_TIPS, true);
        MessageTips* box = c.create();
        // Nothing here adds the box to the scene: creating it must have done so, under the tag.
        ASSERT_EQ(scene()->getChildByTag(MessageTips::TAG_MESSAGE_TIPS), box);
        kit_scene::placeMessageBox(box);
        std::vector<Probe> probes;
        if (c.dimmed)
            probes.push_back({"dimming", box->getChildren().front()});
        else
            probes.push_back({"band", box->getChildByTag(MessageTips::TAG_TOAST_BAND)});
        // A toast lists no images, so only its band and its text are probed.
        for (const char* image : c.images)
            probes.push_back({image, findImage(box, image)});
        for (const char* text : c.texts)
            probes.push_back({text, findLabel(box, text)});
        std::unique_ptr<Picture> whole = render("whole.png");
        ASSERT_TRUE(whole->loaded());
        expectEachDraws(probes, *whole);
    }
}

}  // namespace

namespace {

// The share of the box's pixels that differ from the scene's background.
double shareOffBackground(const Picture& picture, const SDL_Rect& box) {
    // The box must have an area and lie within the picture: its size is the divisor at the end,
    // and its coordinates go to pixel() without a bounds check.
    int off = 0;
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) {
            const uint8_t* p = picture.pixel(x, y);
            // One channel beyond the tolerance is enough to count the pixel, while small rounding
            // differences in colour are ignored. Alpha is not compared.
            if (std::abs(p[0] - kit_scene::kBackground.r) > kChannelTolerance ||
                std::abs(p[1] - kit_scene::kBackground.g) > kChannelTolerance ||
                std::abs(p[2] - kit_scene::kBackground.b) > kChannelTolerance)
                ++off;
        }
    }
    // The cast comes before the division, which would otherwise give 0 for any partly covered box.
    // For the top bar, 640 by 150 is 96000 pixels, so 960 differing ones give 0.01.
    return double(off) / (box.w * box.h);
}

// The kit's test scene run by the desktop host itself: its --screenshot
// shows every piece in its place, in each style.
TEST(KitOnDesktopHost, TheHostsScreenshotShowsEveryPiece) {
    const std::string program = testing_support::besideTestProgram("kit_screenshot");
    // A program that was not built fails the test here and is not skipped; otherwise the run below
    // would fail with a less helpful message.
    ASSERT_TRUE(!program.empty() && std::filesystem::exists(program))
        << "kit_screenshot is not built";
    // The pieces live in another process, so there are no nodes to ask and the picture is judged
    // by area. A box that covers several pieces passes when one of them draws enough, so it cannot
    // tell which one is missing.
    const struct {
        const char* what;
        SDL_Rect box;  // picture pixels, y down
    } pieces[] = {
        {"top bar", {0, 0, 640, 150}},
        {"pop-up window, layer, exit dialog, message box", {0, 150, 640, 290}},
        {"list view", {10, 460, 210, 310}},
        {"tooltips", {240, 450, 380, 320}},
        {"page dots", {40, 810, 140, 90}},
        {"badge", {255, 835, 130, 125}},
        {"shaken stars", {410, 840, 220, 100}},
        {"text field", {60, 990, 180, 60}},
        {"frame animation", {450, 975, 100, 100}},
    };
    // The empty string passes no style option, and that run is labelled fine.
    for (const char* style : {"", "--classic"}) {
        SCOPED_TRACE(*style ? style : "fine");
        // Each run gets its own folder for both saved data and screenshot, so the second style
        // starts without data from the first and cannot pass on its picture.
        testing_support::TempDir dir;
        const std::string shot = dir.path() + "kit.png";
        // Language and seed are fixed to make the picture repeatable. The paths stand in single
        // quotes so that a space in them does not split the command.
        const testing_support::ProgramRun run = testing_support::runCommand(
            "'" + program + "' " + style + " --headless --lang en --seed 7 --data '" + dir.path() +
            "' --frames 70 --screenshot '" + shot + "'");
        // Checked before the picture is opened, so a failed run shows the program's own output and
        // not just a file that would not load.
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const Picture picture(shot);
        ASSERT_TRUE(picture.loaded()) << IMG_GetError();
        // The boxes above are fixed pixel positions, so they fit only a picture of the expected
        // size; in a smaller one the pixel loop could run past the edge.
        ASSERT_EQ(picture.width(), testing_support::kScreenWidth);
        ASSERT_EQ(picture.height(), testing_support::kScreenHeight);
        for (const auto& piece : pieces)
            EXPECT_GT(shareOffBackground(picture, piece.box), kMinChangedShare) << piece.what;
    }
}

}  // namespace
