/*
 * Judges taps on the falling rows and deals with rows that drop past their line unfinished.
 * onTouchesBegan walks pendingRows from the front and hands judgeRow each row whose band holds the
 * touch; tilesFall takes the front row once it is below its miss line. Both ways lead to takeMiss,
 * which spends a charge or breaks the combo. Both also pair removePendingRow with clearRowTaps, so
 * the tap count starts again from zero for the rows left. A lost game sets paused, and new touches
 * are then ignored.
 */
#include <cmath>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "engine/action/composite_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/platform/audio_engine.h"
#include "engine/scene/sprite.h"
#include "game/HitBands.h"
#include "game/MainGame.h"
#include "game/MainGameUi.h"
#include "game/MissRule.h"
#include "game/StandardTiles.h"
#include "game/StylePictures.h"
#include "game/TileBase.h"
#include "game/Tiles.h"

namespace {

// Loaded into missGrace when a row falls past; hitBoxContains passes it to tileHitBox together
// with the speed.
constexpr float kMissGraceSeconds = 0.2f;
constexpr float kEndDelay = 1.0f;
constexpr int kBannerZOrder = 9;
constexpr int kOverlayZOrder = 10;
constexpr int kLostMarkZOrder = 999;
constexpr float kBlinkSeconds = 1.0f;
constexpr int kBlinkTimes = 6;

GameType gameType() {
    return DekaronDataManager::getInstance()->getGameType();
}

void playEffect(const char* path) {
    eng::AudioEngine::instance().playEffect(path, false, 1.0f, 0.0f, 1.0f);
}

// The banners' pulse; they stay, invisible, until replaced.
eng::FiniteTimeAction* bannerPulse() {
    // The steps run one after another: 0.05 + 0.1 + 0.05 + 0.5 = 0.7 s in all.
    return eng::Sequence::create({eng::ScaleTo::create(0.05f, 0.9f),
                                  eng::ScaleTo::create(0.1f, 1.5f),
                                  eng::ScaleTo::create(0.05f, 1.1f), eng::FadeOut::create(0.5f)});
}

// The pointers hold no reference, so the row must outlive the list. Its length is also the number
// of taps rowTapsComplete asks for: another Tiles child means another tap needed.
std::vector<Tiles*> rowObjects(const eng::Node* row) {
    std::vector<Tiles*> tiles;
    for (eng::Node* child : row->getChildren())
        if (auto* tile = dynamic_cast<Tiles*>(child))
            tiles.push_back(tile);
    return tiles;
}

}  // namespace

void MainGame::onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event*) {
    if (paused)
        return;
    for (eng::Touch* touch : touches) {
        const eng::Vec2 location = touch->getLocation();
        activeTouches()[touch->getId()] = *touch;
        // Tested again for each touch, since judging an earlier one may have removed the last row.
        // The touch is recorded first, so it is known even when no row is left.
        if (pendingRows.empty())
            return;
        // By index: judging a row may remove it, and the row that moves into
        // its place is then not looked at for this touch.
        for (size_t i = 0; i < pendingRows.size(); ++i) {
            // Holds a reference, because judgeRow may erase the row from pendingRows and still go
            // on using its tiles.
            const eng::RefPtr<TileBase> row = pendingRows[i];
            const float rowY = row->convertToWorldSpace(eng::Vec2()).y;
            // Stopping here relies on pendingRows running from low to high: behind a row above the
            // screen come only higher ones.
            if (rowY > winSize.height)
                break;
            if (!bandContains(row.get(), rowY, location))
                continue;
            bool endEvent = false;
            judgeRow(row.get(), location, rowY, endEvent);
            if (endEvent)
                return;
        }
    }
}

void MainGame::onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event*) {
    if (!started || paused)
        return;
    for (eng::Touch* touch : touches)
        activeTouches()[touch->getId()] = *touch;
}

void MainGame::onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event*) {
    // Whatever the state: a lifted finger must never keep a hold going.
    for (eng::Touch* touch : touches)
        activeTouches().erase(touch->getId());
}

bool MainGame::bandContains(const TileBase* row, float rowY, eng::Vec2 location) const {
    return rowHitBand(row->bigRow, rowY, winSize).contains(location);
}

bool MainGame::hitBoxContains(const Tiles* tile, eng::Vec2 location) const {
    const bool bigTile = tile->tileType == Tiles::TILE_BIG;
    const eng::Vec2 origin = tile->convertToWorldSpace(eng::Vec2());
    return tileHitBox(bigTile, origin, missGrace, speed, winSize).contains(location);
}

