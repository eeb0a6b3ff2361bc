// Building the rows of a song list, fine and classic.
#include <algorithm>
#include <cstdio>
#include <string>

#include "Base/FitWidth.h"
#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/scale9_sprite.h"
#include "engine/ui/table_view_cell.h"
#include "select/SongListPage.h"

namespace {

constexpr int kStarCount = 5;
// The value of a song's New field that earns the badge; other values show none.
constexpr int kNewBadge = 2;  // Configure.json New
// Room for the texts, in points, so that they keep clear of what stands to
// their right.
constexpr float kFineNameRoom = 250;
// On a fine row the author starts at x 92, so 330 lets it reach 422, left of the start button
// centred at 503 or 511.5. Moving the text or a button means working these rooms out again.
constexpr float kFineAuthorRoomOpen = 330;
constexpr float kFineAuthorRoomUnlockable = 390;
// Reaches x 322. The level text on the same line is centred at 462 with room for 260, so it starts
// at 332 at the earliest.
constexpr float kFineAuthorRoomAboveLevel = 230;
constexpr float kFineAuthorRoomRare = 300;
// This text is centred at 414 and so spans 269 to 559 at most. It sits at y 50, below the author's
// line at 81, which is why the author may take 390 on such a row.
constexpr float kFineLevelRoomUnlockable = 290;
constexpr float kFineLevelRoomAboveLevel = 260;
constexpr float kClassicNameRoom = 340;
constexpr float kClassicAuthorRoomOpen = 400;
constexpr float kClassicAuthorRoomLocked = 280;
// Centred at 467, the level text spans 387 to 547 at most, while a locked row's author, starting
// at 82, stops by 362.
constexpr float kClassicLevelRoom = 160;
// Text.json: the words around a locked common song's level.
constexpr int kLevelTextBefore = 104;
constexpr int kLevelTextLevel = 105;
constexpr int kLevelTextAfter = 106;

const char* const kFineNumberPlate = "image/Sp_QL_GeMingDi.png";
const char* const kFineStarFilled = "image/Sp_QL_Xingxing03.png";
const char* const kFineStarEmpty = "image/Sp_QL_Xingxing04.png";
const char* const kFineNewBadge = "image/Sp_QL_New.png";
const char* const kFineUnlockGold = "image/Bt_QL_JieSuo01.png";
const char* const kFineUnlockGems = "image/Bt_QLStart04.png";
const char* const kClassicStarFilled = "style_classic_res/Sp_QL_Xingxing03.png";
const char* const kClassicStarEmpty = "style_classic_res/Sp_QL_Xingxing04.png";
const char* const kClassicNewBadge = "style_classic_res/Sp_QL_New.png";
const char* const kClassicUnlock = "style_classic_res/Bt_QL_JieSuo01.png";
const char* const kClassicLockedAbove = "style_classic_res/Bt_QL_JieSuo02.png";
const char* const kClassicGemIcon = "style_classic_res/Sp_QL_HuoBi01.png";

// The 0 before the number is literal: folder "Icon" and difficulty 3 give
// "Icon/Sp_QL_YanZouDJ03.png". The buffer holds 95 characters, and a longer path would be cut
// short, so keep folder names brief.
std::string difficultyBadge(const char* folder, int difficulty) {
    char path[96];
    std::snprintf(path, sizeof path, "%s/Sp_QL_YanZouDJ0%d.png", folder, difficulty);
    return path;
}

// The sprite added to `parent`, or null (the sprite logged the missing path).
eng::Sprite* addSprite(eng::Node& parent, const std::string& path, eng::Vec2 position,
                       eng::Vec2 anchor = eng::Vec2(0.5f, 0.5f)) {
    eng::Sprite* sprite = eng::Sprite::create(path);
    if (sprite == nullptr)
        return nullptr;
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    parent.addChild(sprite);
    return sprite;
}

// The label added to `parent`, or null, in which case nothing is added. Rows give a tag to the
// texts that can be looked up later; the price on a fine row's button keeps the default of -1.
eng::Label* addText(eng::Node& parent, const std::string& text, const std::string& font, float size,
                    const eng::Color4B& color, eng::Vec2 position,
                    eng::Vec2 anchor = eng::Vec2(0.5f, 0.5f), int tag = -1) {
    eng::Label* label = eng::Label::createWithSystemFont(text, font, size);
    if (label == nullptr)
        return nullptr;
    label->setTextColor(color);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    label->setTag(tag);
    parent.addChild(label);
    return label;
}

// The width the node takes on its parent.
float widthOf(const eng::Node* node) {
    // The scale counts, so a label 300 wide at scale 0.5 takes 150. Null counts as 0, which lets
    // the rows place the next item even when an image or a label could not be made.
    return node != nullptr ? node->getContentSize().width * node->getScaleX() : 0;
}

// "Reach Lv.3 to unlock": the level between texts 104..106, in the order of
// the device's language.
std::string levelText(int limit) {
    // The number brings its own trailing space, but nothing puts one in front of it; any gap there
    // has to come from the texts themselves. For limit 3, a Chinese device gets before, "3 ",
    // word, after; others get before, word, "3 ", after.
    const JsonManager* tables = JsonManager::getInstance();
    const std::string level = std::to_string(limit) + " ";
    const std::string& before = tables->getTextString(kLevelTextBefore);
    const std::string& word = tables->getTextString(kLevelTextLevel);
    const std::string& after = tables->getTextString(kLevelTextAfter);
    if (DataManager::getInstance()->isChinese())
        return before + level + word + after;
    return before + word + level + after;
}

}  // namespace

