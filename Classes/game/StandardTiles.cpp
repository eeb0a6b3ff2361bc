/*
 * Creates segment sprites and fills them with copies of a segment's notes, so playback does not
 * depend on the parsed score. The same call decides whether the sprite also gets a dot, based on
 * the kind, the notes just added and the children it already has.
 */
#include "game/StandardTiles.h"

#include <cassert>
#include <cstring>

#include "data/DataManager.h"
#include "engine/scene/texture.h"
#include "game/Chord.h"

namespace {

constexpr int kDotZOrder = 1;
constexpr float kDotBelowTop = 40;
constexpr int kUnitsPerSegment = 240;  // the score's timing units in one segment

}  // namespace

StandardTiles* StandardTiles::create(const std::string& file) {
    return eng::createAutoreleased<StandardTiles>(
        [&](StandardTiles& sprite) { return sprite.initWithFile(file); });
}

void StandardTiles::infoTileAlone(const structStandardTile& segment, int kind) {
    // Marks where this call's notes begin, since the vector may already hold some; the dot is
    // placed by the first new note, not by element 0.
    const std::size_t firstNew = tileInfos.size();
    for (const MusicNoteRef& note : segment.notes) {
        assert(note && "a parsed segment holds no null note");
        TileInfo info;
        // One byte is left out of the copy; it stays zero from TileInfo's initialiser and so ends
        // a name that fills the buffer.
        std::strncpy(info.name, note->name.c_str(), sizeof info.name - 1);
        info.offset = note->offset;
        tileInfos.push_back(info);
    }
    if (kind == 1 || tileInfos.size() == firstNew || getChildByTag(Chord::TAG_CHORD))
        return;

    Chord* dot = Chord::create(Chord::pictureForStyle(DataManager::getInstance()->getStyle()));
    if (!dot)
        return;
    const eng::Size size = getContentSize();
    // Integer division: an offset from 0 to 239 gives 0 and leaves the dot 40 below the top edge,
    // while 240 to 479 would lift it by one sprite height.
    const int wholeSegments = tileInfos[firstNew].offset / kUnitsPerSegment;
    dot->setPosition(size.width / 2,
                     size.height - kDotBelowTop + size.height * float(wholeSegments));
    addChild(dot, kDotZOrder, Chord::TAG_CHORD);
}
