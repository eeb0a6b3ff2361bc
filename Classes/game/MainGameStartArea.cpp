/*
 * Builds the strip along the bottom of the screen before play, and runs the item buttons on it.
 * drawDown picks the contents: a hint for newcomers, otherwise a band with item slots or, for
 * ZeroError, the song's name and best score. Each slot is a button tagged with its item id, and
 * its count and mark are tagged children, which is how later updates find them. Item counts and
 * the armed state live in DataManager; the buttons just show them.
 */
#include <string>
#include <vector>

#include "Base/ExplainTips.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "data/MusicTableRecords.h"
#include "data/PlayerTypes.h"
#include "engine/scene/label.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "game/MainGame.h"
#include "meta/ShopItem.h"

namespace {

constexpr int kStartAreaZOrder = 999;
constexpr int kItemShopZOrder = 10000;
constexpr int kItemTipZOrder = 1000;  // over the field and the start area, under the HUD
constexpr int kTagCountBacking = 101;
constexpr int kTagCountLabel = 102;
constexpr int kTagMark = 103;
constexpr int kNewcomerTextId = 181;
constexpr int kBestScoreTextId = 114;
constexpr float kBandShare = 0.106f;  // of the start area's height
constexpr float kTipRaise = 57;       // above the start area
// Both positions are relative to the item button, as the count and the mark are its children.
const eng::Vec2 kCountPosition(120, 125);
const eng::Vec2 kMarkPosition(112, 22);

// One style's pictures for a slot. The last three take turns on the same mark sprite: buy when
// none is owned, otherwise armed or notArmed.
struct SlotPictures {
    const char* base;
    const char* countBacking;
    const char* notArmed;
    const char* armed;
    const char* buy;
};

const SlotPictures kClassicSlot = {
    "style_classic_res/Sp_QL_djDi02.png", "style_classic_res/Sp_QL_szDi02.png",
    "style_classic_res/Bt_QL_gmwcD.png",  "style_classic_res/Bt_QL_gmwcC.png",
    "style_classic_ui/Bt_QL_gm02.png",
};
const SlotPictures kFineSlot = {
    "ui/Sp_QL_djDi.png",    "ui/Sp_QL_szDi.png", "image/Bt_QL_gmwcB.png",
    "image/Bt_QL_gmwc.png", "ui/Bt_QL_gm.png",
};

const SlotPictures& slotPictures(int style) {
    return style == STYLE_CLASSIC ? kClassicSlot : kFineSlot;
}

const char* itemIcon(int itemId) {
    switch (itemId) {
        case ITEM_SLOW_DOWN:
            return "Icon/Sp_QL_jdnd.png";
        case ITEM_EXP_BONUS:
            return "Icon/Sp_QL_EXPjc.png";
        // Any id not named above gets this icon, ITEM_IGNORE_MISS among them.
        default:
            return "Icon/Sp_QL_rc.png";
    }
}

// A missing picture leaves an empty sprite (the loader logged it), so the
// slot keeps every part its refresh looks for.
eng::Sprite* createPicture(const char* path) {
    if (eng::Sprite* sprite = eng::Sprite::create(path))
        return sprite;
    return eng::Sprite::create();
}

// The best-score text with a colon before the score, unless the text (its
// trailing spaces aside) already ends in one ("Best: ", "最高分：").
std::string bestScoreText(const std::string& text, int best) {
    // "Best: " with 120 gives "Best: 120", as the space is ignored for the check but kept in the
    // result; "Best" gives "Best:120". A text that is empty or all spaces gets a colon too.
    const size_t end = text.find_last_not_of(' ');
    const std::string trimmed = end == std::string::npos ? std::string() : text.substr(0, end + 1);
    const auto endsWith = [&trimmed](const std::string& tail) {
        return trimmed.size() >= tail.size() &&
               trimmed.compare(trimmed.size() - tail.size(), tail.size(), tail) == 0;
    };
    const bool hasColon = endsWith(":") || endsWith("：");
    return text + (hasColon ? "" : ":") + std::to_string(best);
}

// Swaps the texture on the existing sprite, so its place and tag survive for the next swap. A
// button without a mark is left alone.
void showMark(eng::Node* button, const char* path) {
    if (auto* mark = dynamic_cast<eng::Sprite*>(button->getChildByTag(kTagMark)))
        mark->setTexture(path);
}

}  // namespace

