/*
 * Turns one score row into a playable tile and shows the effects of holding it. init reads the
 * window size and device class, which infoTiles2 then needs for picture names and positions, so
 * creation has to come first. infoTiles2 picks the big, normal or long form from the last segment
 * and the segment count, and adds the sprites through one shared helper. The effects hang on
 * fillHead, which is set from outside, and flashReady passes from the flash's end callback back to
 * the next playEffects call.
 */
#include "game/Tiles.h"

#include <cassert>
#include <map>

#include "data/DataManager.h"
#include "engine/action/composite_actions.h"
#include "engine/action/instant_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/core/director.h"
#include "engine/scene/label.h"
#include "engine/scene/texture.h"
#include "engine/scene/texture_cache.h"
#include "engine/ui/armature/armature.h"
#include "engine/ui/armature/armature_data_manager.h"
#include "game/Chord.h"
#include "game/StandardTiles.h"
#include "game/StylePictures.h"

namespace {

constexpr const char* kFlashFile = "style_classic_res/guangxiao.ExportJson";
constexpr const char* kFlashArmature = "guangxiao";
constexpr const char* kFlashMovement = "idle";
constexpr float kFlashSpeedScale = 0.5f;
constexpr int kFlashZOrder = 999;

constexpr int kCounterZOrder = 1;
constexpr float kCounterFontSize = 100;

constexpr int kScoreUpZOrder = 9;
constexpr float kScoreUpFontSize = 60;
constexpr float kScoreUpAboveHead = 50;
constexpr float kScoreUpRise = 100;
constexpr float kScoreUpSeconds = 0.3f;

// The pictures one row is built from, each loaded at most once per row so
// that a missing picture is logged once (by the texture loader), however many
// segments show it. The texture cache keeps the textures alive.
class RowPictures {
  public:
    // Null when the picture cannot be loaded.
    eng::Texture* load(const std::string& path) {
        // A null entry goes in before loading, so a failed load is remembered as well: later
        // segments find the entry and do not try the file again.
        auto [entry, isNew] = loaded_.try_emplace(path, nullptr);
        if (isNew)
            entry->second = eng::TextureCache::instance().addImage(path);
        return entry->second;
    }

  private:
    std::map<std::string, eng::Texture*> loaded_;
};

}  // namespace

Tiles* Tiles::create() {
    return eng::createAutoreleased<Tiles>([](Tiles& tile) { return tile.init(); });
}

bool Tiles::init() {
    if (!eng::Node::init())
        return false;
    winSize = eng::Director::getInstance()->getWinSize();
    deviceClass = deviceClassForHeight(winSize.height);
    return true;
}

int Tiles::deviceClassForHeight(float height) {
    // The heights are compared exactly, so even a value close to 960 or 1136 counts as any other
    // height and gets class 3.
    if (height == 960)
        return 1;
    if (height == 1136)
        return 2;
    return 3;
}

std::string Tiles::picturePath(int style, const std::string& name, int deviceClass) {
    // For STYLE_CLASSIC, the name "Bt_QLputong" and class 2, the result is
    // "style_classic_res/Bt_QLputong_ph5.png".
    const char* suffix = deviceClass == 1 ? "_ph4" : deviceClass == 2 ? "_ph5" : "_ipad";
    return stylePicture(style, name + suffix + ".png");
}

