/*
 * Joins folder and file name only; it does not check that the picture exists.
 */
#include "game/StylePictures.h"

#include "data/PlayerTypes.h"

std::string stylePicture(int style, const std::string& file) {
    const char* folder = style == STYLE_CLASSIC ? "style_classic_res/" : "png/";
    return folder + file;
}
