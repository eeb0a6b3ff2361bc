/*
 * Computes the rectangles and the miss line by which touches and falling rows are judged. Nothing
 * is remembered between calls, so callers pass the current position, miss grace and speed each
 * time.
 */
#include "game/HitBands.h"

#include "data/DekaronDataManager.h"

namespace {

constexpr float kWideBoxSpeed = 1500;  // px/s; above it, the wide hit box

}  // namespace

bool HitArea::contains(eng::Vec2 point) const {
    return point.x >= left && point.x <= right && point.y >= bottom && point.y <= top;
}

HitArea rowHitBand(bool bigRow, float rowY, eng::Size window) {
    const float height = bigRow ? window.height / 2 : window.height / 3;
    return HitArea{0, window.width, rowY, rowY + height};
}

HitArea tileHitBox(bool bigTile, eng::Vec2 origin, float missGraceLeft, float speed,
                   eng::Size window) {
    const float w = window.width;
    const float h = window.height;
    float halfWidth = w / 6;
    float below = 100;
    float above = h / 4 + 200;
    // A big tile ignores grace and speed, and grace takes precedence over speed. For a plain tile
    // at x 80 in a 640 wide window the box runs from about -27 to 187, beyond its 160 px column.
    if (bigTile) {
        halfWidth = w / 4;
        below = 50;
        above = h / 2 + 50;
    } else if (missGraceLeft > 0) {
        halfWidth = w / 4;
        below = 250;
        above = h / 4 + 250;
    } else if (speed > kWideBoxSpeed) {
        halfWidth = w / 4;
        below = 150;
        above = h / 4 + 250;
    }
    return HitArea{origin.x - halfWidth, origin.x + halfWidth, origin.y - below, origin.y + above};
}

float rowMissLine(bool bigRow, GameType type, float windowHeight) {
    if (type == GameType::ZeroError)
        return -windowHeight / 4;
    return bigRow ? -windowHeight / 3 : -windowHeight / 6;
}
