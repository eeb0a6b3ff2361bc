#pragma once

// Shared by the result-screen suites: the real director headless, an
// in-memory store whose day has begun, English unless a test switches, the recording audio
// engine, the shipped tables, layouts and generated art, a temp folder as the
// writable path, every log line caught and the Java test double recording the
// bridge's calls. The game's singletons start and end deleted.

#include <optional>
#include <string>
#include <vector>

#include "data/DekaronDataManager.h"
#include "data/PlayerTypes.h"
#include "engine/backend/headless/headless_environment.h"
#include "engine/base/geometry.h"
#include "support/director_fixture.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

class BaseOver;
namespace eng {
class Node;
}

class OverFixture : public testing_support::DirectorFixture {
  protected:
    static constexpr float W = 640;
    static constexpr float H = 1136;
    // Catalogue song 1001 plays Music.json 101; its next song, 1002, is open from level 1.
    static constexpr int kSong = 1001;
    static constexpr int kSongMusic = 101;

    void SetUp() override;
    void TearDown() override;

    // The device language; the game's data is read afresh in it.
    void useChinese(bool chinese);
    void setStyle(int style);
    // The end of a classic game of `configureId` scoring `score` against a
    // stored best of `best`, as the play screen hands it over; the level-up
    // it may bring is cleared.
    void finishClassicGame(int configureId, int score, int best);
    // Places local "now" `intoCycle` seconds into the current cycle of a
    // challenge mode, with the stored cycle start agreeing.
    void placeInCycle(GameType mode, int intoCycle);
    // The mode's open period in seconds.
    int interval(GameType mode) const;
    // The result screen as the end of a game builds it (the animation flag
    // set) or as the achievements rebuild it; one frame runs. Null when none.
    BaseOver* showResults(bool afterGame = true);
    // The result screen on the running scene, or null.
    BaseOver* results() const;

    // A tap at the middle of a node's box, and one frame.
    void tapOn(const eng::Node* node);
    // The effects played since the last call, oldest first.
    std::vector<std::string> takeEffects();
    size_t countEffect(const std::vector<std::string>& effects, const std::string& path) const;
    // The Java calls recorded since the last call.
    std::vector<std::string> takeJavaCalls();
    // Hearts now, with the refill clock started now (nothing refills in a test).
    void setHearts(int hearts);
    bool logged(const std::string& part) const { return logs.logged(part); }
    std::string writablePath() const;

    testing_support::LogCapture logs;

  private:
    testing_support::TempDir dir_;
    std::string previousWritable_;
    std::optional<eng::HeadlessEnvironment> environment_;
    size_t effectsTaken_ = 0;
};
