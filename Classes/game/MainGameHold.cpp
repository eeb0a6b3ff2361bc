/*
 * Handles the tiles that take more than a single tap. For a long tile, pressLongTile puts a bar
 * and a head on it and marks its row as held; chordTiles then advances both by the elapsed time,
 * sounding the dots the head reaches, until the touch ends or the head nears the top. For a big
 * tile, tapBigTile counts tapsLeft down, sounding one segment per tap, and finishBigTile closes
 * it. The two paths share speed, which a big tile's first tap cuts and its last taps bring back.
 */
#include <string>
#include <vector>

#include "data/PlayerTypes.h"
#include "engine/action/composite_actions.h"
#include "engine/action/instant_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "game/Chord.h"
#include "game/MainGame.h"
#include "game/MainGameUi.h"
#include "game/StandardTiles.h"
#include "game/TileBase.h"
#include "game/Tiles.h"

namespace {

constexpr int kFillZOrder = 10;
constexpr int kStarZOrder = 999;
constexpr float kHeadBelowFinger = 100;  // the fill head stands this far under the finger
constexpr float kDotReach = 10;          // a dot sounds when the head's top is this close
constexpr int kPopActionTag = 3107;
constexpr float kNearStopSpeed = 10;
constexpr int kEasedTaps = 10;  // the last taps of a big tile that win back the speed

// The star that flashes on the fill head when a dot sounds (fine style).
void flashStar(eng::Sprite* head, eng::Vec2 position) {
    // ScaleBy multiplies the current scale, so the star ends at 1.5 x 1.1 x 1.5, about 2.5 times
    // its size, after 0.3 s and then removes itself.
    eng::Sprite* star = eng::Sprite::create("png/star.png");
    if (!star)
        return;
    star->setPosition(position);
    head->addChild(star, kStarZOrder);
    star->runAction(
        eng::Sequence::create({eng::ScaleBy::create(0.1f, 1.5f), eng::ScaleBy::create(0.1f, 1.1f),
                               eng::ScaleBy::create(0.1f, 1.5f), eng::RemoveSelf::create()}));
}

}  // namespace

void MainGame::pressLongTile(TileBase* row, Tiles* tile, eng::Vec2 location) {
    eng::Sprite* bar = eng::Sprite::create(fillBarPicture);
    eng::Sprite* head = eng::Sprite::create(fillHeadPicture);
    if (!bar || !head)
        return;  // logged by the sprite; the tile still counts, it just does not fill
    // Anchored at its bottom edge, so that raising the y scale stretches the bar upwards from the
    // tile's foot.
    bar->setAnchorPoint(eng::Vec2(0.5f, 0));
    bar->setPosition(0, 0);
    tile->addChild(bar, kFillZOrder);
    tile->overlay = bar;

    // Height of the touch above the tile's origin, in world units. A touch 250 up puts the head at
    // 150; one less than 100 up leaves it at the foot.
    const float aboveBottom = location.y - tile->convertToWorldSpace(eng::Vec2()).y;
    head->setAnchorPoint(eng::Vec2(0.5f, 0));
    tile->fillHead = head;
    tile->addChild(head, kFillZOrder);
    head->setPosition(0, aboveBottom >= kHeadBelowFinger ? aboveBottom - kHeadBelowFinger : 0);

    // chordTiles finds the row again through this number, and it drops the hold if the tile lacks
    // either its bar or its head.
    heldRowNumber = row->rowNumber;
    row->held = true;
    if (aboveBottom >= kHeadBelowFinger) {
        // The scale is a share of the bar's unscaled height: a head at 150 on a bar 300 high adds
        // 0.5.
        tile->fillScale += (aboveBottom - kHeadBelowFinger) / bar->getContentSize().height;
        bar->setScaleY(tile->fillScale);
    }
}

