// The whole UI kit drawn by the SDL renderer offscreen, as the desktop host's
// --screenshot draws it: every piece must put its own pixels on the picture,
// which fails when an image it shows is missing from the generated art or a
// font does not draw. The pictures are kept next to the test program
// (kit_scene_<style>.png) for looking at.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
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
#include "GameSingletons.h"
#include "data/DataManager.h"
#include "data/PlayerTypes.h"
#include "engine/backend/headless/headless_environment.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/platform/device.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/label.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame_cache.h"
#include "engine/scene/texture.h"
#include "engine/ui/layout.h"
#include "kit_scene.h"
#include "support/desktop_runner.h"
#include "support/director_fixture.h"
#include "support/log_capture.h"
#include "support/rgba_picture.h"
#include "support/temp_dir.h"

namespace {

constexpr int kWidth = 640;  // the design area, pixel for pixel, as the host saves it
constexpr int kHeight = 1136;
// A pixel counts as drawn by a node when hiding the node moves a channel by more.
constexpr int kChannelTolerance = 8;
// Share of its box that a node must change; small glyphs at a quarter scale
// still cover more.
constexpr double kMinChangedShare = 0.03;

using Picture = testing_support::RgbaPicture;

// What a piece must draw: hiding `node` must change the picture inside the
// box of `area` (the node itself unless given: a draw node has no size).
struct Probe {
    std::string what;
    eng::Node* node = nullptr;
    eng::Node* area = nullptr;
};

// The node's content rectangle in picture pixels (y down), cut to the picture.
SDL_Rect pixelBox(const eng::Node& node) {
    const eng::AffineTransform toWorld = node.getNodeToWorldTransform();
    const eng::Size size = node.getContentSize();
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const eng::Vec2& corner :
         {eng::Vec2(0, 0), eng::Vec2(size.width, 0), eng::Vec2(0, size.height),
          eng::Vec2(size.width, size.height)}) {
        const eng::Vec2 world = toWorld.apply(corner);
        left = std::min(left, world.x);
        right = std::max(right, world.x);
        bottom = std::min(bottom, world.y);
        top = std::max(top, world.y);
    }
    const int x0 = std::max(0, int(std::floor(left)));
    const int x1 = std::min(kWidth, int(std::ceil(right)));
    const int y0 = std::max(0, int(std::floor(kHeight - top)));
    const int y1 = std::min(kHeight, int(std::ceil(kHeight - bottom)));
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The box of the node and all its visible descendants: where hiding it can
// change the picture.
SDL_Rect subtreeBox(const eng::Node& node) {
    SDL_Rect box = pixelBox(node);
    for (const eng::Node* child : node.getChildren()) {
        if (child->isVisible()) {
            const SDL_Rect inner = subtreeBox(*child);
            SDL_UnionRect(&box, &inner, &box);
        }
    }
    return box;
}

double changedShare(const Picture& a, const Picture& b, const SDL_Rect& box) {
    if (box.w == 0 || box.h == 0)
        return 0;
    long changed = 0;
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) {
            const uint8_t* p = a.pixel(x, y);
            const uint8_t* q = b.pixel(x, y);
            for (int c = 0; c < 3; ++c) {
                if (std::abs(int(p[c]) - int(q[c])) > kChannelTolerance) {
                    ++changed;
                    break;
                }
            }
        }
    }
    return double(changed) / (double(box.w) * box.h);
}

// Depth first, the first node below `root` (or itself) that `match` accepts.
eng::Node* findNode(eng::Node* root, const std::function<bool(eng::Node*)>& match) {
    if (root == nullptr)
        return nullptr;
    if (match(root))
        return root;
    for (eng::Node* child : root->getChildren())
        if (eng::Node* found = findNode(child, match))
            return found;
    return nullptr;
}

// The visible sprite showing the picture `path` (the texture's name ends so).
eng::Node* findImage(eng::Node* root, const std::string& path) {
    return findNode(root, [&](eng::Node* node) {
        auto* sprite = dynamic_cast<eng::Sprite*>(node);
        if (sprite == nullptr || !sprite->isVisible() || sprite->getTexture() == nullptr)
            return false;
        const std::string& name = sprite->getTexture()->getPath();
        return name.size() >= path.size() &&
               name.compare(name.size() - path.size(), path.size(), path) == 0;
    });
}

