#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/headless/headless_environment.h"
#include "engine/platform/device.h"
#include "support/director_fixture.h"
#include "support/log_capture.h"
#include "support/rgba_picture.h"
#include "support/temp_dir.h"

namespace eng {
class Node;
class SdlRenderer;
}  // namespace eng

namespace testing_support {

// What a piece of a screen must draw: hiding `node` must change the picture
// inside the box of `area` (the node itself unless given: a draw node has no
// size of its own).
struct Probe {
    std::string what;
    eng::Node* node = nullptr;
    eng::Node* area = nullptr;
};

// Depth first, the first node below `root` (or `root` itself) that `match`
// accepts; null for a null root.
eng::Node* findNode(eng::Node* root, const std::function<bool(eng::Node*)>& match);
// The visible sprite whose texture path ends with `path`.
eng::Node* findImage(eng::Node* root, const std::string& path);
// The label whose text contains `text`.
eng::Node* findLabel(eng::Node* root, const std::string& text);
eng::Node* findTag(eng::Node* root, int tag);
eng::Node* findName(eng::Node* root, const std::string& name);

// The looks a screen is checked in: each interface style in each language.
struct ScreenLook {
    const char* name;  // "fine_en", "fine_zh", "classic_en", "classic_zh"
    int style;         // STYLE_FINE or STYLE_CLASSIC
    eng::Language language;
};
extern const ScreenLook kScreenLooks[4];

// The design area, which a screenshot holds pixel for pixel.
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 1136;
// A pixel counts as drawn by a node when hiding the node moves a channel by more.
constexpr int kChannelTolerance = 8;
// Share of its box that a node must change; small glyphs at a quarter scale
// still cover more.
constexpr double kMinChangedShare = 0.03;

// `name` in the test program's folder (where pictures are kept to look at);
// empty when that folder is unknown.
std::string besideTestProgram(const std::string& name);

// The real director headless, drawn by the SDL renderer offscreen as the
// desktop's --screenshot draws: the game's own tables and the generated art
// (the default search paths), a fresh in-memory store, English, the random
// source seeded with 7 and the game's singletons released before and after.
// A screen test builds its screen into scene() (runScene), renders it and
// asks that every piece puts its own pixels on the picture, which fails when
// an image is missing from the generated art or a font does not draw.
class ScreenOnDesktop : public DirectorFixture {
  protected:
    ScreenOnDesktop();
    ~ScreenOnDesktop() override;

    void SetUp() override;
    void TearDown() override;

    // Another device language from now on; the game's singletons are
    // released so the tables are read again in it.
    void useLanguage(eng::Language language);

    // The running scene drawn and read back (saved in the test's temp folder
    // under `name`).
    std::unique_ptr<RgbaPicture> render(const std::string& name);
    // Saves the running scene next to the test program as `name`, for
    // people to look at; false when it could not be saved.
    bool keep(const std::string& name);

    // A fresh empty running scene in the look's language and interface style.
    void useLook(const ScreenLook& look);
    // The running scene drawn, kept beside the test program as `name` and
    // each probe checked to draw (expectEachDraws).
    void renderKept(const std::string& name, const std::vector<Probe>& probes);

    // Every probe's node must change its box when hidden. Probes whose reach
    // (their box and every box of the hidden subtree) is apart are hidden in
    // the same picture, so no probe takes another's pixels for its own.
    void expectEachDraws(const std::vector<Probe>& probes, const RgbaPicture& whole);

    LogCapture logs_;

  private:
    bool save(const std::string& path);

    TempDir dir_;
    std::unique_ptr<eng::SdlRenderer> renderer_;
    std::string previousWritable_;
    std::optional<eng::HeadlessEnvironment> environment_;
    std::optional<std::optional<eng::Language>> previousLanguage_;
};

}  // namespace testing_support
