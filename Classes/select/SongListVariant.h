#pragma once

#include "engine/base/color.h"
#include "engine/base/geometry.h"

struct DataConfigure;

// The two catalogue lists: common songs open with the player's level or for
// gold, rare songs only for gems.
enum class SongList { Common, Rare };

// Everything in which the four song-list pages (two lists, two interface
// styles) differ. The four values live for the whole run.
struct SongListVariant {
    SongList list = SongList::Common;
    // The classic row layout and scroll look; otherwise the fine ones.
    bool classic = false;
    float rowHeight = 0;

    eng::Color4B numberColor;  // of an open row
    eng::Color4B nameColor;
    eng::Color4B authorColor;
    eng::Color4B lockedColor;  // number, name and author of a locked row

    const char* openBackground = "";
    const char* lockedBackground = "";
    const char* nameFont = "";
    float nameFontSize = 0;
    float nameFontSizeChinese = 0;  // on a Chinese device
    float numberFontSize = 0;
    float authorFontSize = 0;

    const char* startButton = "";
    // The start button's centre on a fine row; classic rows right-align it.
    eng::Vec2 startButtonPosition;

    // The newcomer's unlock animation; empty file for none.
    const char* unlockAnimationFile = "";
    const char* unlockArmature = "";
    float unlockAnimationOffsetX = 0;  // from the window's middle

    // How long the scroll thumb stays after a touch that moved the list.
    float thumbHoldAfterMove = 0;

    bool isRare() const { return list == SongList::Rare; }
};

const SongListVariant& musicCommonVariant();
const SongListVariant& musicRareVariant();
const SongListVariant& cMusicCommonVariant();
const SongListVariant& cMusicRareVariant();

// How a row offers its song, decided from the store when the row is built.
enum class SongRowLock {
    Open,        // start button
    Unlockable,  // unlock control (and, on common lists, the level text)
    AboveLevel,  // common lists: the level text only
};

// Common: open at Limit 1 or below, with no stored lock or at price 0; a
// locked song is unlockable up to one level above the player's. Rare: open
// with no stored lock or at price 0, else unlockable at any level.
SongRowLock songRowLock(SongList list, const DataConfigure& song, bool storedLocked,
                        int playerLevel);