// Supplies the cell for one row: the one already on show, else a recycled one, else a new one. An
// index outside the song list gives null.
eng::ui::TableViewCell* SongListPage::tableCellAtIndex(eng::ui::TableView* table, long idx) {
    if (idx < 0 || idx >= static_cast<long>(songs_.size()))
        return nullptr;
    // A row on show is returned as it stands, without a refill, so a lock that has just changed
    // does not appear by this path. rebuildShownRows handles that case.
    if (eng::ui::TableViewCell* shown = table->cellAtIndex(idx))
        return shown;
    eng::ui::TableViewCell* cell = table->dequeueCell();
    if (cell == nullptr)
        cell = eng::ui::TableViewCell::create();
    // A recycled cell still carries the row it showed before, so recycled and new cells alike are
    // filled here.
    fillRow(*cell, idx);
    return cell;
}

// Builds a row from nothing: it clears the cell, works out the lock, adds the background and lets
// the fine or classic builder put the rest on it. `idx` must lie within songs_; both callers see
// to that.
void SongListPage::fillRow(eng::ui::TableViewCell& cell, long idx) {
    // The cell may hold an earlier row, either recycled or being rebuilt after an unlock. Without
    // this the new row would be stacked on the old one.
    cell.removeAllChildrenWithCleanup(true);
    cell.setTag(static_cast<int>(idx));
    const DataConfigure& song = *songs_[static_cast<size_t>(idx)];
    // Read from the store on each fill, so a rebuild right after an unlock sees the new state.
    // Locks and stars are kept under MusicID, whereas the buttons carry the song's ID; the two
    // must not be swapped.
    const bool storedLocked = DataManager::getInstance()->isLockMusic(song.MusicID);
    const SongRowLock lock = songRowLock(variant_.list, song, storedLocked, playerLevel_);
    const bool open = lock == SongRowLock::Open;

    eng::Sprite* background =
        eng::Sprite::create(open ? variant_.openBackground : variant_.lockedBackground);
    if (background == nullptr)
        return;  // logged; the row stays empty
    // Anchored at its bottom middle, the background stays centred in the window whatever its
    // width. The builders' positions are relative to this background, not to the cell.
    background->setAnchorPoint(eng::Vec2(0.5f, 0));
    background->setPosition(eng::Vec2(winSize_.width / 2, 0));
    background->setTag(TAG_ROW_BACKGROUND);
    cell.addChild(background);
    if (variant_.classic)
        buildClassicRow(*background, song, idx, lock);
    else
        buildFineRow(*background, song, idx, lock);
}

