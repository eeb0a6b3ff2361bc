#pragma once

// One note of a segment sprite, copied from the parsed score so the sprite
// owns it. Zero-filled when created.
struct TileInfo {
    int offset = 0;      // the note's delay value (Duration % 240)
    char name[64] = {};  // sound path, NUL-terminated, cut to 63 bytes
};