void MainGame::drawDown() {
    const bool classic = style == STYLE_CLASSIC;
    const float height = winSize.height / 4;
    startArea = eng::LayerColor::create(
        classic ? eng::Color4B(255, 204, 0, 191) : eng::Color4B(69, 46, 128, 255), winSize.width,
        height);
    addChild(startArea, kStartAreaZOrder);

    JsonManager* tables = JsonManager::getInstance();
    // Newcomers get the hint and nothing else: the return skips the item slots, so no item can be
    // armed or bought from here.
    if (!DataManager::getInstance()->isFinishNewbieGuide()) {
        eng::Label* hint =
            eng::Label::createWithSystemFont(tables->getTextString(kNewcomerTextId), "Arial", 40);
        hint->setPosition(eng::Vec2(winSize.width / 2, height / 2));
        // Dark on the classic yellow, white on the fine violet: readable on both.
        hint->setTextColor(classic ? eng::Color4B(17, 17, 17, 255)
                                   : eng::Color4B(255, 255, 255, 255));
        startArea->addChild(hint);
        return;
    }

    // In a window 1136 high the strip is 284 and the band about 30. The band is centred at the
    // same height as the slots and added before them, so it runs behind.
    const float bandHeight = height * kBandShare;
    eng::LayerColor* band = eng::LayerColor::create(
        classic ? eng::Color4B(255, 204, 0, 255) : eng::Color4B(83, 57, 149, 255), winSize.width,
        bandHeight);
    band->setPosition(eng::Vec2(0, height / 2 - bandHeight / 2));
    startArea->addChild(band);

    switch (DekaronDataManager::getInstance()->getGameType()) {
        case GameType::Classic:
            createCommonItemList();
            break;
        case GameType::HandSpeed:
            createHandItemList();
            break;
        // This game type has no item slots; it shows the song's name with its best score below.
        case GameType::ZeroError: {
            const eng::Color4B grey(140, 143, 158, 255);
            eng::Label* name = eng::Label::createWithSystemFont(musicData->Name, "Arial", 48);
            name->setTextColor(grey);
            name->setPosition(eng::Vec2(winSize.width / 2, height * 0.75f));
            startArea->addChild(name);
            const int best = DataManager::getInstance()->getBestScore(musicData->MusicID);
            eng::Label* bestScore = eng::Label::createWithSystemFont(
                bestScoreText(tables->getTextString(kBestScoreTextId), best), "Arial", 48);
            bestScore->setTextColor(grey);
            bestScore->setPosition(eng::Vec2(winSize.width / 2, height * 0.46f));
            startArea->addChild(bestScore);
            break;
        }
        case GameType::StarChallenge:
            createStarItemList();
            break;
    }
}

void MainGame::createCommonItemList() {
    // The place comes from the id itself: 202 lands on the middle of the window. Changing the item
    // ids would therefore move the slots.
    for (int itemId : {ITEM_SLOW_DOWN, ITEM_EXP_BONUS, ITEM_IGNORE_MISS})
        addItemSlot(itemId, winSize.width / 4 * static_cast<float>(itemId - 200));
}

void MainGame::createHandItemList() {
    addItemSlot(ITEM_IGNORE_MISS, winSize.width / 2);
}

void MainGame::createStarItemList() {
    addItemSlot(ITEM_SLOW_DOWN, winSize.width * 0.333f);
    addItemSlot(ITEM_IGNORE_MISS, winSize.width * 0.667f);
}

