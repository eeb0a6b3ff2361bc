/*
 * Joins the products of two tables into one string, each as its key, a comma, a 0 or 1 and a bar,
 * and ends it with the public key.
 */
#include "select/StoreProductString.h"

#ifndef TILES_STORE_PUBLIC_KEY
#error "TILES_STORE_PUBLIC_KEY is set by Classes/CMakeLists.txt"
#endif

namespace {

void appendEntry(std::string& products, const std::string& productKey, int flagSource) {
    products += productKey;
    products += flagSource > 0 ? ",1|" : ",0|";
}

}  // namespace

// Pack a of type 2, package b of storeType 0 and public key K give "a,1|b,0|K".
std::string buildStoreProductString(const RecordMap<DataJewelShop>& gemPacks,
                                    const RecordMap<DataLimitPackage>& limitedPackages,
                                    const std::string& publicKey) {
    std::string products;
    for (const auto& entry : gemPacks) {
        appendEntry(products, entry.second->google_key, entry.second->type);
    }
    for (const auto& entry : limitedPackages) {
        appendEntry(products, entry.second->google_key, entry.second->storeType);
    }
    products += publicKey;
    return products;
}

const std::string& storePublicKey() {
    static const std::string key = TILES_STORE_PUBLIC_KEY;
    return key;
}
