#pragma once

// Shared by the play-screen suites: the real director headless, an in-memory
// store, English, the recording audio engine, a seeded random source, every
// log line caught, and a scratch folder searched before the shipped and
// generated resources, where tests write their own songs.
//
// A test song is one Music.json row (with a Configure.json catalogue row and,
// for challenges, a CompetitiveMode.json row) and a score in the score
// notation (docs/formats.md). Writing songs replaces those three tables with
// the test's own rows; every other table is the shipped one.

#include <optional>
#include <string>
#include <vector>

#include "data/DekaronDataManager.h"
#include "engine/backend/headless/headless_environment.h"
#include "engine/base/geometry.h"
#include "support/director_fixture.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

class MainGame;
class TileBase;
class Tiles;

struct TestSong {
    int musicId = 901;        // Music.json id; its catalogue id is musicId + 10000
    int competitiveId = 0;    // CompetitiveMode.json id (0: no challenge row)
    int competitiveType = 0;  // 101..103 for the challenge row
    int speedPvp = 100;       // the challenge row's SpeedPVP
    int speed = 100;          // x 10 pixels per second
    int noteNum = 6;
    std::string speedUp;       // "share|speed,share|speed"
    std::string backgroundUp;  // "(r,g,b)|(r,g,b)"
    std::string background = "(10,20,30)";
    int normalNum = 100;
    std::string name = "Test Song";
    std::string notation = "C4 D4 E4 F4 G4 A4 B4 C5 ~r";
    // False: only the challenge row is written, naming a Music record that
    // does not exist.
    bool inMusicTable = true;
};

class PlayFixture : public testing_support::DirectorFixture {
  protected:
    static constexpr float W = 640;
    static constexpr float H = 1136;

    void SetUp() override;
    void TearDown() override;

    // Writes the songs' table rows and scores (replacing earlier ones) and
    // reloads the game data. Fails the test on a notation error.
    void writeSongs(const std::vector<TestSong>& songs);
    // Any file under the scratch folder ("English_Json/Item.json", pictures).
    void writeFile(const std::string& relative, const std::string& text);

    // Parses the song and builds the play screen through scene switching (as
    // the song list does), without a transition; one frame runs. Classic
    // takes the catalogue song of `musicId`; HandSpeed the listed challenge
    // ids in order; ZeroError and StarChallenge the challenge id. Null when
    // the play screen could not be built.
    MainGame* startClassic(int musicId = 901);
    MainGame* startChallenge(GameType type, const std::vector<int>& competitiveIds);
    // A classic game of a shipped song, by its Configure.json id (no songs written).
    MainGame* startCatalogueSong(int catalogueId);

    // Finishes the newcomer guide (so start taps charge and slots show).
    void finishNewbieGuide();
    void setStyle(int style);
    // Owned count and armed flag of a play item.
    void giveItem(int itemId, int count, bool armed);

    // The play screen on the running scene, or null.
    MainGame* game() const;
    // Replaces the play screen by an empty scene; a case that writes new songs
    // calls it first, so no screen still reads the replaced song data.
    void leavePlayScreen();

    // The row objects of a row holder, in child order; the first one or null.
    static std::vector<Tiles*> rowObjects(const eng::Node* row);
    static Tiles* firstTile(const eng::Node* row);
    static TileBase* pending(const MainGame* play, size_t i);
    // Moves the field so that pending row i has its bottom at window y; no
    // frame runs, so positions stay exact.
    static void pin(MainGame* play, size_t i, float y);
    // Window position of a node's local point.
    static eng::Vec2 windowPoint(const eng::Node* node, eng::Vec2 local = {});
    // The window point at the middle of a tile's lowest segment.
    static eng::Vec2 tileCentre(const Tiles* tile);

    eng::RecordingAudio& audio() { return environment_->audio(); }
    // Paths of the effects played, oldest first.
    std::vector<std::string> playedEffects() const;
    bool logged(const std::string& part) const { return logs.logged(part); }

    testing_support::LogCapture logs;

  private:
    // Loads the chosen instrument, parses the song of the set game type and
    // builds the play screen through scene switching.
    MainGame* openPlayScreen();

    testing_support::TempDir dir_;
    std::optional<eng::HeadlessEnvironment> environment_;
};
