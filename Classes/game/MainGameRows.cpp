/*
 * Feeds the field with rows from the song and raises the target speed as they come. addTiles
 * places one row above the last one, so it needs a row to be there already; the previous row
 * decides both the height and the columns that are free. In HandSpeed games a song that runs out
 * is followed by another through chainHandSpeedSong. Each addTiles call first gives speedUp the
 * chance to fire one step.
 */
#include <cassert>
#include <memory>
#include <optional>

#include "data/DekaronDataManager.h"
#include "data/MusicOpern.h"
#include "data/MusicTableRecords.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "game/GameBase.h"
#include "game/MainGame.h"
#include "game/SpeedSteps.h"
#include "game/TileBase.h"
#include "game/Tiles.h"

namespace {

// The gap a row's space code leaves above it, in field heights.
float gapOfSpaceCode(int spaceCode) {
    // From 16 down to 13, each lower code adds a quarter: code 15 on a field 1136 high leaves 568.
    switch (spaceCode) {
        case 16:
            return 0.25f;
        case 15:
            return 0.5f;
        case 14:
            return 0.75f;
        case 13:
            return 1.0f;
        default:
            return 0;
    }
}

// A copy of a double row's segment without its notes: the second tile of the
// pair, so completing the pair sounds the row's notes once.
TileRow silentCopy(const structStandardTile& segment) {
    // The segment is shared with the score, so its notes are cleared in a copy; clearing them in
    // place would silence the first tile as well.
    auto copy = std::make_shared<structStandardTile>(segment);
    copy->notes.clear();
    return TileRow{copy};
}

}  // namespace

void MainGame::addTiles() {
    // Runs before rowsAdded goes up, so the step check sees the number of rows added before this
    // one.
    speedUp();
    ++lastRowNumber;
    ++rowsAdded;

    // Rows are appended as they are made, so the last child is the topmost row. The line layer in
    // that place means there is no row to build on.
    const std::vector<eng::Node*>& children = tileLayer->getChildren();
    assert(!children.empty() && children.back() != lineLayer &&
           "addTiles needs a row on the field");
    if (children.empty() || children.back() == lineLayer)
        return;
    const eng::Node* previousHolder = children.back();
    const Tiles* previous = firstRowObject(previousHolder);
    assert(previous && "a row holder without a row object");
    if (!previous)
        return;

    ++scoreRowIndex;
    MusicOpern* score = MusicOpern::GetInstance();
    const int scoreRows = static_cast<int>(score->getBigTiles().size());
    if (DekaronDataManager::getInstance()->getGameType() != GameType::HandSpeed) {
        if (scoreRowIndex >= scoreRows)
            return;
    } else if (scoreRowIndex >= scoreRows - 1) {
        // HandSpeed changes songs one row early: of 20 rows, index 18 is the last one used and 19
        // brings in the next song. That song starts at index 1, which its minimum of 3 rows keeps
        // inside the same limit.
        if (!chainHandSpeedSong())
            return;
        scoreRowIndex = 1;
    }
    const TileRow& row = score->getBigTiles()[static_cast<size_t>(scoreRowIndex)];
    assert(!row.empty());

    eng::Random& random = eng::random();
    int column = random.intInRange(1, 4);
    // Moves one column on, wrapping round, so that two rows in a row don't share a column: 2
    // becomes 3 and 4 becomes 1.
    if (column == previous->column)
        column = column % 4 + 1;
    const bool previousAtEdge = previous->column == 1 || previous->column == 4;
    // A double row fills columns 1 and 4 or columns 2 and 3, so the next single tile takes one of
    // the two it left free.
    if (previous->doubleRow) {
        const bool first = random.intInRange(1, 2) == 1;
        column = previousAtEdge ? (first ? 2 : 3) : (first ? 1 : 4);
    }

    Tiles* tile = Tiles::create();
    TileBase* holder = TileBase::create();
    const float gap = gapOfSpaceCode(previous->spaceCode) * winSize.height;
    holder->setPosition(0, previousHolder->getPositionY() + previous->rowExtent.y + gap);
    const bool big = row.back()->isBigTile;
    tile->infoTiles2(row);
    if (row.size() == 1 && row.front()->isDoubleRow) {
        tile->doubleRow = true;
        // The pair goes to 2 and 3 after an edge column, otherwise to 1 and 4, which again avoids
        // the previous column.
        column = previousAtEdge ? 2 : 1;
    }
    // Stored even for a big tile, which is centred below, because the next row reads it to choose
    // its own column.
    tile->column = column;
    const float columnWidth = winSize.width / 4;
    if (big) {
        tile->setPosition(winSize.width / 2, 0);
        holder->bigRow = true;
    } else {
        // Centre of the column: in a window 640 wide, column 3 lies at 80 + 320 = 400.
        tile->setPosition(columnWidth / 2 + columnWidth * static_cast<float>(column - 1), 0);
    }
    holder->addChild(tile);
    tileLayer->addChild(holder);
    pendingRows.emplace_back(holder);
    holder->rowNumber = lastRowNumber;
    // The tag equals the row number, which is how chordTiles finds a held row.
    holder->setTag(lastRowNumber);

    if (tile->doubleRow) {
        Tiles* partner = Tiles::create();
        partner->infoTiles2(silentCopy(*row.front()));
        partner->doubleRow = true;
        partner->column = column == 1 ? 4 : 3;
        partner->setPosition(
            columnWidth / 2 + columnWidth * static_cast<float>(partner->column - 1), 0);
        holder->addChild(partner);
    }
}

bool MainGame::chainHandSpeedSong() {
    if (handSpeedListExhausted)
        return false;
    MusicOpern* score = MusicOpern::GetInstance();
    // One pass over the list at most: a list of short songs must not loop.
    const size_t songs = DekaronDataManager::getInstance()->getAllDekaronID().size();
    for (size_t tried = 0; tried < songs; ++tried) {
        score->analyticalData();
        if (score->getBigTiles().size() >= 3)
            return true;
    }
    eng::log("MainGame: no HandSpeed song has 3 rows or more; no more rows");
    // Remembered so that later rows don't go through the whole list again.
    handSpeedListExhausted = true;
    return false;
}

// The percentage stays empty if the game type doesn't use it or there is no current challenge
// song; speedStepTarget gets it either way.
float MainGame::stepTargetSpeed(size_t step) const {
    std::optional<int> challengeSpeedPercent;
    if (stepsFollowChallengeSpeed(DekaronDataManager::getInstance()->getGameType())) {
        if (const DataCompetitive* song = MusicOpern::GetInstance()->getCurCompetitive())
            challengeSpeedPercent = song->SpeedPVP;
    }
    return speedStepTarget(*musicData, step, slowFactor, winSize.height, challengeSpeedPercent);
}

void MainGame::speedUp() {
    if (!hasSpeedSteps(DekaronDataManager::getInstance()->getGameType()))
        return;
    if (!speedStepDue(*musicData, speedStepsFired, rowsAdded, rowsInSong))
        return;
    // The count of steps already fired doubles as the index of the next, so it is read before it
    // goes up.
    targetSpeed = stepTargetSpeed(speedStepsFired);
    ++speedStepsFired;
    // A colour list shorter than the steps keeps the current colour.
    const std::vector<eng::Color3B>& colours = musicData->backgroundUpColors;
    if (colourIt < colours.size()) {
        background->changeBgColor(colours[colourIt]);
        ++colourIt;
    }
}
