// Store purchases: each purchase started in this run is credited once, when
// the store reports its product, whether or not a shop is open.
#include <algorithm>
#include <cassert>
#include <string>

#include "data/DataManager.h"
#include "data/DataManagerStore.h"
#include "data/JsonManager.h"
#include "engine/base/log.h"
#include "engine/platform/analytics.h"

using playerstore::kv;

namespace {

bool isGemPack(int id) {
    return id >= 1000 && id <= 1999;
}
bool isLimitPackage(int id) {
    return id >= 100 && id <= 999;
}

}  // namespace

std::string DataManager::startPurchase(int packId) {
    const JsonManager* tables = JsonManager::getInstance();
    std::string productId;
    if (isGemPack(packId)) {
        if (const DataJewelShop* pack = tables->getJewelShopWithID(packId)) {
            productId = pack->google_key;
        }
    } else if (isLimitPackage(packId)) {
        if (const DataLimitPackage* package = tables->getLimitPackage(packId)) {
            productId = package->google_key;
        }
    }
    if (productId.empty()) {
        eng::log("DataManager: pack %d has no store product; purchase not started", packId);
        return productId;
    }
    startedPurchases_.push_back({packId, productId});
    return productId;
}

bool DataManager::updateShopData(const std::string& productId) {
    auto started = std::find_if(startedPurchases_.begin(), startedPurchases_.end(),
                                [&](const StartedPurchase& p) { return p.productId == productId; });
    if (started == startedPurchases_.end()) {
        eng::log(
            "DataManager: store reported \"%s\", which no purchase of this run started; "
            "nothing credited",
            productId.c_str());
        return false;
    }
    const int packId = started->packId;
    startedPurchases_.erase(started);
    creditPurchase(packId);
    setRemoveAds(true);
    // A copy: the shop may close itself, and so replace the call-back, while refreshing.
    const std::function<void()> refresh = shopCallback_;
    if (refresh) {
        refresh();
    }
    return true;
}

void DataManager::creditPurchase(int packId) {
    const JsonManager* tables = JsonManager::getInstance();
    if (isGemPack(packId)) {
        const DataJewelShop* pack = tables->getJewelShopWithID(packId);
        assert(pack && "startPurchase admits only packs in the tables");
        addGold(pack->Gem + pack->Preferential);
        eng::Analytics::instance().chargeSuccess(std::to_string(getBuyJewelOrderID()));
        setBuyJewelOrderID();
        return;
    }
    const DataLimitPackage* package = tables->getLimitPackage(packId);
    assert(package && "startPurchase admits only packages in the tables");
    addJewel(package->gold);
    addGold(package->gem);
    addItemNumberWithItemID(ITEM_SLOW_DOWN, package->item1);
    addItemNumberWithItemID(ITEM_EXP_BONUS, package->item2);
    addItemNumberWithItemID(ITEM_IGNORE_MISS, package->item3);
}

bool DataManager::isRemoveAds() {
    return kv().getBoolForKey("is_remove_ads", false);
}

void DataManager::setRemoveAds(bool removed) {
    kv().setBoolForKey("is_remove_ads", removed);
}
