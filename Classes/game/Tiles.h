#pragma once

#include <string>

#include "data/MusicTypes.h"
#include "engine/base/geometry.h"
#include "engine/scene/node.h"

namespace eng {
class Label;
class Sprite;
namespace ui {
class Armature;
}
}  // namespace eng

// The row object the judgement hit-tests: one tile (normal, long or big) whose
// origin is its bottom centre and whose children are its segment sprites
// (StandardTiles, tags 0..n-1). Built once by infoTiles2 right after create;
// the play screen then changes the public fields as the tile is played.
//
// Node pointers (overlay, fillHead, counterLabel) point at children of this
// object, which owns them; they are null until set.
class Tiles : public eng::Node {
  public:
    static constexpr int TAG_TAP_FLASH = 1000;

    enum TileType { TILE_NONE = 0, TILE_NORMAL = 1, TILE_LONG = 2, TILE_BIG = 3 };

    // An empty row object with the window size and device class read.
    static Tiles* create();
    bool init() override;

    // The device class of a window height: 960 is 1, 1136 is 2, any other 3.
    static int deviceClassForHeight(float height);
    // A tile picture's path in the style's folder (stylePicture): the name,
    // the device class's suffix ("_ph4", "_ph5", else "_ipad") and ".png".
    static std::string picturePath(int style, const std::string& name, int deviceClass);

    // Builds the tile from one score row (at least one segment): pictures by
    // interface style, segment sprites with their notes and dots, the big
    // tile's counter, rowExtent, tapsLeft, hidden and spaceCode. A picture
    // that cannot be loaded is logged once for the row and its sprites are
    // left out; the fields, the height and the other sprites stay as built.
    void infoTiles2(TileRow row);

    // The classic style's tap flash on fillHead at `position` (fill head
    // coordinates); replays only when the previous play has completed.
    // Requires fillHead.
    void playEffects(eng::Vec2 position);
    // Movement call-back of the flash: event 1 (complete) makes it ready.
    void onPlayEnd(eng::ui::Armature* armature, int movementEvent, const std::string& movement);
    // A rising "+ %d" of longScore above the fill head; nothing calls it.
    void scoreUp();

    int tileType = TILE_NONE;
    int tapsLeft = 1;
    bool bigStarted = false;
    bool hidden = false;
    eng::Size winSize;
    eng::Vec2 rowExtent;  // (0, row height)
    int column = 0;       // 1..4
    bool doubleRow = false;
    int longScore = 0;
    int deviceClass = 2;  // 1: height 960, 2: 1136, 3: any other
    int spaceCode = 0;    // gap code after this row
    eng::Sprite* overlay = nullptr;
    eng::Sprite* fillHead = nullptr;
    float fillScale = 0;
    eng::Label* counterLabel = nullptr;
    TileRow segments;  // a big tile's segments, one per tap; else empty
    bool flashReady = true;
};