// The label whose text contains `text`.
eng::Node* findLabel(eng::Node* root, const std::string& text) {
    return findNode(root, [&](eng::Node* node) {
        auto* label = dynamic_cast<eng::Label*>(node);
        return label != nullptr && label->getString().find(text) != std::string::npos;
    });
}

eng::Node* findTag(eng::Node* root, int tag) {
    return findNode(root, [tag](eng::Node* node) { return node->getTag() == tag; });
}

eng::Node* findName(eng::Node* root, const std::string& name) {
    return findNode(root, [&](eng::Node* node) { return node->getName() == name; });
}

std::string keptPicturePath(const std::string& name) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : (self.parent_path() / name).string();
}

class KitOnDesktop : public testing_support::DirectorFixture {
  protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        ASSERT_FALSE(dir_.path().empty());
        // The game's own tables and the generated art, as the desktop finds them.
        eng::FileUtils& files = eng::FileUtils::instance();
        previousWritable_ = files.getWritablePath();
        files.setWritablePath(dir_.path() + "writable/");
        eng::HeadlessEnvironment::Options options;
        options.store = eng::KeyValueStore::createInMemory();
        options.language = eng::Language::English;
        options.seed = 7;
        options.searchPaths = std::vector<std::string>();
        options.emptyTextureCache = true;
        environment_.emplace(std::move(options));
        releaseGameSingletons();
        renderer_ = eng::SdlRenderer::createOffscreen(kWidth, kHeight);
        ASSERT_NE(renderer_, nullptr);
    }
    void TearDown() override {
        renderer_.reset();
        runScene(eng::Scene::create());  // the kit goes before its caches
        eng::SpriteFrameCache::instance().removeAllSpriteFrames();
        releaseGameSingletons();
        environment_.reset();
        eng::FileUtils::instance().setWritablePath(previousWritable_);
        DirectorFixture::TearDown();
    }

    // A fresh running scene holding the kit in `style`, its openings over.
    kit_scene::KitPieces buildKit(int style) {
        runScene(eng::Scene::create());
        DataManager::getInstance()->setStyle(style);
        kit_scene::KitPieces kit = kit_scene::addKit(scene());
        stepSeconds(kit_scene::kSettleSeconds);
        return kit;
    }

    bool save(const std::string& path) { return renderer_->renderToImage(path, kWidth, kHeight); }
    std::unique_ptr<Picture> render(const std::string& name) {
        const std::string path = dir_.path() + name;
        EXPECT_TRUE(save(path)) << logs_;
        auto picture = std::make_unique<Picture>(path);
        EXPECT_TRUE(picture->loaded()) << IMG_GetError();
        return picture;
    }

    // Every probe's node must change its box when hidden. Probes whose reach
    // (their box and every box in the hidden subtree) is apart are hidden in
    // the same picture, so no probe can take another's pixels for its own.
    void expectEachDraws(const std::vector<Probe>& probes, const Picture& whole) {
        struct Placed {
            const Probe* probe;
            SDL_Rect box;
            SDL_Rect reach;
        };
        std::vector<std::vector<Placed>> groups;
        for (const Probe& probe : probes) {
            ASSERT_NE(probe.node, nullptr) << probe.what << " is missing\n" << logs_;
            const SDL_Rect box = pixelBox(probe.area ? *probe.area : *probe.node);
            SDL_Rect reach = subtreeBox(*probe.node);
            SDL_UnionRect(&reach, &box, &reach);
            auto apart = [&](const std::vector<Placed>& group) {
                return std::none_of(group.begin(), group.end(), [&](const Placed& other) {
                    return SDL_HasIntersection(&reach, &other.reach);
                });
            };
            auto group = std::find_if(groups.begin(), groups.end(), apart);
            if (group == groups.end())
                group = groups.insert(groups.end(), std::vector<Placed>());
            group->push_back({&probe, box, reach});
        }
        for (const std::vector<Placed>& group : groups) {
            for (const Placed& placed : group)
                placed.probe->node->setVisible(false);
            std::unique_ptr<Picture> without = render("without.png");
            for (const Placed& placed : group)
                placed.probe->node->setVisible(true);
            ASSERT_TRUE(without->loaded());
            for (const Placed& placed : group) {
                const SDL_Rect& box = placed.box;
                EXPECT_GE(changedShare(whole, *without, box), kMinChangedShare)
                    << placed.probe->what << " draws nothing in its box (" << box.x << ", " << box.y
                    << ", " << box.w << " x " << box.h << ")";
            }
        }
    }

    testing_support::LogCapture logs_;

  private:
    testing_support::TempDir dir_;
    std::unique_ptr<eng::SdlRenderer> renderer_;
    std::string previousWritable_;
    std::optional<eng::HeadlessEnvironment> environment_;
};

