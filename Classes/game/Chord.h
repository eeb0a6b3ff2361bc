#pragma once

#include <string>

#include "engine/scene/sprite.h"

// The dot that marks the note of a long tile's upper segment. It hangs in its
// segment sprite under TAG_CHORD at z-order 1; the hold sounds the segment
// once, when the fill passes the dot, and marks it sounded.
class Chord : public eng::Sprite {
  public:
    static constexpr int TAG_CHORD = 999;

    // Null when the picture cannot be loaded.
    static Chord* create(const std::string& file);

    // The dot's picture in an interface style: "style_classic_res/Sp_QLchangdian.png"
    // for STYLE_CLASSIC, "png/Sp_QL_xing03.png" for any other.
    static std::string pictureForStyle(int style);

    bool sounded = false;
};
