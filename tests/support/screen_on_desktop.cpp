/*
 * Saves the running scene to a picture file, reads it back as RGBA bytes and checks that chosen
 * nodes leave pixels of their own on it. SetUp makes the environment and the renderer; a test then
 * picks a look, builds its scene, fetches nodes with the find functions and hands them over as
 * probes. expectEachDraws compares one whole picture with others taken while probes are hidden, so
 * the scene must not change otherwise in between. Writable path, device language and game
 * singletons are process-wide, which is why TearDown puts back or releases what a test replaced.
 */
#include "support/screen_on_desktop.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "GameSingletons.h"
#include "data/DataManager.h"
#include "data/PlayerTypes.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame_cache.h"
#include "engine/scene/texture.h"

namespace testing_support {
namespace {

// The node's content rectangle in picture pixels (y down), cut to the picture.
SDL_Rect pixelBox(const eng::Node& node) {
    const eng::AffineTransform toWorld = node.getNodeToWorldTransform();
    const eng::Size size = node.getContentSize();
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    // All four corners are needed, since under a rotation any of them can be the outermost one.
    for (const eng::Vec2& corner :
         {eng::Vec2(0, 0), eng::Vec2(size.width, 0), eng::Vec2(0, size.height),
          eng::Vec2(size.width, size.height)}) {
        const eng::Vec2 world = toWorld.apply(corner);
        left = std::min(left, world.x);
        right = std::max(right, world.x);
        bottom = std::min(bottom, world.y);
        top = std::max(top, world.y);
    }
    // Rounds outwards so partly covered pixels count, and flips y: a node from y 100 to 150
    // becomes rows 1136 - 150 = 986 up to 1136 - 100 = 1036. A node wholly right of the picture,
    // say x 700 to 750, gets x0 = 700 and x1 = 640, and the width is then raised from -60 to 0.
    const int x0 = std::max(0, int(std::floor(left)));
    const int x1 = std::min(kScreenWidth, int(std::ceil(right)));
    const int y0 = std::max(0, int(std::floor(kScreenHeight - top)));
    const int y1 = std::min(kScreenHeight, int(std::ceil(kScreenHeight - bottom)));
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The box of the node and all its visible descendants: where hiding it can
// change the picture.
SDL_Rect subtreeBox(const eng::Node& node) {
    SDL_Rect box = pixelBox(node);
    for (const eng::Node* child : node.getChildren()) {
        // A hidden child is skipped with everything below it, as it draws nothing. SDL_UnionRect
        // ignores an empty rectangle, so nodes without a size don't stretch the box.
        if (child->isVisible()) {
            const SDL_Rect inner = subtreeBox(*child);
            SDL_UnionRect(&box, &inner, &box);
        }
    }
    return box;
}

// Share of the box's pixels that differ between the pictures, 0 for an empty box.
// RgbaPicture::pixel checks no bounds, so both pictures must be loaded and contain the box;
// pixelBox cuts its boxes to the screen size for this.
double changedShare(const RgbaPicture& a, const RgbaPicture& b, const SDL_Rect& box) {
    if (box.w == 0 || box.h == 0)
        return 0;
    long changed = 0;
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) {
            const uint8_t* p = a.pixel(x, y);
            const uint8_t* q = b.pixel(x, y);
            // Alpha is left out, and the break counts a pixel once however many channels moved. A
            // difference of 8 is still tolerated, 9 counts.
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

}  // namespace

const ScreenLook kScreenLooks[4] = {
    {"fine_en", STYLE_FINE, eng::Language::English},
    {"fine_zh", STYLE_FINE, eng::Language::Chinese},
    {"classic_en", STYLE_CLASSIC, eng::Language::English},
    {"classic_zh", STYLE_CLASSIC, eng::Language::Chinese},
};

std::string besideTestProgram(const std::string& name) {
    // On Linux this link names the running program, so the result doesn't depend on the working
    // directory. The error code overload reports failure without throwing.
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : (self.parent_path() / name).string();
}

eng::Node* findNode(eng::Node* root, const std::function<bool(eng::Node*)>& match) {
    if (root == nullptr)
        return nullptr;
    if (match(root))
        return root;
    // A whole subtree is searched before the next sibling, so with several matches the earliest in
    // this order wins.
    for (eng::Node* child : root->getChildren())
        if (eng::Node* found = findNode(child, match))
            return found;
    return nullptr;
}

eng::Node* findImage(eng::Node* root, const std::string& path) {
    return findNode(root, [&](eng::Node* node) {
        auto* sprite = dynamic_cast<eng::Sprite*>(node);
        if (sprite == nullptr || !sprite->isVisible() || sprite->getTexture() == nullptr)
            return false;
        const std::string& name = sprite->getTexture()->getPath();
        // The size check comes first because the unsigned subtraction would wrap for a longer
        // `path`. With "a/b/tile.png" and "tile.png" the comparison starts at 12 - 8 = 4. Only the
        // sprite's own visibility was tested, not that of its parents.
        return name.size() >= path.size() &&
               name.compare(name.size() - path.size(), path.size(), path) == 0;
    });
}

eng::Node* findLabel(eng::Node* root, const std::string& text) {
    return findNode(root, [&](eng::Node* node) {
        auto* label = dynamic_cast<eng::Label*>(node);
        // Unlike findImage, this accepts hidden labels too.
        return label != nullptr && label->getString().find(text) != std::string::npos;
    });
}

eng::Node* findTag(eng::Node* root, int tag) {
    return findNode(root, [tag](eng::Node* node) { return node->getTag() == tag; });
}

eng::Node* findName(eng::Node* root, const std::string& name) {
    return findNode(root, [&](eng::Node* node) { return node->getName() == name; });
}

ScreenOnDesktop::ScreenOnDesktop() = default;
ScreenOnDesktop::~ScreenOnDesktop() = default;

void ScreenOnDesktop::SetUp() {
    DirectorFixture::SetUp();
    ASSERT_FALSE(dir_.path().empty());
    eng::FileUtils& files = eng::FileUtils::instance();
    // Remembered before the switch, so TearDown can restore it; until then the writable path lies
    // inside the temp folder that goes with the fixture.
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
    renderer_ = eng::SdlRenderer::createOffscreen(kScreenWidth, kScreenHeight);
    ASSERT_NE(renderer_, nullptr);
}

void ScreenOnDesktop::TearDown() {
    renderer_.reset();
    runScene(eng::Scene::create());  // the screen goes before its caches
    eng::SpriteFrameCache::instance().removeAllSpriteFrames();
    releaseGameSingletons();
    // The outer optional is empty when useLanguage never ran; the inner one holds what
    // overrideLanguage returned, itself possibly empty. It is undone before the environment goes,
    // because it was laid over the environment's language.
    if (previousLanguage_)
        eng::Device::overrideLanguage(*previousLanguage_);
    environment_.reset();
    eng::FileUtils::instance().setWritablePath(previousWritable_);
    DirectorFixture::TearDown();
}

void ScreenOnDesktop::useLanguage(eng::Language language) {
    std::optional<eng::Language> before = eng::Device::overrideLanguage(language);
    // Only the first call stores the old value, so running through several looks still leads back
    // to the language from before the first.
    if (!previousLanguage_)
        previousLanguage_ = before;
    releaseGameSingletons();
}

bool ScreenOnDesktop::save(const std::string& path) {
    return renderer_->renderToImage(path, kScreenWidth, kScreenHeight);
}

// Failures here don't stop the test, so a caller must ask loaded() before reading sizes or pixels.
// A name can be reused: an earlier picture is already in memory when its file is overwritten.
std::unique_ptr<RgbaPicture> ScreenOnDesktop::render(const std::string& name) {
    const std::string path = dir_.path() + name;
    EXPECT_TRUE(save(path)) << logs_;
    auto picture = std::make_unique<RgbaPicture>(path);
    EXPECT_TRUE(picture->loaded()) << IMG_GetError();
    return picture;
}

void ScreenOnDesktop::useLook(const ScreenLook& look) {
    // The language goes first because useLanguage releases the game's singletons; the style must
    // be set on the DataManager the new screen will use. Call this before building the screen, as
    // it replaces the running scene.
    useLanguage(look.language);
    runScene(eng::Scene::create());
    DataManager::getInstance()->setStyle(look.style);
}

void ScreenOnDesktop::renderKept(const std::string& name, const std::vector<Probe>& probes) {
    std::unique_ptr<RgbaPicture> whole = render("whole.png");
    ASSERT_TRUE(whole->loaded());
    EXPECT_TRUE(keep(name));
    expectEachDraws(probes, *whole);
}

bool ScreenOnDesktop::keep(const std::string& name) {
    const std::string path = besideTestProgram(name);
    return !path.empty() && save(path);
}

// Hiding probes one by one would cost a render each, so probes that can't touch each other share
// one. With A and B apart and C overlapping A, the groups are {A, B} and {C}: two renders for
// three probes.
void ScreenOnDesktop::expectEachDraws(const std::vector<Probe>& probes, const RgbaPicture& whole) {
    struct Placed {
        const Probe* probe;
        SDL_Rect box;
        SDL_Rect reach;
    };
    std::vector<std::vector<Placed>> groups;
    for (const Probe& probe : probes) {
        // Leaves before anything has been hidden, so a missing node doesn't alter the scene.
        ASSERT_NE(probe.node, nullptr) << probe.what << " is missing\n" << logs_;
        const SDL_Rect box = pixelBox(probe.area ? *probe.area : *probe.node);
        SDL_Rect reach = subtreeBox(*probe.node);
        // The area may lie outside the node's own subtree, so its box is added: no other probe of
        // the group may change pixels there either.
        SDL_UnionRect(&reach, &box, &reach);
        auto apart = [&](const std::vector<Placed>& group) {
            return std::none_of(group.begin(), group.end(), [&](const Placed& other) {
                return SDL_HasIntersection(&reach, &other.reach);
            });
        };
        // First fit: the probe joins the earliest group whose members are all clear of its reach,
        // or opens a new one.
        auto group = std::find_if(groups.begin(), groups.end(), apart);
        if (group == groups.end())
            group = groups.insert(groups.end(), std::vector<Placed>());
        group->push_back({&probe, box, reach});
    }
    for (const std::vector<Placed>& group : groups) {
        for (const Placed& placed : group)
            placed.probe->node->setVisible(false);
        std::unique_ptr<RgbaPicture> without = render("without.png");
        // Shown again before the assertion below can return, and before the next group is rendered
        // against the same whole picture. Probed nodes should be visible to begin with, since they
        // end up visible.
        for (const Placed& placed : group)
            placed.probe->node->setVisible(true);
        ASSERT_TRUE(without->loaded());
        for (const Placed& placed : group) {
            const SDL_Rect& box = placed.box;
            // A probe with an empty box has a share of 0 and fails. In a box of 40 x 25 pixels, 30
            // changed ones give 0.03 and just pass.
            EXPECT_GE(changedShare(whole, *without, box), kMinChangedShare)
                << placed.probe->what << " draws nothing in its box (" << box.x << ", " << box.y
                << ", " << box.w << " x " << box.h << ")";
        }
    }
}

}  // namespace testing_support
