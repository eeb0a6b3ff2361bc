#pragma once

// Shared by the song-list suites: the real director headless, an in-memory
// store, English, the recording audio engine, the shipped tables and the
// generated art, and a scratch folder searched first where a test writes its
// own catalogue (Configure.json and Music.json of test songs that play a
// shipped score). A page is shown on the song-selection screen, opened on its
// challenge tab so that the page under test is the only list.

#include <functional>
#include <string>
#include <vector>

#include "Classes/game/play_fixture.h"
#include "engine/base/geometry.h"
#include "select/SongListPages.h"

namespace eng {
class Layer;
namespace ui {
class TableViewCell;
}
}  // namespace eng

// One catalogue row; its Music.json record is written unless told otherwise.
struct TestCatalogueSong {
    int id = 0;       // Configure.json ID
    int musicId = 0;  // Music.json key, also the store's key of the song
    int limit = 1;
    int price = 0;
    bool rare = false;
    int isNew = 0;
    bool inMusicTable = true;
};

// The four pages, for tables of cases.
struct PageKind {
    const char* name;
    std::function<SongListPage*()> create;
};
const std::vector<PageKind>& allPageKinds();

class SongListFixture : public PlayFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the catalogue by `songs` and reloads the game data.
    void writeCatalogue(const std::vector<TestCatalogueSong>& songs);
    // `count` open common songs, and as many rare ones.
    static std::vector<TestCatalogueSong> openSongs(int count);

    // The song-selection screen on its challenge tab, running. The first one
    // finds the newcomer guide finished, unless playAsNewcomer() came before.
    void showScreen();
    void playAsNewcomer() { newcomer_ = true; }
    // The page built and added to the screen (shown first when it is not);
    // one frame runs.
    SongListPage* showPage(const std::function<SongListPage*()>& create);
    // The page removed from the screen, as a tab change does.
    void leavePage(SongListPage*& page);
    eng::Layer* screen() const;

    static eng::ui::TableViewCell* cell(SongListPage* page, long idx);
    // The row's piece by tag (on the row's background); null when missing.
    static eng::Node* rowPiece(SongListPage* page, long idx, int tag);
    // The row's start button, a button child of the background without a tag.
    static eng::Node* startButton(SongListPage* page, long idx);
    // The window point at the middle of a node.
    static eng::Vec2 centreOf(const eng::Node* node);
    void tapNode(const eng::Node* node);
    // The confirmation box's YES, in window points.
    void tapConfirmationYes();

  private:
    bool newcomer_ = false;
    bool guideSet_ = false;
};
