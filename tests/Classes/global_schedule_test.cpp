/*
 * Drives GlobalSchedule from both ends: the tests raise requests through BridgeAd's Try calls,
 * step frames, then look at the running scene, DataManager and the log. The requests wait as
 * shared flags and a list of bought items until the schedule takes them. Two paths take them: a
 * tick, which stands still while the director is paused, and a frame check, which still runs then
 * and ends a rewarded video. A purchase has to be started in DataManager before its report can
 * credit anything.
 */
#include "GlobalSchedule.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BridgeAd.h"
#include "DialogueTipForAndroid.h"
#include "data/DataManager.h"
#include "engine/scene/scene.h"
#include "shell_fixture.h"

namespace {

using ::testing::ElementsAre;

constexpr int kStoreBlocker = 999;

class GlobalScheduleTest : public ShellFixture {
  protected:
    // The scene must run before the first tick, because the exit dialog and the blocker are looked
    // up in it. A 1/60 s interval with no delay lets one stepped frame run one tick.
    void SetUp() override {
        ShellFixture::SetUp();
        runScene(eng::Scene::create());
        BridgeAd::InitBackDialogMutex();
        GlobalSchedule::getInstance()->start(1.0f / 60, 0);
    }
    // The shop callbacks of these tests capture locals by reference, so the callback is cleared
    // before anything else can call it. stop() also runs here after the test that has already
    // stopped the schedule.
    void TearDown() override {
        DataManager::getInstance()->setShopCallback(nullptr);
        GlobalSchedule::getInstance()->stop();
        ShellFixture::TearDown();
    }

    DataManager& data() { return *DataManager::getInstance(); }
    // Looked up anew on each call, so a removed node reads as null instead of leaving a stale
    // pointer.
    eng::Node* dialog() { return scene()->getChildByTag(DialogueTipForAndroid::TAG_EXIT_DIALOG); }
    eng::Node* blocker() { return scene()->getChildByTag(kStoreBlocker); }
    void addBlocker() { scene()->addChild(eng::Node::create(), 0, kStoreBlocker); }
};

// All three reports wait for the same tick. The text recorded while crediting proves the order:
// the dialog is already there, so the back key went first, and the blocker still stands, so its
// removal comes later.
TEST_F(GlobalScheduleTest, TakesUpBackKeyThenPurchasesThenFailure) {
    std::vector<std::string> seen;
    data().setShopCallback([&] {
        seen.push_back(std::string("credited; dialog ") + (dialog() ? "shown" : "absent") +
                       ", blocker " + (blocker() ? "up" : "gone"));
    });
    addBlocker();
    ASSERT_EQ(data().startPurchase(1001), "gems_60");
    BridgeAd::TryShowBackDialog();
    BridgeAd::TryShowItemBought("gems_60");
    BridgeAd::TryBuyFailed();

    stepFrame();

    EXPECT_THAT(seen, ElementsAre("credited; dialog shown, blocker up"));
    EXPECT_EQ(blocker(), nullptr);
    // The product gems_60 credits 66 gems.
    EXPECT_EQ(data().getHonor(), 66);
}

TEST_F(GlobalScheduleTest, EveryReportedPurchaseIsCreditedOnceInOrder) {
    std::vector<int> gemsAtEachCredit;
    // Storing the balance after each credit checks amount and order together.
    data().setShopCallback([&] { gemsAtEachCredit.push_back(data().getHonor()); });
    data().startPurchase(1001);
    data().startPurchase(1002);
    // Reported in the opposite order to the starts. Credits follow the reports: 300, then 300 + 66
    // = 366; following the starts would give 66, then 366.
    BridgeAd::TryShowItemBought("gems_300");
    BridgeAd::TryShowItemBought("gems_60");
    BridgeAd::TryShowItemBought("");  // an empty id is no report

    stepFrame();
    // A report left in the list by the first tick would be credited again here and add a third
    // balance.
    stepFrame();

    EXPECT_THAT(gemsAtEachCredit, ElementsAre(300, 366));
    EXPECT_TRUE(BridgeAd::GetBoughtItems().empty());
}

TEST_F(GlobalScheduleTest, APurchaseThatNoShopStartedIsConsumedAndCreditsNothing) {
    addBlocker();
    BridgeAd::TryShowItemBought("gems_60");
    stepFrame();
    EXPECT_EQ(data().getHonor(), 0);
    EXPECT_EQ(blocker(), nullptr) << "every report ends the wait behind the blocker";
    EXPECT_TRUE(logged("store reported \"gems_60\""));
    stepFrame();
    EXPECT_TRUE(BridgeAd::GetBoughtItems().empty());
}

TEST_F(GlobalScheduleTest, AFailedPurchaseIsNotCreditedByALateReport) {
    addBlocker();
    data().startPurchase(1001);
    BridgeAd::TryBuyFailed();
    // The failure gets a tick of its own, so the started purchase is already given up when the
    // late report arrives.
    stepFrame();
    EXPECT_EQ(blocker(), nullptr);

    BridgeAd::TryShowItemBought("gems_60");
    stepFrame();
    EXPECT_EQ(data().getHonor(), 0);
    EXPECT_TRUE(logged("store reported \"gems_60\", which no purchase of this run started"));
}

TEST_F(GlobalScheduleTest, BackKeyShowsHidesAndShowsTheExitDialog) {
    BridgeAd::setAdsPicture("ad.png", "https://ads.example/1");
    BridgeAd::TryShowBackDialog();
    BridgeAd::TryShowBackDialog();  // two presses between ticks count as one
    stepFrame();
    auto* shown = dynamic_cast<DialogueTipForAndroid*>(dialog());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getAdImageFile(), "ad.png");
    EXPECT_EQ(shown->getAdLink(), "https://ads.example/1");
    EXPECT_TRUE(shown->isVisible());

