// What the buttons of a song-list row do: start a song, unlock one for gold
// or gems, and open the shop when the purse is short.
#include <algorithm>
#include <string>

#include "Base/MessageTips.h"
#include "BaseScene.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/platform/analytics.h"
#include "meta/ShopLayer.h"
#include "select/ClassicGameStart.h"
#include "select/SongListPage.h"

namespace {

constexpr int kRareConfirmationText = 118;  // Text.json

bool touchEnded(eng::ui::Widget::TouchEventType type) {
    return type == eng::ui::Widget::TouchEventType::Ended;
}

// The listeners keep just an ID, so each step of a purchase looks the song up again. Null is
// logged here, and the callers then stop without charging anything.
const DataConfigure* catalogueSong(int configureId) {
    const DataConfigure* song = JsonManager::getInstance()->getConfigureWithID(configureId);
    if (song == nullptr)
        eng::log("SongListPage: no catalogue song %d", configureId);
    return song;
}

}  // namespace

// Touch events other than the end of a touch are ignored, so a press that is cancelled starts
// nothing.
void SongListPage::onStartGameEvt(eng::Ref*, eng::ui::Widget::TouchEventType type,
                                  int configureId) {
    if (!touchEnded(type))
        return;
    MusicManager::getInstance()->playButton();
    ClassicGameStart::startClassicGame(configureId);
}

// Asks before spending gold, which the code calls Jewel. The purse is not compared with the price
// here; onBuySuccess does that once the player has agreed.
void SongListPage::onBuyUseJewelEvt(eng::Ref*, eng::ui::Widget::TouchEventType type,
                                    int configureId) {
    if (!touchEnded(type))
        return;
    MusicManager::getInstance()->playButton();
    const DataConfigure* song = catalogueSong(configureId);
    if (song == nullptr)
        return;
    // The box keeps the page alive for its call-back.
    eng::RefPtr<SongListPage> page(this);
    MessageTips::createBuyMusic(
        song->UnlockPrice, [page, configureId] { page->onBuySuccess(configureId); }, nullptr);
}

// Asks before spending gems, which the code calls Honor. Here the purse is checked first, so a
// player who is short goes to the shop without seeing the question.
void SongListPage::onBuyUseHonorEvt(eng::Ref*, eng::ui::Widget::TouchEventType type,
                                    int configureId) {
    if (!touchEnded(type))
        return;
    MusicManager::getInstance()->playButton();
    const DataConfigure* song = catalogueSong(configureId);
    if (song == nullptr)
        return;
    // A purse equal to the price is enough: 50 gems buy a song at 50, 49 open the shop.
    if (DataManager::getInstance()->getHonor() < song->UnlockPrice) {
        ShopLayer::openOnShortage(ShopLayer::SHOP_DIAMOND, TAG_SELECT_POPUP, 0);
        return;
    }
    // The call-back's copy holds a reference to the page, as in onBuyUseJewelEvt.
    eng::RefPtr<SongListPage> page(this);
    MessageTips::create(
        JsonManager::getInstance()->getTextString(kRareConfirmationText),
        [page, configureId] { page->onBuySuccess(configureId); }, nullptr);
}

// Completes a confirmed purchase for either list: pay, clear the stored lock, then redraw.
void SongListPage::onBuySuccess(int configureId) {
    const DataConfigure* song = catalogueSong(configureId);
    if (song == nullptr)
        return;
    DataManager* data = DataManager::getInstance();
    // The screen's top bar follows the purse when the page lies on one.
    auto* screen = dynamic_cast<BaseScene*>(SceneManager::getInstance()->getCurSceneLayer());
    const int price = song->UnlockPrice;
    // Without a BaseScene on show the gems are written straight to the store, never below 0: a
    // purse of 30 and a price of 50 would leave 0.
    if (variant_.isRare()) {
        // The gems were checked before the confirmation opened.
        if (screen != nullptr)
            screen->updateHonorNumber(-price);
        else
            data->setHonor(std::max(0, data->getHonor() - price));
    } else {
        // Tested before anything is changed, so a shortage leaves the purse and the lock as they
        // were.
        if (data->getJewel() < price) {
            ShopLayer::openOnShortage(ShopLayer::SHOP_GOLD, TAG_SELECT_POPUP, 0);
            return;
        }
        if (screen != nullptr)
            screen->updateJewelNumber(-price, true);
        else
            data->addJewel(-price);
        // Reported for gold purchases alone; the gem branch sends nothing.
        eng::Analytics::instance().itemPurchase(std::to_string(song->MusicID), 1, price);
    }
    // Must precede the rebuild, because fillRow reads the lock back from the store to choose
    // between start and unlock button.
    data->setLockMusic(false, song->MusicID);
    rebuildShownRows(configureId);
}
