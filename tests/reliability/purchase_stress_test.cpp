// Purchases under load: many store purchases started, then 10,000 store
// reports (bought, owned, repeats, products never started, then failures)
// from several Java threads while the GL thread runs frames with the global
// tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "BridgeAd.h"
#include "Classes/bridge_double.h"
#include "Classes/shell_fixture.h"
#include "GlobalSchedule.h"
#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/PlayerTypes.h"
#include "engine/platform/analytics.h"
#include "engine/platform/jni_support.h"
#include "engine/scene/scene.h"

namespace {

constexpr const char* kStorm = "org/gamehost/reliability/StoreReportStorm";
constexpr int kStoreBlocker = 999;
constexpr int kReports = 10000;
constexpr int kStarts = 1000;
constexpr int kThreads = 8;

// A pack the store sells, and what its purchase should add to the purses and items.
struct Credit {
    std::string product;
    int jewel = 0;
    int gold = 0;
    std::map<int, int> items;
};

class PurchaseStressTest : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(bridge_double::start());
        bridge_double::takeCalls();  // what earlier tests left, such as a title's product list
        runScene(eng::Scene::create());
        GlobalSchedule::getInstance()->start(1.0f / 60, 0);
    }
    void TearDown() override {
        GlobalSchedule::getInstance()->stop();
        ShellFixture::TearDown();
    }

    DataManager& data() { return *DataManager::getInstance(); }

    // Every pack of the tables that the store sells, with what it credits.
    std::map<int, Credit> sellablePacks() {
        const JsonManager* tables = JsonManager::getInstance();
        std::map<int, Credit> packs;
        for (const auto& [id, pack] : tables->getJewelshop()) {
            if (!pack->google_key.empty()) {
                packs[id].product = pack->google_key;
                packs[id].gold = pack->Gem + pack->Preferential;
            }
        }
        for (const auto& [id, package] : tables->getLimitPackage()) {
            if (!package->google_key.empty()) {
                Credit& credit = packs[id];
                credit.product = package->google_key;
                credit.jewel = package->gold;
                credit.gold = package->gem;
                credit.items = {{ITEM_SLOW_DOWN, package->item1},
                                {ITEM_EXP_BONUS, package->item2},
                                {ITEM_IGNORE_MISS, package->item3}};
            }
        }
        return packs;
    }

    void callStorm(const char* name, const char* signature, const std::string& reports = "") {
        eng::jni::StaticMethod method = eng::jni::findStaticMethod(kStorm, name, signature);
        ASSERT_TRUE(method.ok) << name;
        JNIEnv* env = method.env;
        if (reports.empty()) {
            env->CallStaticVoidMethod(method.classId, method.methodId);
        } else {
            jstring text = eng::jni::newJavaString(env, reports);
            env->CallStaticVoidMethod(method.classId, method.methodId, text, jint{kThreads});
            env->DeleteLocalRef(text);
        }
        ASSERT_FALSE(env->ExceptionCheck()) << name << " threw";
    }

    // Sends `reports` from kThreads Java threads while frames run, then takes
    // up what came after the last tick. Returns the frames it took.
    int runStorm(const std::vector<std::string>& reports) {
        std::string joined;
        for (const std::string& report : reports) {
            joined += report + "\n";
        }
        callStorm("start", "(Ljava/lang/String;I)V", joined);
        int frames = 0;
        while (!stormDone()) {
            stepFrame();
            ++frames;
        }
        callStorm("join", "()V");
        stepFrames(2);
        return frames;
    }

    bool stormDone() {
        eng::jni::StaticMethod done = eng::jni::findStaticMethod(kStorm, "done", "()Z");
        if (!done.ok) {
            ADD_FAILURE() << "no StoreReportStorm.done";
            return true;
        }
        const bool finished = done.env->CallStaticBooleanMethod(done.classId, done.methodId);
        EXPECT_FALSE(done.env->ExceptionCheck()) << "done threw";
        return finished;
    }
};

