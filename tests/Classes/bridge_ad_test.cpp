/*
 * Tests BridgeAd in both directions against a Java double. Outgoing calls are made in C++ and
 * compared with the text the double recorded. Incoming reports are sent with reportOnce() and then
 * taken up through the getters, which differ in what they leave behind: purchases and flags are
 * cleared by the read, the ad picture stays. Recorded calls and notices outlast the statement that
 * caused them, so the tests take them up in order.
 */
#include "BridgeAd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bridge_double.h"
#include "data/DataManager.h"
#include "engine/platform/device.h"
#include "shell_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class BridgeAdTest : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(bridge_double::start());
        // Throws away calls recorded while starting, so a test sees just its own.
        bridge_double::takeCalls();
    }
    void TearDown() override {
        // Readiness is kept by the double and not by the fixture, so it is reset for the next
        // test.
        bridge_double::setVideosReady(false, false);
        ShellFixture::TearDown();
    }
};

// Pins the Java method name and argument order of the calls, which differ in places from the C++
// side: gotoLink arrives as push, getUnityAdsStatues as getUnityAds, and pushMessage(400, text) as
// localPush with the text first.
TEST_F(BridgeAdTest, EveryJavaCallReachesItsMethodWithItsArguments) {
    struct Case {
        std::function<void()> call;
        const char* recorded;
    };
    const Case cases[] = {
        {[] { BridgeAd::cacheInterstritial(); }, "cacheInterstritial()"},
        {[] { BridgeAd::showInterstritial(); }, "showInterstritial()"},
        {[] { BridgeAd::GoogleItemInit("gems_60,gems_300"); }, "GoogleItemInit(gems_60,gems_300)"},
        {[] { BridgeAd::GoogleItemBuy("gems_60"); }, "GoogleItemBuy(gems_60)"},
        {[] { BridgeAd::rate(); }, "rate()"},
        {[] { BridgeAd::showAds(); }, "showAds()"},
        {[] { BridgeAd::hideAds(); }, "hideAds()"},
        {[] { BridgeAd::moreGames(); }, "moreGames()"},
        {[] { BridgeAd::gotoLink("https://example.org/a?b=c"); },
         "push(https://example.org/a?b=c)"},
        {[] { BridgeAd::showVungle(); }, "showVungle()"},
        {[] { BridgeAd::showUnityAds(); }, "showUnityAds()"},
        {[] { BridgeAd::getVungle(); }, "getVungle()"},
        {[] { BridgeAd::getUnityAdsStatues(); }, "getUnityAds()"},
        {[] { BridgeAd::pushMessage(400, "Hearts \xe2\x99\xa5 full"); },
         "localPush(Hearts \xe2\x99\xa5 full,400)"},
        {[] { BridgeAd::share(2); }, "share(en,2)"},
        {[] { BridgeAd::shareWeChat(1); }, "share(en,1)"},
        {[] { BridgeAd::shareDefault(3); }, "share(en,3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recorded);
        c.call();
        EXPECT_THAT(bridge_double::takeCalls(), ElementsAre(c.recorded));
    }
}

TEST_F(BridgeAdTest, GenericCallsLogTheirMethodAndSignature) {
    BridgeAd::rate();
    EXPECT_TRUE(logged("D/adTest: BridgeAd::staticMethod rate   ()V"));
    BridgeAd::getUnityAdsStatues();
    EXPECT_TRUE(logged("D/BridgeAd: BridgeAd::getUnityAdsStatues"));
}

TEST_F(BridgeAdTest, ShareLanguageFollowsTheDeviceLanguage) {
    eng::Device::overrideLanguage(eng::Language::Chinese);
    BridgeAd::share(1);
    eng::Device::overrideLanguage(eng::Language::English);
    BridgeAd::share(1);
    EXPECT_THAT(bridge_double::takeCalls(), ElementsAre("share(cn,1)", "share(en,1)"));
}

TEST_F(BridgeAdTest, VideoReadinessIsWhatJavaAnswers) {
    EXPECT_FALSE(BridgeAd::getVungle());
    EXPECT_FALSE(BridgeAd::getUnityAdsStatues());
    bridge_double::setVideosReady(true, false);
    EXPECT_TRUE(BridgeAd::getVungle());
    EXPECT_FALSE(BridgeAd::getUnityAdsStatues());
    bridge_double::setVideosReady(false, true);
    EXPECT_FALSE(BridgeAd::getVungle());
    EXPECT_TRUE(BridgeAd::getUnityAdsStatues());
}

TEST_F(BridgeAdTest, OnlyWebLinksAreOpened) {
    // Two wrong schemes, a web scheme with nothing behind it and an empty text. None may reach
    // Java.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "http://", ""}) {
        SCOPED_TRACE(url);
        BridgeAd::gotoLink(url);
        EXPECT_THAT(bridge_double::takeCalls(), IsEmpty());
    }
    EXPECT_TRUE(logged("BridgeAd::gotoLink refused \"file:///etc/passwd\""));
    // The scheme is matched without regard to case and the link is passed on as written.
    BridgeAd::gotoLink("HTTP://example.org");
    EXPECT_THAT(bridge_double::takeCalls(), ElementsAre("push(HTTP://example.org)"));
}

