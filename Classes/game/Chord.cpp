/*
 * Picks a long tile's dot picture by interface style and loads it; pictureForStyle only names the
 * file, create loads it.
 */
#include "game/Chord.h"

#include "data/PlayerTypes.h"
#include "engine/scene/texture.h"

Chord* Chord::create(const std::string& file) {
    return eng::createAutoreleased<Chord>([&](Chord& dot) { return dot.initWithFile(file); });
}

std::string Chord::pictureForStyle(int style) {
    return style == STYLE_CLASSIC ? "style_classic_res/Sp_QLchangdian.png" : "png/Sp_QL_xing03.png";
}