TEST_F(PurchaseStressTest, EveryStartedPurchaseIsCreditedOnceAndNothingElse) {
    const std::map<int, Credit> packs = sellablePacks();
    ASSERT_GE(packs.size(), 2u);
    const int jewelBefore = data().getJewel();
    const int goldBefore = data().getHonor();
    std::map<int, int> itemsBefore;
    for (int item : {ITEM_SLOW_DOWN, ITEM_EXP_BONUS, ITEM_IGNORE_MISS}) {
        itemsBefore[item] = data().getItemNumberWithItemID(item);
    }

    // The purchases, round the packs, each answered once as bought or owned
    // and once more as owned (a repeat that must credit nothing).
    Credit expected;
    std::vector<std::string> reports;
    int gemPackStarts = 0;
    auto pack = packs.begin();
    for (int start = 0; start < kStarts; ++start, ++pack) {
        if (pack == packs.end()) {
            pack = packs.begin();
        }
        BridgeAd::sendRequestProducts(pack->first);
        const std::string& product = pack->second.product;
        expected.jewel += pack->second.jewel;
        expected.gold += pack->second.gold;
        for (const auto& [item, count] : pack->second.items) {
            expected.items[item] += count;
        }
        gemPackStarts += pack->first >= 1000 && pack->first <= 9999 ? 1 : 0;
        reports.push_back((start % 2 ? "owned " : "bought ") + product);
        reports.push_back("owned " + product);
    }
    const int repeats = kStarts;
    const int neverStarted = (kReports - 2 * kStarts) / 2;
    for (int i = 0; i < neverStarted; ++i) {
        reports.push_back((i % 2 ? "owned never_started_" : "bought never_started_") +
                          std::to_string(i));
    }
    const std::vector<std::string> calls = bridge_double::takeCalls();
    ASSERT_EQ(calls.size(), static_cast<size_t>(kStarts));
    EXPECT_EQ(calls.front(), "GoogleItemBuy(" + packs.begin()->second.product + ")");
    std::shuffle(reports.begin(), reports.end(), std::mt19937(3));

    clearLog();
    eng::Analytics::instance().clearEvents();
    int frames = runStorm(reports);

    EXPECT_EQ(data().getJewel() - jewelBefore, expected.jewel);
    EXPECT_EQ(data().getHonor() - goldBefore, expected.gold);
    for (const auto& [item, count] : expected.items) {
        EXPECT_EQ(data().getItemNumberWithItemID(item) - itemsBefore[item], count) << item;
    }
    const auto& events = eng::Analytics::instance().events();
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const eng::AnalyticsEvent& e) {
                                return std::holds_alternative<eng::analytics::ChargeSuccess>(e);
                            }),
              gemPackStarts);
    const std::vector<std::string> lines = logLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("which no purchase of this run started") !=
                                       std::string::npos;
                            }),
              repeats + neverStarted);
    // No purchase is left waiting for its report.
    for (const auto& [id, pack] : packs) {
        EXPECT_FALSE(data().updateShopData(pack.product)) << pack.product;
    }

    // The rest are failures, while purchases wait behind the store blocker:
    // the blocker goes and no failed purchase is left to credit.
    for (const auto& [id, pack] : packs) {
        BridgeAd::sendRequestProducts(id);
    }
    bridge_double::takeCalls();
    scene()->addChild(eng::Node::create(), 0, kStoreBlocker);
    frames += runStorm(std::vector<std::string>(kReports - reports.size(), "failed"));
    EXPECT_EQ(scene()->getChildByTag(kStoreBlocker), nullptr) << "the store blocker stays";
    for (const auto& [id, pack] : packs) {
        EXPECT_FALSE(data().updateShopData(pack.product)) << pack.product;
    }
    RecordProperty("frames", frames);
}

}  // namespace