TEST_F(BridgeAdTest, PurchasesGoToTheStoreUnderTheirProductKey) {
    // Ids 1000..9999 are gem packs, any other a limited package.
    const struct {
        int id;
        bool sent;
    } starts[] = {
        {1002, true},   // a gem pack
        {2500, true},   // a gem pack
        {101, true},    // a limited package
        {50, true},     // a limited package
        {10000, true},  // a limited package
        {1003, false},  // a pack without a product key
        {5000, false},  // no such record
    };
    // The return value says whether a product key was found and sent. 1002 goes out as gems_300,
    // while 1003 has a record but no key and 5000 has no record, so both give false.
    for (const auto& start : starts) {
        EXPECT_EQ(BridgeAd::sendRequestProducts(start.id), start.sent) << start.id;
    }
    EXPECT_THAT(bridge_double::takeCalls(),
                ElementsAre("GoogleItemBuy(gems_300)", "GoogleItemBuy(gems_2500)",
                            "GoogleItemBuy(pack_101)", "GoogleItemBuy(pack_50)",
                            "GoogleItemBuy(pack_10000)"));
    // The data layer remembers them all, so the store's reports credit them.
    for (const char* product : {"gems_300", "gems_2500", "pack_101", "pack_50", "pack_10000"}) {
        // Five purchases were started before the first report. Remembering just the latest would
        // credit pack_10000 alone.
        EXPECT_TRUE(DataManager::getInstance()->updateShopData(product)) << product;
    }
}

TEST_F(BridgeAdTest, WithoutAJavaVMEveryCallTakesItsMissPath) {
    // Lives to the end of the test, so the calls below find no VM. Those without a result have to
    // return without crashing, and those whose result is checked have to answer false.
    bridge_double::NoJavaVM off;
    BridgeAd::rate();
    EXPECT_TRUE(logged("D/adTest: Failed to get the environment using GetEnv()"));
    EXPECT_FALSE(BridgeAd::getVungle());
    EXPECT_FALSE(BridgeAd::getUnityAdsStatues());
    BridgeAd::GoogleItemBuy("gems_60");
    BridgeAd::pushMessage(1, "text");
    BridgeAd::share(1);
    EXPECT_FALSE(BridgeAd::registerNatives());
}

TEST_F(BridgeAdTest, CallsFromANewThreadAttachIt) {
    // JNI environments belong to threads, and a new C++ thread has none until it is attached to
    // the VM. Joining first makes sure the call is recorded before it is looked for.
    std::thread worker([] { BridgeAd::moreGames(); });
    worker.join();
    EXPECT_THAT(bridge_double::takeCalls(), ElementsAre("moreGames()"));
}

// --- the hand-over, fed through the native entry points from Java threads ---

TEST_F(BridgeAdTest, PurchaseReportsQueueInArrivalOrder) {
    bridge_double::reportOnce("bought", "gems_60");
    bridge_double::reportOnce("owned", "pack_101");
    bridge_double::reportOnce("bought", "");  // an empty id is no report
    bridge_double::reportOnce("bought", "gems_60");
    // Order and duplicates are kept, because two reports of gems_60 are two purchases. The read
    // empties the queue, so the second one finds nothing.
    EXPECT_THAT(BridgeAd::GetBoughtItems(), ElementsAre("gems_60", "pack_101", "gems_60"));
    EXPECT_THAT(BridgeAd::GetBoughtItems(), IsEmpty());
    EXPECT_TRUE(logged("D/BridgeAd: Java_org_gamehost_cpp_BridgeJNI_OnGoogleItemOwned pack_101"));
}