// x is the slot's centre; its height is half that of the strip. Slots on one strip need different
// item ids, because updateItem looks the button up by that tag.
void MainGame::addItemSlot(int itemId, float x) {
    const SlotPictures& pictures = slotPictures(style);
    const eng::Vec2 centre(x, winSize.height / 8);
    eng::Sprite* base = createPicture(pictures.base);
    base->setPosition(centre);
    startArea->addChild(base);

    eng::ui::Button* button = eng::ui::Button::create(itemIcon(itemId));
    button->setPosition(centre);
    button->setTag(itemId);
    startArea->addChild(button);
    eng::Sprite* backing = createPicture(pictures.countBacking);
    backing->setPosition(kCountPosition);
    button->addChild(backing, 0, kTagCountBacking);
    DataManager* data = DataManager::getInstance();
    const int owned = data->getItemNumberWithItemID(itemId);
    eng::Label* count = eng::Label::createWithSystemFont(std::to_string(owned), "Arial", 34);
    count->setPosition(kCountPosition);
    button->addChild(count, 0, kTagCountLabel);
    eng::Sprite* mark = createPicture(pictures.notArmed);
    mark->setPosition(kMarkPosition);
    button->addChild(mark, 0, kTagMark);

    // The count and its backing are hidden rather than left out, so that updateItem can show them
    // after a purchase.
    if (owned == 0) {
        showMark(button, pictures.buy);
        backing->setVisible(false);
        count->setVisible(false);
    } else if (data->isUsingItemWithItemID(itemId)) {
        showMark(button, pictures.armed);
    }
    button->addTouchEventListener(
        [this, itemId](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            onItemChoiceEvt(sender, type, itemId);
        });
}

// Touching down shows the item's tip, and letting go or cancelling removes it. Only a completed
// tap goes on: it opens the shop when none is owned, and otherwise switches the item on or off.
void MainGame::onItemChoiceEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type, int itemId) {
    using Type = eng::ui::Widget::TouchEventType;
    if (type == Type::Began) {
        // The tag check keeps it to one tip at a time, even with fingers on two buttons.
        if (startArea != nullptr && getChildByTag(TAG_ITEM_TIP) == nullptr) {
            if (ExplainTips* tip = ExplainTips::createItemTips(itemId)) {
                tip->setPosition(eng::Vec2(winSize.width / 2, winSize.height / 4 + kTipRaise));
                addChild(tip, kItemTipZOrder, TAG_ITEM_TIP);
            }
        }
        return;
    }
    if (type != Type::Ended && type != Type::Cancelled)
        return;
    if (startArea != nullptr)
        removeChildByTag(TAG_ITEM_TIP);
    // A cancelled touch ends here, with the tip gone but no sound, no shop and no change to the
    // item.
    if (type != Type::Ended)
        return;

    MusicManager::getInstance()->playButton();
    DataManager* data = DataManager::getInstance();
    if (data->getItemNumberWithItemID(itemId) == 0) {
        // A shop that is already open takes the tap, so taps can't stack a second one on top.
        if (getChildByTag(TAG_ITEM_SHOP) != nullptr)
            return;
        if (ShopItem* shop = ShopItem::create(itemId)) {
            // The shop gets a callback instead of the button: updateItem looks the slot up afresh
            // and copes with a strip that is gone by then.
            shop->setUpdateFunction([this, itemId] { updateItem(itemId); });
            addChild(shop, kItemShopZOrder, TAG_ITEM_SHOP);
        }
        return;
    }
    // Read before the change, since both the new picture and the stored value are the opposite of
    // this state.
    const bool wasArmed = data->isUsingItemWithItemID(itemId);
    const SlotPictures& pictures = slotPictures(style);
    if (auto* button = dynamic_cast<eng::Node*>(sender))
        showMark(button, wasArmed ? pictures.notArmed : pictures.armed);
    data->setUsingItemWithItemID(itemId, !wasArmed);
}

// Brings a slot in line with the count now owned. It returns quietly if the strip or the item's
// button isn't there.
void MainGame::updateItem(int itemId) {
    if (startArea == nullptr)
        return;
    eng::Node* button = startArea->getChildByTag(itemId);
    if (button == nullptr)
        return;
    const int owned = DataManager::getInstance()->getItemNumberWithItemID(itemId);
    if (eng::Node* backing = button->getChildByTag(kTagCountBacking))
        backing->setVisible(true);
    if (auto* count = dynamic_cast<eng::Label*>(button->getChildByTag(kTagCountLabel))) {
        count->setVisible(true);
        count->setString(std::to_string(owned));
    }
    // With none owned the mark keeps its present picture; otherwise buy gives way to notArmed, and
    // the next tap arms the item instead of opening the shop.
    if (owned != 0)
        showMark(button, slotPictures(style).notArmed);
}
