#pragma once

// Shared by the challenge entry window and attempts shop suites: the play
// fixture (headless director, English, recording audio) with test songs for
// the three modes, the song list as the current screen, a clock pinned to
// whole seconds, the instrument's notes loaded and helpers to find, tap and read widgets.
//
// Songs: HandSpeed 1101; ZeroError 2001, 2101 and 2201, one per difficulty,
// MaxPoint 100, 100 and 200 (a cycle total of 400); the StarChallenge ladder
// 3001..3010. Their Music.json names are "Song <competitive id>".

#include <functional>
#include <string>
#include <vector>

#include "Classes/game/play_fixture.h"
#include "engine/scene/label.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"

class ChallengeWindowFixture : public PlayFixture {
  protected:
    static constexpr int kNow = 1767225600 + 3600;  // local seconds the tests run at
    static constexpr int TAG_CHALLENGE_WIN = 301;

    struct ChallengeRow {
        int id;
        int musicId;  // 0: a song missing from Music.json
        int maxPoint;
    };

    void SetUp() override;

    // The default rows, or others (every row's song gets a Music.json row
    // unless its musicId is 0).
    void writeChallengeSongs();
    void writeChallengeSongs(const std::vector<ChallengeRow>& rows);
    static std::vector<ChallengeRow> defaultRows();

    // The song list as the current screen layer (built once).
    eng::Layer* songList();
    // Local "now" for DataManager, as an integer second.
    void setNow(int localSeconds);
    // The mode's stored cycle start, `elapsed` seconds before kNow; now is
    // set to kNow.
    void startCycle(int mode, int elapsed);

    // Every label or text string below `root`, depth first.
    static std::vector<std::string> texts(eng::Node* root);
    static std::string textOf(eng::Node* parent, int tag);
    static bool hasText(eng::Node* root, const std::string& text);
    static std::string textureOf(eng::Node* node);
    // The first node below `root` that `match` accepts, depth first.
    static eng::Node* find(eng::Node* root, const std::function<bool(eng::Node*)>& match);
    // A tap at the middle of a node's box; one frame runs.
    void tapOn(const eng::Node* node);
    // The shown message box, or null.
    eng::Node* messageBox();
    // Taps the message box's first button.
    void tapMessageOk();
    // How often the button sound played: every effect so far, as nothing
    // else on these screens plays one.
    int buttonClicks();
    // Whether the play screen replaced the song list after the transition.
    bool playScreenShown();

  private:
    eng::Layer* songList_ = nullptr;
};