// Lays out a fine row at fixed points: number, name and difficulty at y 125, author at 81, stars
// at 39. What stands on the right depends on the lock and the list.
void SongListPage::buildFineRow(eng::Sprite& background, const DataConfigure& song, long idx,
                                SongRowLock lock) {
    const DataMusic& music = *JsonManager::getInstance()->getMusicWithID(song.MusicID);
    const bool open = lock == SongRowLock::Open;
    const bool chinese = DataManager::getInstance()->isChinese();
    const float nameY = 125;

    addSprite(background, kFineNumberPlate, eng::Vec2(67, nameY));
    addText(background, std::to_string(idx + 1), "Helvetica", variant_.numberFontSize,
            open ? variant_.numberColor : variant_.lockedColor, eng::Vec2(67, nameY),
            eng::Vec2(0.5f, 0.5f), TAG_NUMBER);
    eng::Label* name = addText(background, music.Name, variant_.nameFont,
                               chinese ? variant_.nameFontSizeChinese : variant_.nameFontSize,
                               open ? variant_.nameColor : variant_.lockedColor,
                               eng::Vec2(92, nameY), eng::Vec2(0, 0.5f), TAG_NAME);
    // Must come before the plate is placed, because the plate's position is taken from the name's
    // final width.
    fitWidth(name, kFineNameRoom);
    if (eng::Sprite* plate = eng::Sprite::create(kFineNumberPlate)) {
        // Leaves 5 points between the name and the plate's left edge. With a name 200 wide and a
        // plate 40 wide the centre is 92 + 200 + 20 + 5 = 317.
        plate->setPosition(eng::Vec2(92 + widthOf(name) + widthOf(plate) / 2 + 5, nameY));
        background.addChild(plate);
        addSprite(background, difficultyBadge("Icon", music.Difficulty), plate->getPosition());
    }
    eng::Label* author = addText(background, music.Author, "Helvetica", variant_.authorFontSize,
                                 open ? variant_.authorColor : variant_.lockedColor,
                                 eng::Vec2(92, 81), eng::Vec2(0, 0.5f), TAG_AUTHOR);
    // Open is tested first, then the rare list, so the last two cases concern only locked common
    // songs. The room shrinks or grows with what stands beside the author on that kind of row.
    const float authorRoom = open                              ? kFineAuthorRoomOpen
                             : variant_.isRare()               ? kFineAuthorRoomRare
                             : lock == SongRowLock::AboveLevel ? kFineAuthorRoomAboveLevel
                                                               : kFineAuthorRoomUnlockable;
    fitWidth(author, authorRoom);

    // A locked row shows five empty stars without asking the store. For an open one the clamp
    // keeps the count within the row: a stored 7 fills five, a negative value none.
    const int stars = open ? std::clamp(DataManager::getInstance()->getStarWithGameID(song.MusicID),
                                        0, kStarCount)
                           : 0;
    // Stars are 35 apart. With three earned, those at x 108, 143 and 178 are filled and those at
    // 213 and 248 are empty.
    for (int i = 0; i < kStarCount; ++i) {
        addSprite(background, i < stars ? kFineStarFilled : kFineStarEmpty,
                  eng::Vec2(108 + 35.0f * i, 39));
    }
    if (song.New == kNewBadge)
        addSprite(background, kFineNewBadge, eng::Vec2(42, 28));

    // Exactly one of four right-hand sides is built: start button, gem button with its price,
    // level text alone, or level text with a gold button.
    if (open) {
        addStartButton(background, song.ID);
    } else if (variant_.isRare()) {
        eng::ui::Button* unlock = addUnlockButton(background, kFineUnlockGems, eng::Vec2(503, 81),
                                                  eng::Vec2(0.5f, 0.5f), song.ID);
        // On the button's own image, so that it zooms with it.
        if (eng::ui::Scale9Sprite* image = unlock->getRendererNormal()) {
            addText(*image, std::to_string(song.UnlockPrice), "Helvetica", 30,
                    eng::Color4B(255, 255, 255, 255), eng::Vec2(70, 40), eng::Vec2(0, 0.5f));
        }
    } else if (lock == SongRowLock::AboveLevel) {
        fitWidth(addText(background, levelText(song.Limit), "Helvetica", 32, variant_.lockedColor,
                         eng::Vec2(462, 81), eng::Vec2(0.5f, 0.5f), TAG_LEVEL_TEXT),
                 kFineLevelRoomAboveLevel);
    } else {
        // The text moves left and down here compared with the row above the player's level, to
        // make room for the unlock button centred at 551.
        fitWidth(addText(background, levelText(song.Limit), "Helvetica", 32, variant_.lockedColor,
                         eng::Vec2(414, 50), eng::Vec2(0.5f, 0.5f), TAG_LEVEL_TEXT),
                 kFineLevelRoomUnlockable);
        addUnlockButton(background, kFineUnlockGold, eng::Vec2(551, 81), eng::Vec2(0.5f, 0.5f),
                        song.ID);
    }
}