    // The later presses toggle the visibility of the same node: hidden first, then shown. The
    // pointer comparison would fail if a press removed the dialog and built another.
    for (bool visible : {false, true}) {
        BridgeAd::TryShowBackDialog();
        stepFrame();
        EXPECT_EQ(dialog(), shown);
        EXPECT_EQ(shown->isVisible(), visible);
    }
    stepFrame();  // no press: no change
    EXPECT_TRUE(shown->isVisible());
}

TEST_F(GlobalScheduleTest, AFailedPurchaseRemovesOnlyTheStoreBlocker) {
    BridgeAd::TryBuyFailed();
    stepFrame();  // no blocker: nothing to do
    // Counted before the blocker goes in, so an equal count at the end means that exactly the
    // added node has left.
    size_t children = scene()->getChildrenCount();
    addBlocker();
    BridgeAd::TryBuyFailed();
    stepFrame();
    EXPECT_EQ(blocker(), nullptr);
    EXPECT_EQ(scene()->getChildrenCount(), children);
}

TEST_F(GlobalScheduleTest, AFinishedVideoResumesThePausedDirector) {
    director().pause();
    data().setPlayingVedio(true);
    // This press waits while the director is paused, and is what later shows that the tick has
    // started again.
    BridgeAd::TryShowBackDialog();
    stepFrames(3);
    EXPECT_EQ(dialog(), nullptr) << "a paused director runs no tick";
    EXPECT_TRUE(director().isPaused());

    BridgeAd::TryVideoFinished();
    stepFrame();
    EXPECT_FALSE(director().isPaused());
    EXPECT_FALSE(data().isPlayingVedio());
    EXPECT_TRUE(GlobalSchedule::getInstance()->isVideoRewardDue());
    stepFrames(2);  // the first frame after a resume advances by 0
    EXPECT_NE(dialog(), nullptr) << "the tick runs again";
}

TEST_F(GlobalScheduleTest, AVideoThatNeverReportsIsGivenUpAfterTwoMinutes) {
    director().pause();
    data().setPlayingVedio(true);
    // The waiting time counts from this frame, so 119 s later the video is still waited for and
    // one more second makes the full 120.
    stepFrame();  // the check sees the video start
    stepFrame(119.0f);
    EXPECT_TRUE(director().isPaused());
    EXPECT_TRUE(data().isPlayingVedio());

    stepFrame(1.0f);
    EXPECT_FALSE(director().isPaused());
    EXPECT_FALSE(data().isPlayingVedio());
    EXPECT_FALSE(GlobalSchedule::getInstance()->isVideoRewardDue()) << "nothing is paid";
    EXPECT_TRUE(logged("no report from the rewarded video after 120 s"));

    // The next video starts its own two minutes.
    director().pause();
    data().setPlayingVedio(true);
    stepFrame();
    // Only 60 s of the new wait have passed. Time carried over from the first video would end the
    // pause here.
    stepFrame(60.0f);
    EXPECT_TRUE(director().isPaused());
}

TEST_F(GlobalScheduleTest, StopEndsTheTickAndTheFrameCheck) {
    GlobalSchedule::getInstance()->stop();
    EXPECT_TRUE(logged("GlobalSchedule().clean()"));
    EXPECT_TRUE(logged("GlobalSchedule().~()"));
    BridgeAd::TryShowBackDialog();
    BridgeAd::TryVideoFinished();
    director().pause();
    stepFrames(2);
    EXPECT_TRUE(director().isPaused());
    // Both flags are still set, so neither the tick nor the frame check has taken them.
    EXPECT_TRUE(BridgeAd::NeedShowBackDialog());
    EXPECT_TRUE(BridgeAd::NeedVideoFinished());
    director().resume();
}

TEST_F(GlobalScheduleTest, PauseAndResumeHoldTheTickOnly) {
    GlobalSchedule::getInstance()->pause();
    // A press made while the tick is held is kept, and the first frame after resume() acts on it.
    BridgeAd::TryShowBackDialog();
    stepFrame();
    EXPECT_EQ(dialog(), nullptr);
    GlobalSchedule::getInstance()->resume();
    stepFrame();
    EXPECT_NE(dialog(), nullptr);
    EXPECT_TRUE(logged("GlobalSchedule().pause()"));
    EXPECT_TRUE(logged("GlobalSchedule().resume()"));
}

}  // namespace
