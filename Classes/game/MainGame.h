#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/core/touch.h"
#include "engine/scene/scene.h"
#include "engine/ui/widget.h"

enum class GameType : int;
enum class MissOutcome;
struct DataMusic;
struct structStandardTile;
class GameBase;
class MainGameUi;
class StandardTiles;
class TileBase;
class Tiles;

namespace eng {
class Event;
class Label;
class LayerColor;
class Sprite;
namespace ui {
class Armature;
}  // namespace ui
}  // namespace eng

// The touches that are down, by touch id. File-level: it outlives every play
// screen; only the play screen's touch handlers change it and the long-tile
// hold reads its size.
std::map<int, eng::Touch>& activeTouches();

// The play screen (scene key 4): the rows of one song on a four-column field,
// scrolling once the start tile is tapped; judges taps, sounds the notes,
// counts combo and score and ends the game. The field steps a fixed 1/60 s per
// frame, whatever time has passed.
//
// Implementation by concern: MainGame.cpp (set-up, frame step), MainGameRows
// (row generator, speed steps), MainGameStartArea (start area, items),
// MainGamePause (pause, countdown), MainGameEnd (end of a game),
// MainGameTouch (judgement), MainGameHold (long and big tiles), MainGameNotes
// (note playback), MainGameScore (score, combo, milestones). The rules are
// plain functions it calls: HitBands (hit bands, boxes and the miss line),
// MissRule, ScoreRule, SpeedSteps and StylePictures (the style's folder).
//
// Positions are window coordinates (origin bottom left, 640 x 1136); speeds
// are pixels per second. Node pointers name children this layer owns.
class MainGame : public eng::Layer {
  public:
    static constexpr int TAG_START_TILE = 999;
    static constexpr int TAG_PAUSE_WINDOW = 222;
    static constexpr int TAG_ITEM_SHOP = 102;
    static constexpr int TAG_ITEM_TIP = 10001;
    static constexpr int TAG_FULL_COMBO = 51;

    // Null (after deleting it) when init fails: the engine layer's init, or
    // the song's Music, Configure or CompetitiveMode record or its score rows
    // are missing.
    static MainGame* create();
    // A new scene with a new play screen; the argument is not used.
    static eng::Scene* scene(const GameType& gameType);
    ~MainGame() override;

    bool init() override;
    void update(float dt) override;

    // --- set-up and frame step ---
    void infoGameData();
    void infoScene();
    void drawLine(int count, float width, float r, float g, float b, float a);
    // Drops every texture that nothing holds.
    void clearData();

    // --- rows ---
    void addTiles();
    void speedUp();

