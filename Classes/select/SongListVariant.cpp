/*
 * Fills in the settings that set the four song-list pages apart and decides whether a song is
 * open, unlockable or out of reach. Each variant starts from a fine or classic base, then adds
 * what belongs to its list. It is built on first use inside a function-local static, and later
 * calls return a reference to the same constant object. The lock decision stands apart: it reads
 * nothing but its arguments.
 */
#include "select/SongListVariant.h"

#include "data/MusicTableRecords.h"

namespace {

const eng::Color4B kWhite(255, 255, 255, 255);
const eng::Color4B kFineAuthor(35, 106, 204, 255);
const eng::Color4B kClassicGrey(140, 143, 158, 255);

// What both fine lists share. The caller still has to set the locked colour, the backgrounds, the
// name font and the start button with its position.
SongListVariant fineVariant(SongList list) {
    SongListVariant v;
    v.list = list;
    v.classic = false;
    v.rowHeight = 162;
    v.numberColor = v.nameColor = kWhite;
    v.authorColor = kFineAuthor;
    v.nameFontSize = 22;
    v.nameFontSizeChinese = 26;
    v.numberFontSize = 22;
    v.authorFontSize = 24;
    v.thumbHoldAfterMove = 0.8f;
    return v;
}

// What both classic lists share. Font sizes are left to the caller and would otherwise stay 0. The
// start button's position is not needed, since addStartButton aligns it to the right on classic
// rows.
SongListVariant classicVariant(SongList list) {
    SongListVariant v;
    v.list = list;
    v.classic = true;
    v.rowHeight = 130;
    v.numberColor = v.nameColor = kWhite;
    v.authorColor = v.lockedColor = kClassicGrey;
    v.startButton = "style_classic_res/Bt_QLStart02.png";
    v.thumbHoldAfterMove = 0.6f;
    return v;
}

}  // namespace

const SongListVariant& musicCommonVariant() {
    static const SongListVariant variant = [] {
        SongListVariant v = fineVariant(SongList::Common);
        v.lockedColor = eng::Color4B(186, 205, 215, 255);
        v.openBackground = "image/Sp_QL_GeDi01.png";
        v.lockedBackground = "image/Sp_QL_GeDi02.png";
        v.nameFont = "Helvetica";
        v.startButton = "image/Bt_QLStart02.png";
        v.startButtonPosition = eng::Vec2(511.5f, 81);
        v.unlockAnimationFile = "Animation/kaisuo2.ExportJson";
        v.unlockArmature = "kaisuo2";
        v.unlockAnimationOffsetX = 191.5f;
        return v;
    }();
    return variant;
}

const SongListVariant& musicRareVariant() {
    static const SongListVariant variant = [] {
        // Sets no unlock animation, unlike the common list; the same holds for the classic rare
        // variant.
        SongListVariant v = fineVariant(SongList::Rare);
        v.lockedColor = eng::Color4B(196, 169, 98, 255);
        v.openBackground = "image/Sp_QL_GeDi03.png";
        v.lockedBackground = "image/Sp_QL_GeDi04.png";
        v.nameFont = "Arial";
        v.startButton = "image/Bt_QLStart03.png";
        v.startButtonPosition = eng::Vec2(503, 81);
        return v;
    }();
    return variant;
}

const SongListVariant& cMusicCommonVariant() {
    static const SongListVariant variant = [] {
        SongListVariant v = classicVariant(SongList::Common);
        v.openBackground = "style_classic_res/Sp_QL_GeDi01.png";
        v.lockedBackground = "style_classic_res/Sp_QL_GeDi02.png";
        v.nameFont = "Helvetica";
        v.nameFontSize = v.nameFontSizeChinese = 26;
        v.numberFontSize = 20;
        v.authorFontSize = 20;
        v.unlockAnimationFile = "CAnimation/kaisuo.ExportJson";
        v.unlockArmature = "kaisuo";
        v.unlockAnimationOffsetX = 269;
        return v;
    }();
    return variant;
}

const SongListVariant& cMusicRareVariant() {
    static const SongListVariant variant = [] {
        SongListVariant v = classicVariant(SongList::Rare);
        v.openBackground = "style_classic_res/Sp_QL_GeDi03.png";
        v.lockedBackground = "style_classic_res/Sp_QL_GeDi04.png";
        v.nameFont = "Arial";
        v.nameFontSize = 22;
        v.nameFontSizeChinese = 26;
        v.numberFontSize = 22;
        v.authorFontSize = 24;
        return v;
    }();
    return variant;
}

SongRowLock songRowLock(SongList list, const DataConfigure& song, bool storedLocked,
                        int playerLevel) {
    // Comes first, so a free song is open on either list even while a lock is stored for it.
    if (!storedLocked || song.UnlockPrice == 0)
        return SongRowLock::Open;
    // Decided before the level is looked at, so a rare song never becomes AboveLevel.
    if (list == SongList::Rare)
        return SongRowLock::Unlockable;
    // Without this test a stored lock would make a Limit 1 song merely unlockable.
    if (song.Limit <= 1)
        return SongRowLock::Open;
    // At player level 4 a song with Limit 5 can be bought, one with Limit 6 cannot yet.
    return song.Limit <= playerLevel + 1 ? SongRowLock::Unlockable : SongRowLock::AboveLevel;
}
