#pragma once

#include <string>
#include <vector>

#include "data/MusicTypes.h"
#include "engine/scene/sprite.h"
#include "game/TileInfo.h"

// One segment sprite of a row object. Its node tag is its index in the row
// (0 the bottom segment). It owns copies of the segment's notes, which the
// note playback reads; they live as long as the sprite.
class StandardTiles : public eng::Sprite {
  public:
    // A segment sprite from a picture; empty tileInfos. Null when the picture
    // cannot be loaded.
    static StandardTiles* create(const std::string& file);

    // Copies the notes of `segment` into tileInfos in score order (a name
    // longer than 63 bytes is cut). Any kind but 1 also adds the long-tile dot
    // of the current interface style (Chord, tag 999, z-order 1), placed by the
    // first note 40 below the sprite's top edge, unless the sprite has one
    // already; a segment without notes gets no dot, nor does a dot picture
    // that cannot be loaded.
    void infoTileAlone(const structStandardTile& segment, int kind);

    std::vector<TileInfo> tileInfos;
};
