// Store purchases: each purchase started in this run is credited once, when
// the store reports its product, whether or not a shop is open.
#include <algorithm>
#include <cassert>
#include <string>

#include "data/DataManager.h"
#include "data/DataManagerStore.h"
#include "data/JsonManager.h"
#include "data/SaturatingAdd.h"
#include "engine/base/log.h"
#include "engine/platform/analytics.h"

using playerstore::kv;

namespace {

// Gem packs have the four-digit ids; every other id names a limited package.
DataManager::PackTable tableOfPack(int packId) {
    return packId >= 1000 && packId <= 9999 ? DataManager::PackTable::GemPack
                                            : DataManager::PackTable::LimitedPackage;
}

// The pack's store product in its table; empty when it has no record or no key.
std::string productOfPack(DataManager::PackTable table, int packId) {
    const JsonManager* tables = JsonManager::getInstance();
    if (table == DataManager::PackTable::GemPack) {
        const DataJewelShop* pack = tables->getJewelShopWithID(packId);
        return pack ? pack->google_key : std::string();
    }
    const DataLimitPackage* package = tables->getLimitPackage(packId);
    return package ? package->google_key : std::string();
}

}  // namespace

std::string DataManager::startPurchase(int packId) {
    const PackTable table = tableOfPack(packId);
    std::string productId = productOfPack(table, packId);
    if (productId.empty()) {
        eng::log("DataManager: pack %d has no store product; purchase not started", packId);
        return productId;
    }
    startedPurchases_.push_back({packId, table, productId});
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
    const StartedPurchase purchase = *started;
    startedPurchases_.erase(started);
    creditPurchase(purchase);
    setRemoveAds(true);
    // A copy: the shop may close itself, and so replace the call-back, while refreshing.
    const std::function<void()> refresh = shopCallback_;
    if (refresh) {
        refresh();
    }
    return true;
}

void DataManager::purchaseFailed() {
    startedPurchases_.clear();
}

void DataManager::creditPurchase(const StartedPurchase& purchase) {
    const JsonManager* tables = JsonManager::getInstance();
    if (purchase.table == PackTable::GemPack) {
        const DataJewelShop* pack = tables->getJewelShopWithID(purchase.packId);
        assert(pack && "startPurchase admits only packs in the tables");
        addGold(saturatingAdd(pack->Gem, pack->Preferential));
        eng::Analytics::instance().chargeSuccess(std::to_string(getBuyJewelOrderID()));
        setBuyJewelOrderID();
        return;
    }
    const DataLimitPackage* package = tables->getLimitPackage(purchase.packId);
    assert(package && "startPurchase admits only packages in the tables");
    addJewel(package->gold);
    addGold(package->gem);
    addItemNumberWithItemID(ITEM_SLOW_DOWN, package->item1);
    addItemNumberWithItemID(ITEM_EXP_BONUS, package->item2);
    addItemNumberWithItemID(ITEM_IGNORE_MISS, package->item3);
    // Counted only now: a failed or cancelled payment uses nothing up.
    countLimitPackagePurchase(purchase.packId);
}

bool DataManager::isRemoveAds() {
    return kv().getBoolForKey("is_remove_ads", false);
}

void DataManager::setRemoveAds(bool removed) {
    kv().setBoolForKey("is_remove_ads", removed);
}