    // --- start area and items ---
    void drawDown();
    void createCommonItemList();
    void createHandItemList();
    void createStarItemList();
    void onItemChoiceEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type, int itemId);
    void updateItem(int itemId);

    // --- pause ---
    // Pauses (the pause window); nothing while one is up or once the game ended.
    void pauseGame();
    void resumeGame();
    void reciprocal(int n);

    // --- end of a game ---
    void replaceOverScene(float delay);
    void tileMissPrompt() {}
    void onOverEnd(eng::ui::Armature*, int, const std::string&) {}
    eng::Sprite* spEffects(eng::Vec2 position);

    // --- judgement ---
    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void kickWrong(eng::Vec2 location, float rowY);
    void tilesFall();
    void tileMiss(Tiles* tile);
    void tilesCollision() {}

    // --- long and big tiles ---
    void chordTiles(float dt);

    // --- notes ---
    void playMusic(StandardTiles* segment);
    void playBigTileMusci(const structStandardTile& segment);

    // --- score ---
    void scoreManager(int n);
    void comboManager(bool hit);
    void modeShowManager(int level);

    // --- read-only views for the HUD, hosts and tests ---
    float getSpeed() const { return speed; }
    float getTargetSpeed() const { return targetSpeed; }
    int getScore() const { return score; }
    int getCombo() const { return combo; }
    bool isStarted() const { return started; }
    bool isPaused() const { return paused; }
    bool isEnded() const { return ended; }
    int getLastRowNumber() const { return lastRowNumber; }
    int getScoreRowIndex() const { return scoreRowIndex; }
    int getRowsAdded() const { return rowsAdded; }
    int getRowsInSong() const { return rowsInSong; }
    int getTappedInRow() const { return tappedInRow; }
    int getHeldRowNumber() const { return heldRowNumber; }
    int getIgnoreMissCharges() const { return ignoreMissCharges; }
    float getMissGrace() const { return missGrace; }
    float getSlowFactor() const { return slowFactor; }
    int getCountdown() const { return countdown; }
    int getStyle() const { return style; }
    const std::vector<eng::RefPtr<TileBase>>& getPendingRows() const { return pendingRows; }
    eng::Node* getTileLayer() const { return tileLayer; }
    eng::Node* getLineLayer() const { return lineLayer; }
    eng::LayerColor* getStartArea() const { return startArea; }
    MainGameUi* getGameUi() const { return gameUi; }
    GameBase* getBackground() const { return background; }
    const std::vector<unsigned>& getSoundingEffects() const { return soundingEffects; }
    const DataMusic* getMusicData() const { return musicData; }

  private:
    // --- set-up, rows, notes and score ---
    // Sets slowFactor, speed, targetSpeed and ignoreMissCharges from the play
    // items given, as far as the game type uses them. Set-up passes the items
    // armed then; the start tap passes what its charge consumed (nothing when
    // the start is not charged), so the game runs with exactly those. The
    // starting speed is the one set-up computed (the charge counts a ZeroError
    // play); a speed step that already fired keeps its target, re-scaled.
    void applyItemEffects(const std::vector<int>& items);
    // The song's record by game type; null (logged) when a record is missing.
    const DataMusic* findSongRecord() const;
    // The starting scroll speed before the slow-down item (game type, challenge
    // speed, ZeroError's repeat cut).
    float baseSpeed() const;
    // The target speed of speed step `step` of the song, with slowFactor and,
    // in the game types that follow it, the challenge's speed.
    float stepTargetSpeed(size_t step) const;
    // HandSpeed: parses the next song of the list with at least 3 rows; false
    // (rows left empty) when no song of the list qualifies.
    bool chainHandSpeedSong();
    // Frame step parts, in the order update() runs them.
    void moveStartArea(float step);
    void spawnRow();
    // Removes the rows a quarter screen below the field; a HandSpeed game
    // with no song left to chain is lost when its last row has gone.
    void dropRowsBelowField();
    // The fine style's combo number and Great / Perfect banner; shows the
    // combo, changes nothing.
    void showFineCombo();
    // The first row object of a holder (the lower column of a double row).
    static Tiles* firstRowObject(const eng::Node* holder);

    float unslowedSpeed = 0;  // the starting speed before the slow-down item
    // HandSpeed: no song of the list has 3 rows or more; the generator stops
    // and the game is lost once its last row has left the field.
    bool handSpeedListExhausted = false;

    // --- items ---
    // One item slot centred at (x, H/8) in the start area: base, icon button
    // (tagged with the item id), count and mark.
    void addItemSlot(int itemId, float x);

    // --- judgement, long and big tiles, end ---
    // Whether a touch lies in a row's band or in a row object's hit box
    // (HitBands, with the current miss grace and speed).
    bool bandContains(const TileBase* row, float rowY, eng::Vec2 location) const;
    bool hitBoxContains(const Tiles* tile, eng::Vec2 location) const;
    // The miss of a wrong tap or a missed tile (MissRule): a charge used up
    // with its banner, or the combo broken with the miss banner. The caller
    // plays its own sound and, when the game is lost, ends it.
    MissOutcome takeMiss();
    // The start tap: starts the field and, once the newcomer guide is
    // finished, charges the game; the game takes the effects of the items
    // that charge consumed.
    void startPlay();
    // Lays a picture over a row object at z-order 10 as its overlay; the
    // sprite, or null when the picture cannot be loaded.
    eng::Sprite* layOverlay(Tiles* tile, const std::string& picture);
    // A lost challenge: the field and the judgement stop, the fail sound, the
    // end of the game.
    void loseChallenge();
    // The last tap of a big tile: done picture, a hit, speed restored, the
    // row no longer pending.
    void finishBigTile(TileBase* row, Tiles* tile);
    // The full-combo bonus and its banner.
    void awardFullCombo();
    // After the end's wait: the challenge result, then the result screen.
    void handOverResult();

    // The row band and the hit box tests of the judgement.
    void judgeRow(TileBase* row, eng::Vec2 location, float rowY, bool& endEvent);
    void tapTile(TileBase* row, Tiles* tile, eng::Vec2 location);
    // Counts a tap on a normal, long or start tile of `row` in tappedInRow.
    void countRowTap(const TileBase* row);
    // Whether the taps counted since the last completed or fallen row are
    // exactly one on each of the row's `tiles` row objects.
    bool rowTapsComplete(const TileBase* row, size_t tiles) const;
    // A row was completed or fell: the count starts again.
    void clearRowTaps();
    void pressLongTile(TileBase* row, Tiles* tile, eng::Vec2 location);
    void tapBigTile(TileBase* row, Tiles* tile);
    void showChargeBanner();
    void showMissBanner();
    void removePendingRow(TileBase* row);
    // Schedules one note start after `offset`'s delay.
    void scheduleNote(const char* name, int offset);
    void startNote(const std::string& name);

    eng::Size winSize;
    eng::Node* tileLayer = nullptr;
    eng::Node* lineLayer = nullptr;
    float speed = 0;
    float targetSpeed = 0;
    std::vector<eng::RefPtr<TileBase>> pendingRows;
    int lastRowNumber = 1;
    int heldRowNumber = 0;
    int scoreRowIndex = 0;
    int tappedInRow = 0;
    // rowNumber of the row every tap counted in tappedInRow was on;
    // kTapsOnSeveralRows once they were on different rows.
    int tappedRowNumber = 0;
    static constexpr int kTapsOnSeveralRows = -1;
    int combo = 0;
    int score = 0;
    int ignoreMissCharges = 0;
    bool started = false;
    bool paused = false;
    int deviceClass = 2;
    int rowsInSong = 0;
    int rowsAdded = 0;
    int countdown = 3;
    float slowFactor = 1.0f;
    float missGrace = 0;
    const DataMusic* musicData = nullptr;
    eng::Sprite* bannerSprite = nullptr;
    eng::Sprite* chargeSprite = nullptr;
    eng::Label* comboLabel = nullptr;
    GameBase* background = nullptr;
    size_t speedStepsFired = 0;  // the song's speed steps fired so far, in order
    size_t colourIt = 0;
    std::vector<unsigned> soundingEffects;
    MainGameUi* gameUi = nullptr;
    std::string fillHeadPicture;
    std::string fillBarPicture;
    std::string tappedPicture;
    std::string bigDonePicture;
    std::string missPicture;
    int style = 0;
    eng::LayerColor* startArea = nullptr;
    // Set by the first replaceOverScene: the game is over, pauseGame no
    // longer opens the window and no second end runs.
    bool ended = false;
};

// A plain singleton holding one buffer record that nothing reads.
struct structBuffer {
    bool flag1 = false;
    bool flag2 = false;
    bool flag3 = false;
    int value = 20;
};

class GameProp {
  public:
    static GameProp* GetInstance();
    // Sets the record to false, true, false, 20.
    void loadData();
    const structBuffer& getBuffer() const { return buffer_; }

  private:
    structBuffer buffer_;
};
