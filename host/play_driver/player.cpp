/*
 * Turns each frame of a play into finger events on the game's touch input, from a recorded list or
 * by looking at the field. The scripted player walks its list with a cursor that only moves
 * forward, so the list has to be sorted by frame. The automatic player first lifts fingers whose
 * work is done, then touches pending rows oldest first; the finger ids it stores on a down are
 * what the next frame's lifting works from.
 */
#include "host/play_driver/player.h"

#include "engine/backend/headless/headless_input.h"
#include "engine/core/director.h"
#include "engine/core/touch.h"
#include "game/MainGame.h"
#include "game/TileBase.h"
#include "game/Tiles.h"

namespace play_driver {

void ScriptedPlayer::beforeFrame(int frame, const MainGame*, eng::HeadlessInput& input) {
    // Events of an earlier frame that have not been sent yet go out too, since the test is "at or
    // before" this frame.
    for (; next_ < touches_.size() && touches_[next_].frame <= frame; ++next_) {
        const ScriptedTouch& touch = touches_[next_];
        if (touch.phase == ScriptedTouch::Phase::Down) {
            input.down(touch.id, touch.point);
            continue;
        }
        const eng::Touch* down = input.touchInput().findTouch(touch.id);
        if (down && down->getLocation() != touch.point)
            input.move(touch.id, touch.point);
        input.up(touch.id);
    }
}

void AutoPlayer::beforeFrame(int frame, const MainGame* game, eng::HeadlessInput& input) {
    // Lifting comes before the early return, so fingers are let go even when the game is paused,
    // over or gone.
    liftFingers(game, input);
    if (!game || game->isPaused() || game->isEnded() || (missAt_ && frame >= *missAt_))
        return;
    while (playOldestRow(*game, input)) {
    }
}

void AutoPlayer::liftFingers(const MainGame* game, eng::HeadlessInput& input) {
    for (int id : tapping_)
        input.up(id);
    tapping_.clear();
    // A hold ends once its tile is complete, or the field has moved on to
    // another long tile, or the row has left the field.
    for (auto hold = holds_.begin(); hold != holds_.end();) {
        const auto* row = game ? dynamic_cast<const TileBase*>(
                                     game->getTileLayer()->getChildByTag(hold->rowNumber))
                               : nullptr;
        if (row && row->held && game->getHeldRowNumber() == hold->rowNumber) {
            ++hold;
            continue;
        }
        input.up(hold->id);
        // erase returns the following hold, so only the branch that keeps a hold advances the
        // iterator.
        hold = holds_.erase(hold);
    }
}

bool AutoPlayer::playOldestRow(const MainGame& game, eng::HeadlessInput& input) {
    const float height = eng::Director::getInstance()->getWinSize().height;
    if (game.getPendingRows().empty())
        return false;
    // The reference keeps the row alive while the touches run, so the comparison at the end is
    // valid even if the row has left the field.
    const eng::RefPtr<TileBase> row = game.getPendingRows().front();
    if (row->convertToWorldSpace(eng::Vec2()).y > height / 3)
        return false;
    // Copied: each touch runs the judgement, which may change the field.
    std::vector<Tiles*> tiles;
    for (eng::Node* child : row->getChildren())
        if (auto* tile = dynamic_cast<Tiles*>(child))
            tiles.push_back(tile);
    bool touched = false;
    for (Tiles* tile : tiles) {
        if (tile->hidden || tile->tapsLeft < 1)
            continue;
        const float segment = tile->tileType == Tiles::TILE_BIG ? height / 2 : height / 4;
        const eng::Vec2 middle = tile->convertToWorldSpace(eng::Vec2(0, segment / 2));
        if (middle.y < 0)
            continue;
        const int id = nextId_++;
        input.down(id, middle);
        touched = true;
        if (tile->tileType == Tiles::TILE_LONG)
            holds_.push_back({id, row->rowNumber});
        else
            tapping_.push_back(id);
    }
    const auto& pending = game.getPendingRows();
    // True asks for another row in the same frame. A big tile needing more taps leaves its row in
    // front, which ends the loop until the next frame.
    return touched && (pending.empty() || pending.front().get() != row.get());
}

}  // namespace play_driver
