/*
 * Checks the text that announces the products to the store: each pack as its key and a 0 or 1,
 * then each package as its key and 0, with a bar after every entry and the public key last. The
 * tables are filled by hand, so the expected text can be written out in full. The last test parses
 * the real key.
 */
#include "select/StoreProductString.h"

#include <botan/base64.h>
#include <botan/pk_keys.h>
#include <botan/x509_key.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

// Tables built in the test: records owned here, the maps point into them.
struct Tables {
    // A deque keeps its elements in place when it grows at the end, so the pointers in the maps
    // stay valid; a vector could move them. A copied Tables would still point into the original.
    std::deque<DataJewelShop> packs;
    std::deque<DataLimitPackage> packages;
    RecordMap<DataJewelShop> packMap;
    RecordMap<DataLimitPackage> packageMap;

    void addPack(int id, const std::string& key, int type) {
        DataJewelShop& pack = packs.emplace_back();
        pack.id = id;
        pack.google_key = key;
        pack.type = type;
        packMap[id] = &pack;
    }
    void addPackage(int id, const std::string& key) {
        DataLimitPackage& package = packages.emplace_back();
        package.ID = id;
        package.google_key = key;
        packageMap[id] = &package;
    }
};

const std::string kKey = "MIIBIjANBgkq";

TEST(StoreProductString, ListsPacksThenPackagesThenTheKey) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> packs;  // id, type; key "gems_<id>"
        std::vector<int> packages;               // key "pack_<id>"
        std::string expected;
    };
    // A pack's flag is 1 for a type above 0: types 2 and 1 give 1, while 0 and -1 give 0.
    const Case cases[] = {
        {"no packs at all", {}, {}, kKey},
        {"a paid pack, a plain pack and a package",
         {{1001, 2}, {1002, 0}},
         {101},
         "gems_1001,1|gems_1002,0|pack_101,0|" + kKey},
        {"ascending ids whatever the order of adding",
         {{2500, 1}, {1001, -1}},
         {202, 101},
         "gems_1001,0|gems_2500,1|pack_101,0|pack_202,0|" + kKey},
        {"packages alone", {}, {50}, "pack_50,0|" + kKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tables tables;
        for (const auto& [id, type] : c.packs) {
            tables.addPack(id, "gems_" + std::to_string(id), type);
        }
        for (int id : c.packages) {
            tables.addPackage(id, "pack_" + std::to_string(id));
        }
        EXPECT_EQ(buildStoreProductString(tables.packMap, tables.packageMap, kKey), c.expected);
    }
}

TEST(StoreProductString, LongKeysAreAnnouncedWhole) {
    // At length 300 the text has 300 + 3 + 300 + 3 + 12 = 618 characters.
    for (size_t length : {125u, 126u, 127u, 300u}) {
        SCOPED_TRACE(length);
        const std::string longKey(length, 'k');
        Tables tables;
        tables.addPack(1001, longKey, 1);
        tables.addPackage(101, longKey);
        EXPECT_EQ(buildStoreProductString(tables.packMap, tables.packageMap, kKey),
                  longKey + ",1|" + longKey + ",0|" + kKey);
    }
}

TEST(StoreProductString, TheBuildsKeyIsA2048BitRsaKeyInDer) {
    const std::string& key = storePublicKey();
    // Base64 turns 3 bytes into 4 characters, so 294 bytes give 98 * 4 = 392 without padding.
    ASSERT_EQ(key.size(), 392u);
    const Botan::secure_vector<uint8_t> der = Botan::base64_decode(key);
    ASSERT_EQ(der.size(), 294u);
    const std::unique_ptr<Botan::Public_Key> parsed(
        Botan::X509::load_key(std::vector<uint8_t>(der.begin(), der.end())));
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(parsed->algo_name(), "RSA");
    EXPECT_EQ(parsed->key_length(), 2048u);
}

}  // namespace