// Lays out a classic row. Name, author and stars sit at fractions of the background's height, and
// the controls are anchored to its right edge, so they follow the size of the background image.
void SongListPage::buildClassicRow(eng::Sprite& background, const DataConfigure& song, long idx,
                                   SongRowLock lock) {
    const DataMusic& music = *JsonManager::getInstance()->getMusicWithID(song.MusicID);
    const bool open = lock == SongRowLock::Open;
    const bool chinese = DataManager::getInstance()->isChinese();
    const eng::Size size = background.getContentSize();
    const eng::Vec2 rightMiddle(size.width, size.height / 2);
    const eng::Vec2 rightAnchor(1, 0.5f);

    addText(background, std::to_string(idx + 1), "Helvetica", variant_.numberFontSize,
            open ? variant_.numberColor : variant_.lockedColor, eng::Vec2(37, 65),
            eng::Vec2(0.5f, 0.5f), TAG_NUMBER);
    // On a background 100 high the name is at y 72, the author at 50 and the stars at 28.
    const eng::Vec2 namePosition(82, 0.72f * size.height);
    eng::Label* name = addText(background, music.Name, variant_.nameFont,
                               chinese ? variant_.nameFontSizeChinese : variant_.nameFontSize,
                               open ? variant_.nameColor : variant_.lockedColor, namePosition,
                               eng::Vec2(0, 0.5f), TAG_NAME);
    // Fitted before the badge is placed, since the badge follows the name's final width by 5
    // points.
    fitWidth(name, kClassicNameRoom);
    if (eng::Sprite* badge =
            eng::Sprite::create(difficultyBadge("style_classic_res", music.Difficulty))) {
        badge->setPosition(
            eng::Vec2(namePosition.x + widthOf(name) + widthOf(badge) / 2 + 5, namePosition.y));
        background.addChild(badge);
    }
    fitWidth(addText(background, music.Author, "Helvetica", variant_.authorFontSize,
                     open ? variant_.authorColor : variant_.lockedColor,
                     eng::Vec2(82, 0.5f * size.height), eng::Vec2(0, 0.5f), TAG_AUTHOR),
             open ? kClassicAuthorRoomOpen : kClassicAuthorRoomLocked);

    const int stars = open ? std::clamp(DataManager::getInstance()->getStarWithGameID(song.MusicID),
                                        0, kStarCount)
                           : 0;
    // Unlike on the fine row, the step follows the image: stars 30 wide start at x 82, 117, 152
    // and so on. A star whose image is missing has width 0 and moves the next one by just 5.
    float starX = 82;
    for (int i = 0; i < kStarCount; ++i) {
        const eng::Sprite* star =
            addSprite(background, i < stars ? kClassicStarFilled : kClassicStarEmpty,
                      eng::Vec2(starX, 0.28f * size.height), eng::Vec2(0, 0.5f));
        starX += widthOf(star) + 5;
    }
    if (song.New == kNewBadge)
        addSprite(background, kClassicNewBadge, eng::Vec2(50, 83));

    if (open) {
        addStartButton(background, song.ID);
    } else if (variant_.isRare()) {
        // Built from right to left, each item measured to place the next. On a background 600 wide
        // with a button of 120, the price ends at 470; if the price is 40 wide, the gem ends at
        // 420.
        const float buttonWidth =
            widthOf(addUnlockButton(background, kClassicUnlock, rightMiddle, rightAnchor, song.ID));
        const eng::Label* price =
            addText(background, std::to_string(song.UnlockPrice), "Helvetica", 30,
                    eng::Color4B(255, 255, 255, 255), eng::Vec2(size.width - buttonWidth - 10, 46),
                    rightAnchor, TAG_PRICE);
        if (eng::Sprite* gem = addSprite(
                background, kClassicGemIcon,
                eng::Vec2(size.width - buttonWidth - 10 - widthOf(price) - 10, 46), rightAnchor)) {
            gem->setTag(TAG_GEM_ICON);
        }
    } else {
        // Both kinds of locked common song show their level here. They differ only in what
        // follows: a plain picture with no listener above the player's reach, a working button
        // within it.
        fitWidth(addText(background, levelText(song.Limit), "Helvetica", 24,
                         eng::Color4B(255, 255, 255, 255), eng::Vec2(467, 43),
                         eng::Vec2(0.5f, 0.5f), TAG_LEVEL_TEXT),
                 kClassicLevelRoom);
        if (lock == SongRowLock::AboveLevel)
            addSprite(background, kClassicLockedAbove, rightMiddle, rightAnchor);
        else
            addUnlockButton(background, kClassicUnlock, rightMiddle, rightAnchor, song.ID);
    }
}