// Matches the touch against the row's tiles, then treats it as wrong if nothing matched, then
// checks whether the row is complete. endEvent tells onTouchesBegan to drop the remaining rows and
// touches of the event.
void MainGame::judgeRow(TileBase* row, eng::Vec2 location, float rowY, bool& endEvent) {
    const std::vector<Tiles*> tiles = rowObjects(row);
    bool found = false;
    bool closing = false;
    for (Tiles* tile : tiles) {
        // A hidden tile marks the closing row. It counts as found wherever the touch lies in the
        // band, so tapping there is no miss.
        if (tile->hidden) {
            found = closing = true;
            continue;
        }
        if (tile->tapsLeft < 1 || !hitBoxContains(tile, location))
            continue;
        // Until play starts only the start tile reacts; hitting another one ends the event without
        // a penalty.
        if (!started && tile->getTag() != TAG_START_TILE) {
            endEvent = true;
            return;
        }
        found = true;
        // Big tiles bypass the row's tap count, and their row is not completed here but leaves
        // when it falls.
        if (tile->tileType == Tiles::TILE_BIG) {
            tapBigTile(row, tile);
            continue;
        }
        tapTile(row, tile, location);
        break;
    }
    if (!found) {
        kickWrong(location, rowY);
        if (lostAtFirstMiss(gameType())) {
            endEvent = true;
            return;
        }
    }

    // The closing row is never completed by a tap: it ends the song when it
    // falls.
    if (row->bigRow || closing || !rowTapsComplete(row, tiles.size()))
        return;
    // The caller's reference keeps the row and its tiles alive past the removal, so the notes can
    // still be played below.
    gameUi->setProgress();
    removePendingRow(row);
    clearRowTaps();
    for (Tiles* tile : tiles)
        if (auto* bottom = dynamic_cast<StandardTiles*>(tile->getChildByTag(0)))
            playMusic(bottom);
    tileMissPrompt();
}

void MainGame::tapTile(TileBase* row, Tiles* tile, eng::Vec2 location) {
    // Comes before the counting, so that the start tile's own tap already belongs to the running
    // game.
    if (tile->getTag() == TAG_START_TILE)
        startPlay();
    countRowTap(row);
    comboManager(true);
    --tile->tapsLeft;
    if (tile->tileType == Tiles::TILE_LONG)
        pressLongTile(row, tile, location);
    else
        layOverlay(tile, tappedPicture);
}

// Example: two tiles in row 7. The first tap stores 7 and counts 1, the second counts 2, and the
// row is complete. A tap on row 8 in between stores kTapsOnSeveralRows instead, which stays until
// clearRowTaps.
void MainGame::countRowTap(const TileBase* row) {
    if (tappedInRow == 0)
        tappedRowNumber = row->rowNumber;
    else if (tappedRowNumber != row->rowNumber)
        tappedRowNumber = kTapsOnSeveralRows;
    ++tappedInRow;
}

bool MainGame::rowTapsComplete(const TileBase* row, size_t tiles) const {
    // A tile takes one counted tap, so taps all on this row and as many as
    // its tiles have tapped each of them.
    return tappedRowNumber == row->rowNumber && tappedInRow == static_cast<int>(tiles);
}

void MainGame::clearRowTaps() {
    tappedInRow = 0;
    tappedRowNumber = 0;
}

void MainGame::startPlay() {
    started = true;
    DataManager* player = DataManager::getInstance();
    std::vector<int> consumed;  // an uncharged start consumes nothing
    if (player->isFinishNewbieGuide()) {
        consumed = player->itemsConsumedBy([player] {
            if (gameType() == GameType::Classic)
                player->startGame();
            else
                DekaronDataManager::getInstance()->startGameData();
        });
        player->addTryIntervalNumber();
    }
    // Runs for an uncharged start too, then with an empty list.
    applyItemEffects(consumed);
}

// Returns null when the picture cannot be made, leaving tile->overlay as it was; callers that use
// the result must check it.
eng::Sprite* MainGame::layOverlay(Tiles* tile, const std::string& picture) {
    eng::Sprite* overlay = eng::Sprite::create(picture);
    if (!overlay)
        return nullptr;
    overlay->setAnchorPoint(eng::Vec2(0.5f, 0));
    overlay->setPosition(0, 0);
    tile->addChild(overlay, kOverlayZOrder);
    tile->overlay = overlay;
    return overlay;
}

// The outcome is worked out before the charge is spent, so the last charge still absorbs its miss.
MissOutcome MainGame::takeMiss() {
    const MissOutcome outcome = missOutcome(ignoreMissCharges, gameType());
    if (outcome == MissOutcome::Absorbed) {
        --ignoreMissCharges;
        showChargeBanner();
    } else {
        comboManager(false);
        showMissBanner();
    }
    return outcome;
}

