#pragma once

#include "engine/base/geometry.h"

enum class GameType : int;

// Where a touch counts for a row and for one of its tiles, and where a row
// counts as missed. Window coordinates (origin bottom left, pixels); W and H
// are the window's width and height. Pure functions of their arguments.

// An upright rectangle by its edges; a point on an edge is inside.
struct HitArea {
    float left = 0;
    float right = 0;
    float bottom = 0;
    float top = 0;

    bool contains(eng::Vec2 point) const;
};

// The band of a row whose bottom is at window y rowY: the whole width, from
// rowY up by H/3, by H/2 for a big row. Only rows whose band holds a touch
// are judged for it.
HitArea rowHitBand(bool bigRow, float rowY, eng::Size window);

// The hit box of a tile whose origin (its bottom centre) is at window point
// `origin`; the first that applies:
//   a big tile:                      W/2 wide, from 50 below to H/2 + 50 above;
//   while missGraceLeft > 0 seconds: W/2 wide, from 250 below to H/4 + 250 above;
//   at a speed above 1500 px/s:      W/2 wide, from 150 below to H/4 + 250 above;
//   else:                            W/3 wide, from 100 below to H/4 + 200 above.
// The box is centred on the origin's x.
HitArea tileHitBox(bool bigTile, eng::Vec2 origin, float missGraceLeft, float speed,
                   eng::Size window);

// The window y that the bottom of the oldest pending row must fall below for
// the row to be missed: -H/6, -H/3 for a big row, -H/4 for any row of a
// ZeroError game.
float rowMissLine(bool bigRow, GameType type, float windowHeight);