void Tiles::infoTiles2(TileRow row) {
    assert(!row.empty() && "a score row has at least one segment");
    // The last segment speaks for the whole row: hidden, spaceCode and the big-tile flag are read
    // from it alone, whatever the earlier segments say.
    const structStandardTile& closing = *row.back();
    hidden = closing.isHidden;
    spaceCode = closing.spaceCode;

    const int style = DataManager::getInstance()->getStyle();
    const std::string normalPicture = picturePath(style, "Bt_QLputong", deviceClass);
    const std::string bottomPicture = picturePath(style, "Bt_QLchangA", deviceClass);
    const std::string middlePicture = picturePath(style, "Bt_QLchangB", deviceClass);
    const std::string topPicture = picturePath(style, "Bt_QLchangC", deviceClass);
    const std::string bigPicture = picturePath(style, "Bt_QLbigA", deviceClass);
    RowPictures pictures;

    // Adds segment sprite `tag` with its notes; left out when its picture is
    // missing.
    auto addSegment = [&](const std::string& picture, const structStandardTile& segment, int kind,
                          eng::Vec2 anchor, eng::Vec2 position, int zOrder, int tag) {
        // Asking the row's own table first keeps a missing picture from being requested again by
        // each sprite that would show it.
        if (!pictures.load(picture))
            return;
        StandardTiles* sprite = StandardTiles::create(picture);
        if (!sprite)
            return;
        sprite->setAnchorPoint(anchor);
        sprite->setPosition(position);
        addChild(sprite, zOrder, tag);
        // The sprite's index in the row is its tag, while its kind decides about the dot: 1 means
        // none.
        sprite->infoTileAlone(segment, kind);
    };

    const size_t n = row.size();
    // One segment covers a quarter of the window, so a row's height follows from its segment
    // count, except for a big tile.
    const float segmentHeight = winSize.height / 4;
    // Tested before the count, so a big tile of a single segment is not built as a normal one.
    if (closing.isBigTile) {
        tileType = TILE_BIG;
        // Without its picture the counter stands where the picture's middle would be.
        const eng::Texture* texture = pictures.load(bigPicture);
        // With the picture missing at window height 1136, the height is taken as 568 and the
        // counter stands at 284.
        const float pictureHeight = texture ? texture->getContentSize().height : winSize.height / 2;
        const eng::Vec2 middle(0, pictureHeight / 2);
        // Just the first segment's notes go into the sprite; the whole row is kept in segments
        // below, so the notes of the later taps are not lost.
        addSegment(bigPicture, *row.front(), 1, eng::Vec2(0.5f, 0.5f), middle, 0, 0);
        // Half the window whatever the number of segments: a big tile of five segments needs five
        // taps but is no taller than one of two.
        rowExtent = eng::Vec2(0, winSize.height / 2);
        tapsLeft = int(n);
        counterLabel =
            eng::Label::createWithSystemFont(std::to_string(tapsLeft), "arial", kCounterFontSize);
        if (counterLabel) {
            counterLabel->setTextColor(eng::Color4B(255, 255, 255, 255));
            counterLabel->setPosition(middle);
            // The counter starts out invisible, already showing the full number of taps; nothing
            // in this class reveals it.
            counterLabel->setVisible(false);
            addChild(counterLabel, kCounterZOrder);
        }
        segments = row;
    } else if (n == 1) {
        tileType = TILE_NORMAL;
        addSegment(normalPicture, closing, 1, eng::Vec2(0.5f, 0), eng::Vec2(), 0, 0);
        rowExtent = eng::Vec2(0, segmentHeight);
    } else {
        tileType = TILE_LONG;
        // Without its picture the dot is left out of every segment of the row.
        const int upperKind = pictures.load(Chord::pictureForStyle(style)) ? 2 : 1;
        for (size_t j = 0; j < n; ++j) {
            // Three segments at window height 1136 stand at 0, 284 and 568, and the row's extent
            // becomes 852.
            const eng::Vec2 position(0, float(j) * segmentHeight);
            const int tag = int(j);
            if (j == 0)
                addSegment(bottomPicture, *row[j], 1, eng::Vec2(0.5f, 0), position, -1, tag);
            else if (j + 1 < n)
                addSegment(middlePicture, *row[j], upperKind, eng::Vec2(0.5f, 0), position, 0, tag);
            else
                addSegment(topPicture, *row[j], upperKind, eng::Vec2(0.5f, 0), position, 0, tag);
        }
        rowExtent = eng::Vec2(0, float(n) * segmentHeight);
    }
    // Only the drawing is switched off; the sprites, notes and extent of a hidden row are built
    // like those of any other.
    if (hidden)
        setVisible(false);
}

void Tiles::playEffects(eng::Vec2 position) {
    assert(fillHead && "the tap flash shows on a held long tile's fill head");
    auto onMovement = [this](eng::ui::Armature* armature, eng::ui::MovementEventType type,
                             const std::string& movement) {
        onPlayEnd(armature, int(type), movement);
    };

    // One flash is kept per fill head and found again by its tag, so repeated calls do not stack
    // up armatures.
    if (auto* flash = dynamic_cast<eng::ui::Armature*>(fillHead->getChildByTag(TAG_TAP_FLASH))) {
        // The flash moves to the new position even while it is still playing; only the replay
        // waits for flashReady.
        flash->setPosition(position);
        if (!flashReady)
            return;
        // Cleared as the replay starts, so further calls just move the flash until onPlayEnd sees
        // the movement complete.
        flashReady = false;
        flash->getAnimation()->play(kFlashMovement, -1, 0);
        flash->getAnimation()->setSpeedScale(kFlashSpeedScale);
        flash->getAnimation()->setMovementEventCallback(onMovement);
        return;
    }

    eng::ui::ArmatureDataManager::instance().addArmatureFileInfo(kFlashFile);
    eng::ui::Armature* flash = eng::ui::Armature::create(kFlashArmature);
    // flashReady is still untouched here, so after a failed creation the next call simply tries
    // again.
    if (!flash)
        return;
    flash->getAnimation()->play(kFlashMovement, -1, 0);
    flash->getAnimation()->setSpeedScale(kFlashSpeedScale);
    flash->setPosition(position);
    // The tag is what lets the next call take the reuse path above.
    fillHead->addChild(flash, kFlashZOrder, TAG_TAP_FLASH);
    flashReady = false;
    flash->getAnimation()->setMovementEventCallback(onMovement);
}

void Tiles::onPlayEnd(eng::ui::Armature*, int movementEvent, const std::string&) {
    // Events other than completion are ignored; setting the flag on them would let the flash
    // restart in the middle of a play.
    if (movementEvent == int(eng::ui::MovementEventType::COMPLETE))
        flashReady = true;
}

void Tiles::scoreUp() {
    if (!fillHead)
        return;
    eng::Label* points = eng::Label::createWithSystemFont("+ " + std::to_string(longScore), "Arial",
                                                          kScoreUpFontSize);
    if (!points)
        return;
    points->setTextColor(eng::Color4B(255, 0, 0, 255));
    // The box is in the coordinates of the fill head's parent, which is this tile, and the label
    // is added to this tile too, so no conversion is needed.
    const eng::Rect head = fillHead->getBoundingBox();
    points->setPosition(fillHead->getPositionX(), head.getMaxY() + kScoreUpAboveHead);
    addChild(points, kScoreUpZOrder);
    // The rise of 100 and the fade run together for 0.3 seconds. The label then removes itself,
    // without which each call would leave an invisible child behind.
    points->runAction(eng::Sequence::create(
        {eng::Spawn::create({eng::MoveBy::create(kScoreUpSeconds, eng::Vec2(0, kScoreUpRise)),
                             eng::FadeOut::create(kScoreUpSeconds)}),
         eng::RemoveSelf::create()}));
}