void MainGame::chordTiles(float dt) {
    // Looked up by tag on each call instead of keeping a pointer, so a row that has left the field
    // simply isn't found.
    auto* row = dynamic_cast<TileBase*>(tileLayer->getChildByTag(heldRowNumber));
    if (!row || !row->held)
        return;
    Tiles* tile = firstRowObject(row);
    if (!tile || !tile->fillHead || !tile->overlay) {
        row->held = false;
        return;
    }
    // Asks whether any touch is left, not which one, so a second finger keeps the hold going after
    // the first lifts.
    if (activeTouches().empty()) {
        row->held = false;
        return;
    }

    eng::Sprite* head = tile->fillHead;
    const eng::Size headSize = head->getContentSize();
    head->setPositionY(head->getPositionY() + speed * dt);
    const float headTop = head->convertToWorldSpace(eng::Vec2(0, headSize.height)).y;

    // A copy: sounding a dot adds a flash to the head, never to the tile, but
    // the list must not move under the loop either way.
    const std::vector<eng::Node*> children = tile->getChildren();
    for (eng::Node* child : children) {
        auto* segment = dynamic_cast<StandardTiles*>(child);
        if (!segment)
            continue;
        auto* dot = dynamic_cast<Chord*>(segment->getChildByTag(Chord::TAG_CHORD));
        if (!dot || dot->sounded)
            continue;
        const float dotMiddle =
            dot->convertToWorldSpace(eng::Vec2(0, dot->getContentSize().height / 2)).y;
        // With a dot's middle at 500, it sounds once the head's top passes 490. The sounded flag
        // stops it from sounding again on later calls, and a long step may sound several dots at
        // once.
        if (!(dotMiddle - kDotReach < headTop))
            continue;
        dot->sounded = true;
        playMusic(segment);
        tile->longScore += 1;
        scoreManager(1);
        const eng::Vec2 flashAt(headSize.width / 2, headSize.height - 10);
        if (style == STYLE_CLASSIC)
            tile->playEffects(flashAt);
        else
            flashStar(head, flashAt);
    }

    // Adds the same distance the head has just moved, as a share of the bar's unscaled height, so
    // bar and head stay together.
    tile->fillScale += speed * dt / tile->overlay->getContentSize().height;
    tile->overlay->setScaleY(tile->fillScale);
    // The hold completes a quarter window short of the row's top: at 852 for a row and a window
    // both 1136 high. The extra 1 or 2 goes to longScore alone, not through scoreManager.
    if (head->getPositionY() > tile->rowExtent.y - winSize.height / 4 && row->held) {
        row->held = false;
        tile->longScore += combo < 10 ? 1 : 2;
    }
}

// Expects tapsLeft to be at least 1, because the easing divides by it and the finish is caught at
// exactly 0.
void MainGame::tapBigTile(TileBase* row, Tiles* tile) {
    const int segmentCount = static_cast<int>(tile->segments.size());
    // Taps map to segments in order: with 5 segments, 5 taps left gives index 0 and 1 left gives
    // index 4. A count outside the list plays nothing.
    const int next = segmentCount - tile->tapsLeft;
    if (next >= 0 && next < segmentCount)
        playBigTileMusci(*tile->segments[static_cast<size_t>(next)]);

    // A quick second tap can arrive mid-pop; stopping the old action keeps two of them from
    // fighting over the scale.
    tile->stopActionByTag(kPopActionTag);
    tile->setScale(1);
    eng::Action* pop =
        eng::Sequence::create({eng::ScaleTo::create(0.05f, 0.95f), eng::ScaleTo::create(0.05f, 1)});
    pop->setTag(kPopActionTag);
    tile->runAction(pop);

    if (tile->bigStarted) {
        if (tile->tapsLeft <= kEasedTaps) {
            const double gap = static_cast<double>(targetSpeed) - static_cast<double>(speed);
            // Closes part of the gap, using the count before this tap is taken off. From 10
            // towards 610 with 10 taps left, 600 / 60 adds 10; with 1 left, a sixth of the gap is
            // added.
            speed = static_cast<float>(static_cast<double>(speed) + gap / (6.0 * tile->tapsLeft));
            if (speed > targetSpeed)
                speed = targetSpeed;
        }
        --tile->tapsLeft;
        if (tile->tapsLeft == 0) {
            finishBigTile(row, tile);
            return;
        }
        if (tile->counterLabel)
            tile->counterLabel->setString(std::to_string(tile->tapsLeft));
        scoreManager(1);
        return;
    }

    gameUi->setProgress();
    tile->bigStarted = true;
    --tile->tapsLeft;
    // A big tile of one segment: its only tap is also its last.
    if (tile->tapsLeft == 0) {
        finishBigTile(row, tile);
        return;
    }
    scoreManager(1);
    if (tile->counterLabel)
        tile->counterLabel->setVisible(true);
    speed = kNearStopSpeed;
}

// The last tap scores as a hit through comboManager instead of the single point of the taps before
// it. Setting speed to targetSpeed covers whatever gap the easing left.
void MainGame::finishBigTile(TileBase* row, Tiles* tile) {
    layOverlay(tile, bigDonePicture);
    comboManager(true);
    speed = targetSpeed;
    if (tile->counterLabel)
        tile->counterLabel->setVisible(false);
    removePendingRow(row);
    tileMissPrompt();
}