void MainGame::kickWrong(eng::Vec2 location, float rowY) {
    if (!started)
        return;
    const MissOutcome outcome = takeMiss();
    if (outcome == MissOutcome::Absorbed)
        return;
    playEffect("music/miss.mp3");
    if (outcome != MissOutcome::GameLost)
        return;

    if (eng::Sprite* mark = eng::Sprite::create(missPicture)) {
        // Snaps the mark to one of four columns: at width 640 a column is 160, so a touch at x =
        // 350 gives floor(2.19) = 2 and the mark starts at 320.
        const float column = winSize.width / 4;
        mark->setAnchorPoint(eng::Vec2(0, 0));
        mark->setPosition(column * std::floor(location.x / column), rowY);
        addChild(mark, kLostMarkZOrder);
        mark->runAction(eng::Blink::create(kBlinkSeconds, kBlinkTimes));
    }
    loseChallenge();
}

void MainGame::loseChallenge() {
    paused = true;
    playEffect("music/fail.mp3");
    replaceOverScene(kEndDelay);
}

void MainGame::tilesFall() {
    if (pendingRows.empty())
        return;
    const eng::RefPtr<TileBase> row = pendingRows.front();
    const float rowY = row->convertToWorldSpace(eng::Vec2()).y;
    const GameType type = gameType();
    if (!(rowY < rowMissLine(row->bigRow, type, winSize.height)))
        return;

    gameUi->setProgress();
    if (row->bigRow)
        speed = targetSpeed;
    for (Tiles* tile : rowObjects(row.get())) {
        // The closing row has come down, so the song is over. HandSpeed only drops the row here,
        // with no sound or change of scene.
        if (tile->tapsLeft >= 1 && tile->hidden) {
            removePendingRow(row.get());
            clearRowTaps();
            if (type != GameType::HandSpeed) {
                playEffect("music/Shengli.mp3");
                replaceOverScene(kEndDelay);
            }
            return;
        }
        if (tile->tapsLeft >= 1) {
            --tile->tapsLeft;
            eng::Sprite* overlay = layOverlay(tile, missPicture);
            if (overlay && lostAtFirstMiss(type))
                overlay->runAction(eng::Blink::create(kBlinkSeconds, kBlinkTimes));
        }
        tileMiss(tile);
        if (ended)
            return;
    }
    // Removed after the loop, not before, because tileMiss reads the front row's position to slide
    // a lost row back.
    removePendingRow(row.get());
    clearRowTaps();
    tileMissPrompt();
}

void MainGame::tileMiss(Tiles*) {
    missGrace = kMissGraceSeconds;
    const MissOutcome outcome = takeMiss();
    if (outcome == MissOutcome::Absorbed)
        return;
    playEffect("music/Error.mp3");
    if (outcome != MissOutcome::GameLost)
        return;

    // The fallen row slides back up to the bottom edge under lines that stay.
    const float fallenY =
        pendingRows.empty() ? 0.0f : pendingRows.front()->convertToWorldSpace(eng::Vec2()).y;
    // With the row at y = -120 the tile layer moves by +120 and the line layer by -120.
    tileLayer->runAction(eng::MoveBy::create(0.2f, eng::Vec2(0, -fallenY)));
    lineLayer->runAction(eng::MoveBy::create(0.2f, eng::Vec2(0, fallenY)));
    loseChallenge();
}

void MainGame::showChargeBanner() {
    // Removes the previous banner first, so quick misses do not stack sprites. The pointer is then
    // replaced even by null, so a removed sprite is not touched again.
    if (chargeSprite)
        chargeSprite->removeFromParent();
    chargeSprite = eng::Sprite::create(stylePicture(style, "Sp_QL_missB.png"));
    if (!chargeSprite)
        return;
    chargeSprite->setPosition(winSize.width / 2 + 200, winSize.height * 3 / 5 + 200);
    addChild(chargeSprite, kBannerZOrder);
    chargeSprite->runAction(bannerPulse());
}

void MainGame::showMissBanner() {
    if (bannerSprite)
        bannerSprite->removeFromParent();
    bannerSprite = eng::Sprite::create(stylePicture(style, "Sp_QL_missA.png"));
    if (!bannerSprite)
        return;
    bannerSprite->setPosition(winSize.width / 2, winSize.height * 3 / 5 + 200);
    addChild(bannerSprite, kBannerZOrder);
    bannerSprite->runAction(bannerPulse());
}

// Does nothing if the row is not in the list. Erasing invalidates the iterator, hence the
// immediate return.
void MainGame::removePendingRow(TileBase* row) {
    for (auto it = pendingRows.begin(); it != pendingRows.end(); ++it) {
        if (it->get() == row) {
            pendingRows.erase(it);
            return;
        }
    }
}