TEST_F(BridgeAdTest, FlagNoticesAreTakenUpOnce) {
    struct Case {
        const char* kind;
        bool (*take)();
    };
    const Case cases[] = {
        {"back", &BridgeAd::NeedShowBackDialog},
        {"failed", &BridgeAd::NeedBuyFailed},
        {"vungle", &BridgeAd::NeedVideoFinished},
        {"unityAds", &BridgeAd::NeedVideoFinished},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // vungle and unityAds raise the same flag, so this also shows that the vungle case left it
        // down.
        EXPECT_FALSE(c.take());
        bridge_double::reportOnce(c.kind);
        // Two reports before the read still make one notice: these are flags, not counters.
        bridge_double::reportOnce(c.kind);
        EXPECT_TRUE(c.take());
        EXPECT_FALSE(c.take());
    }
    EXPECT_TRUE(logged("D/BridgeAd: Java_org_gamehost_cpp_BridgeJNI_OnGoogleItemBuyFailed"));
}

TEST_F(BridgeAdTest, TheAdPictureStaysUntilTheNextDownload) {
    bridge_double::reportOnce("picture", "ad1.png", "https://ads.example/1");
    for (int read = 0; read < 2; ++read) {
        BridgeAd::AdsPicture picture = BridgeAd::getAdsPicture();
        EXPECT_EQ(picture.imageFile, "ad1.png");
        EXPECT_EQ(picture.url, "https://ads.example/1");
    }
    bridge_double::reportOnce("picture", "ad2.png", "http://ads.example/2");
    EXPECT_EQ(BridgeAd::getAdsPicture().imageFile, "ad2.png");
    EXPECT_EQ(BridgeAd::getAdsPicture().url, "http://ads.example/2");
}

TEST_F(BridgeAdTest, AnAdPictureOutsideTheWritableFolderIsIgnored) {
    // A good picture goes in first, so a refused report can be seen to leave both name and link as
    // they were.
    bridge_double::reportOnce("picture", "ad.png", "https://ads.example/1");
    for (const char* name : {"../ad.png", "/etc/passwd", "images/ad.png", "..", ""}) {
        SCOPED_TRACE(name);
        bridge_double::reportOnce("picture", name, "https://evil.example/");
        EXPECT_EQ(BridgeAd::getAdsPicture().imageFile, "ad.png");
        EXPECT_EQ(BridgeAd::getAdsPicture().url, "https://ads.example/1");
    }
    EXPECT_TRUE(logged("BridgeAd ad picture: refused file name \"../ad.png\""));
}

TEST_F(BridgeAdTest, AnAdLinkThatIsNotWebIsDropped) {
    bridge_double::reportOnce("picture", "ad.png", "intent://market");
    EXPECT_EQ(BridgeAd::getAdsPicture().imageFile, "ad.png");
    // A bad link costs just the link, and the picture is still taken. A bad file name, by
    // contrast, drops the whole report.
    EXPECT_EQ(BridgeAd::getAdsPicture().url, "");
    EXPECT_TRUE(logged("BridgeAd: ad link \"intent://market\" dropped"));
}

// Purchases, the three flags and the picture are filled first, since clearing what is empty would
// prove nothing.
TEST_F(BridgeAdTest, StartUpClearsEveryNotice) {
    bridge_double::reportOnce("bought", "gems_60");
    bridge_double::reportOnce("back");
    bridge_double::reportOnce("failed");
    bridge_double::reportOnce("vungle");
    bridge_double::reportOnce("picture", "ad.png", "https://ads.example/1");
    BridgeAd::InitBackDialogMutex();
    EXPECT_THAT(BridgeAd::GetBoughtItems(), IsEmpty());
    EXPECT_FALSE(BridgeAd::NeedShowBackDialog());
    EXPECT_FALSE(BridgeAd::NeedBuyFailed());
    EXPECT_FALSE(BridgeAd::NeedVideoFinished());
    EXPECT_EQ(BridgeAd::getAdsPicture().imageFile, "");
    EXPECT_EQ(BridgeAd::getAdsPicture().url, "");
}

TEST_F(BridgeAdTest, JavaStringsArriveAsUtf8) {
    const std::string id = "g\xc3\xa9m\xf0\x9f\x92\x8e";  // é and a character outside the BMP
    // JNI's own modified UTF-8 writes the last character as two surrogates of three bytes each.
    // The id has to come back with its four-byte form.
    bridge_double::reportOnce("bought", id);
    EXPECT_THAT(BridgeAd::GetBoughtItems(), ElementsAre(id));
}

}  // namespace
