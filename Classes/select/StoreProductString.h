#pragma once

#include <string>

#include "data/JsonRecordTable.h"
#include "data/RuleTableRecords.h"

// The product list the platform store is told about when the title screen is
// built (BridgeAd::GoogleItemInit). One "key,flag|" entry per gem pack in
// ascending id order (flag 1 for a pack type above 0, else 0), then one per
// limited package in ascending ID order (flag 1 for a store type above 0,
// which no table column fills, so 0), then the receipt-verification public key
// with nothing between the last "|" and it. Keys of any length are written
// whole; with no packs the string is the key alone.
std::string buildStoreProductString(const RecordMap<DataJewelShop>& gemPacks,
                                    const RecordMap<DataLimitPackage>& limitedPackages,
                                    const std::string& publicKey);

// The store's public key this build was configured with (TILES_STORE_PUBLIC_KEY):
// base64 of the DER encoding of a 2048-bit RSA public key.
const std::string& storePublicKey();