std::vector<Probe> kitProbes(const kit_scene::KitPieces& kit, int style) {
    eng::Node* dialog = kit.exitDialog;
    eng::Node* frame =
        dialog ? dialog->getChildByTag(DialogueTipForAndroid::TAG_AD_FRAME) : nullptr;
    eng::Node* yes = findLabel(dialog, "YES");
    eng::Node* no = findLabel(dialog, "NO");
    eng::Node* more = findLabel(dialog, "MORE");
    eng::Node* dots = kit.pageDots ? kit.pageDots->getChildren().front() : nullptr;
    eng::Node* segments = kit.pageSegments ? kit.pageSegments->getChildren().front() : nullptr;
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
        {"box tooltip: gold icon",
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
        std::unique_ptr<Picture> whole = render("whole.png");
        ASSERT_TRUE(whole->loaded());
        const std::string kept = keptPicturePath(std::string("kit_scene_") + c.name + ".png");
        if (!kept.empty()) {
            EXPECT_TRUE(save(kept));
        }
        expectEachDraws(kitProbes(kit, c.style), *whole);
    }
}

TEST_F(KitOnDesktop, EachMessageBoxKindDrawsInItsPlace) {
    struct Case {
        const char* kind;
        std::function<MessageTips*()> create;
        std::vector<const char*> images;
        std::vector<const char*> texts;
        bool dimmed;
    };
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
    buildKit(STYLE_FINE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        scene()->removeChildByTag(MessageTips::TAG_MESSAGE_TIPS, true);
        MessageTips* box = c.create();
        ASSERT_EQ(scene()->getChildByTag(MessageTips::TAG_MESSAGE_TIPS), box);
        kit_scene::placeMessageBox(box);
        std::vector<Probe> probes;
        if (c.dimmed)
            probes.push_back({"dimming", box->getChildren().front()});
        else
            probes.push_back({"band", box->getChildByTag(MessageTips::TAG_TOAST_BAND)});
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
    int off = 0;
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) {
            const uint8_t* p = picture.pixel(x, y);
            if (std::abs(p[0] - kit_scene::kBackground.r) > kChannelTolerance ||
                std::abs(p[1] - kit_scene::kBackground.g) > kChannelTolerance ||
                std::abs(p[2] - kit_scene::kBackground.b) > kChannelTolerance)
                ++off;
        }
    }
    return double(off) / (box.w * box.h);
}

// The kit's test scene run by the desktop host itself: its --screenshot
// shows every piece in its place, in each style.
TEST(KitOnDesktopHost, TheHostsScreenshotShowsEveryPiece) {
    const std::string program = keptPicturePath("kit_screenshot");
    ASSERT_TRUE(!program.empty() && std::filesystem::exists(program))
        << "kit_screenshot is not built";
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
    for (const char* style : {"", "--classic"}) {
        SCOPED_TRACE(*style ? style : "fine");
        testing_support::TempDir dir;
        const std::string shot = dir.path() + "kit.png";
        const testing_support::ProgramRun run = testing_support::runCommand(
            "'" + program + "' " + style + " --headless --lang en --seed 7 --data '" + dir.path() +
            "' --frames 70 --screenshot '" + shot + "'");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const Picture picture(shot);
        ASSERT_TRUE(picture.loaded()) << IMG_GetError();
        ASSERT_EQ(picture.width(), kWidth);
        ASSERT_EQ(picture.height(), kHeight);
        for (const auto& piece : pieces)
            EXPECT_GT(shareOffBackground(picture, piece.box), kMinChangedShare) << piece.what;
    }
}

}  // namespace