// The listener gets the song's ID rather than the row index, so it does not depend on which cell
// shows the song. It holds the page as a plain pointer, so the button must not outlive the page.
void SongListPage::addStartButton(eng::Sprite& background, int configureId) {
    eng::ui::Button* start = eng::ui::Button::create(variant_.startButton);
    if (variant_.classic) {
        // Classic rows have no position of their own in the variant; the button's right edge is
        // laid on the background's right edge, at half height.
        const eng::Size size = background.getContentSize();
        start->setAnchorPoint(eng::Vec2(1, 0.5f));
        start->setPosition(eng::Vec2(size.width, size.height / 2));
    } else {
        start->setPosition(variant_.startButtonPosition);
    }
    start->addTouchEventListener(
        [this, configureId](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            onStartGameEvt(sender, type, configureId);
        });
    background.addChild(start);
}

// Adds an unlock button and returns it, so that the fine row can write the price on it and the
// classic row can measure it. The tag is the same for both lists.
eng::ui::Button* SongListPage::addUnlockButton(eng::Node& parent, const std::string& image,
                                               eng::Vec2 position, eng::Vec2 anchor,
                                               int configureId) {
    eng::ui::Button* unlock = eng::ui::Button::create(image);
    unlock->setAnchorPoint(anchor);
    unlock->setPosition(position);
    unlock->setTag(TAG_UNLOCK);
    // Copied into the listener when the button is built: rare songs go to onBuyUseHonorEvt, which
    // deals in gems, and common ones to onBuyUseJewelEvt, which deals in gold.
    const bool rare = variant_.isRare();
    unlock->addTouchEventListener(
        [this, configureId, rare](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            if (rare)
                onBuyUseHonorEvt(sender, type, configureId);
            else
                onBuyUseJewelEvt(sender, type, configureId);
        });
    parent.addChild(unlock);
    return unlock;
}

// Refills the rows on show that hold this song. The loop goes on after a match, so a song listed
// twice is refreshed in both places.
void SongListPage::rebuildShownRows(int configureId) {
    for (long idx = 0; idx < static_cast<long>(songs_.size()); ++idx) {
        if (songs_[static_cast<size_t>(idx)]->ID != configureId)
            continue;
        // A row scrolled out of view has no cell and is skipped; tableCellAtIndex fills it with
        // the current state when it comes into view.
        if (eng::ui::TableViewCell* cell = tableView_->cellAtIndex(idx))
            fillRow(*cell, idx);
    }
}
