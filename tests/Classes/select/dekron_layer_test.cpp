/*
 * Runs the challenge tab inside the real song-selection screen and checks what it shows, stores
 * and opens as the local clock moves through a mode's cycle. A test first stores a cycle and its
 * reward, then calls open(), which sets the clock, builds the screen and leaves it in `screen` and
 * the tab in `tab`. From there it either taps a part or moves the clock and calls updateTime()
 * itself, and compares the block's parts with the stored values. The mode table is written by the
 * fixture, so the expected countdowns follow from its own begin time, cycle length and open
 * interval.
 */
#include "select/DekronLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/CircleTips.h"
#include "Classes/game/play_fixture.h"
#include "GameSingletons.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/MusicOpern.h"
#include "engine/core/director.h"
#include "engine/platform/device.h"
#include "engine/platform/key_value_store.h"
#include "engine/ui/text.h"
#include "meta/RewardExplain.h"
#include "over/RewardWin.h"
#include "select/HandSpeedLayer.h"
#include "select/SelectScene.h"
#include "select/StarChallengeLayer.h"
#include "select/ZeroErrorLayer.h"

namespace {

constexpr int kHandSpeed = 101;
constexpr int kZeroError = 102;
constexpr int kStarChallenge = 103;

// Every mode of the test table: cycle 0 starts at kBegin (local seconds), a
// cycle lasts 1000 s and is open for its first 600.
constexpr int kBegin = 1767225600;
constexpr int kCircle = 1000;
constexpr int kInterval = 600;

// The challenge tab on the real song-selection screen, on the shipped layouts
// and on a DekaronMode table of the test's own: modes 101, 102, 103 need
// levels 2, 4 and 6.
class DekronLayerTest : public PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // Comes before the settings below: writeModes() releases the singletons, and the data()
        // calls after it then work on fresh instances.
        writeModes({kHandSpeed, kZeroError, kStarChallenge});
        MusicOpern::GetInstance()->loadingInstrumentWithID(101);  // the button sounds
        data().setFinishNewbieGuide(true);
        data().setUdateInstrumentversion(SelectScene::kInstrumentVersion);
        data().setUpdateSetVersion(SelectScene::kSettingsVersion);
        setLevel(6);
    }

    // DekaronMode.json with rows of these modes only.
    void writeModes(const std::vector<int>& modes) {
        std::string rows = "[";
        for (int mode : modes) {
            const int level = mode == kHandSpeed ? 2 : mode == kZeroError ? 4 : 6;
            // `rows` holds just "[" before the first row, so that row gets no comma and the later
            // ones do. The 1000 and 600 are written out in the text below and must be changed
            // together with kCircle and kInterval.
            rows +=
                (rows.size() > 1 ? "," : "") + std::string("{\"ID\": ") + std::to_string(mode) +
                ", \"level\": " + std::to_string(level) +
                ", \"circle\": 1000, \"interval\": 600, \"begin_time\": " + std::to_string(kBegin) +
                ", \"icon\": \"Sp_QL_Mode.png\"}";
        }
        writeFile("English_Json/DekaronMode.json", rows + "]");
        // The table is read into memory by the singletons, so they are dropped here for the new
        // file to take effect.
        releaseGameSingletons();
    }

    // Fetched anew at each call, since releaseGameSingletons() may have come between two uses and
    // a kept reference would then point at a released instance.
    static DataManager& data() { return *DataManager::getInstance(); }
    static DekaronDataManager& dekaron() { return *DekaronDataManager::getInstance(); }
    static eng::KeyValueStore& store() { return eng::KeyValueStore::instance(); }
    static void setLevel(int level) { store().setIntegerForKey("game_lv", level); }

    void setLocalNow(int local) {
        // Twice: the zone's offset is that of the moment the clock shows.
        for (int pass = 0; pass < 2; ++pass) {
            clock().setWallSeconds(static_cast<int64_t>(local) -
                                   eng::Device::timeZoneOffsetSeconds());
        }
    }

    // The mode's stored cycle with a reward (0: none) waiting to be collected.
    static void storeCycle(int mode, int cycleStart, int reward) {
        dekaron().setDekaronStartTimeWithID(mode, cycleStart);
        dekaron().setCurRewardWithID(mode, reward);
        // The flag alone does not bring up the collect button. With a reward of 0 the tab offers
        // nothing, as the case "closed with nothing earned" shows.
        dekaron().setGetRewardStatus(mode, true);
    }

    // The song-selection screen on the challenge tab at local time `local`.
    DekronLayer* open(int local) {
        // The clock is set before the screen is built, because the tab works out the cycle and its
        // state while being built. `screen` and `tab` belong to the running scene and hold until
        // it is replaced. The helpers below use them without a null check, so a test asserts on
        // the result of open() first.
        setLocalNow(local);
        SceneManager::getInstance()->setSelectSceneType(SelectScene::LAYER_DEKARON);
        runScene(SceneManager::getInstance()->getScene(SceneManager::SCENE_SELECT, true));
        screen = dynamic_cast<SelectScene*>(SceneManager::getInstance()->getCurSceneLayer());
        tab = screen ? dynamic_cast<DekronLayer*>(screen->getContent()) : nullptr;
        return tab;
    }

    eng::Node* part(int mode, int tag) const { return tab->getBlock(mode)->getChildByTag(tag); }
    std::string textOf(int mode, int tag) const {
        // A missing part or one that is not a text gives "<no text>", so the comparison fails with
        // a readable message where a null pointer would crash.
        auto* text = dynamic_cast<eng::ui::Text*>(part(mode, tag));
        return text ? text->getString() : "<no text>";
    }
    // Shown and taking touches.
    bool offered(int mode, int tag) const {
        auto* button = dynamic_cast<eng::ui::Widget*>(part(mode, tag));
        return button != nullptr && button->isVisible() && button->isTouchEnabled();
    }
    bool statusShown(int mode) const { return part(mode, DekronLayer::TAG_STATUS)->isVisible(); }
    // Taps the middle of the part whether or not it is visible or enabled, which lets a test tap
    // the place where a button has just disappeared. The frame after it lets the screen act on the
    // tap.
    void tapPart(int mode, int tag) {
        eng::Node* node = part(mode, tag);
        tap(windowPoint(
            node, eng::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2)));
        stepFrame();
    }
    // The badge is a CircleTips child of the challenge tab's button, which is looked up under the
    // screen's first child. Without a badge the lookup gives null and the answer is false.
    bool tabBadge() const {
        eng::Node* root = screen->getChildren().front();
        return dynamic_cast<CircleTips*>(root->getChildByTag(SelectScene::TAG_CHALLENGE_TAB)
                                             ->getChildByTag(SelectScene::TAG_BADGE)) != nullptr;
    }
    // getChildByTag() hands back a single node and would hide a second window under the same tag,
    // so the "once" tests count.
    int childrenTagged(const eng::Node* parent, int tag) const {
        int count = 0;
        for (const eng::Node* node : parent->getChildren()) {
            count += node->getTag() == tag ? 1 : 0;
        }
        return count;
    }

    SelectScene* screen = nullptr;
    DekronLayer* tab = nullptr;
};

// Each case builds the tab at one time, may count it once at another, and then compares the state,
// the countdown, the buttons and the store. A cycle is open for 600 s and closed for the next 400.
TEST_F(DekronLayerTest, PhasesCountdownsButtonsAndStoreFollowTheClock) {
    struct Case {
        const char* what;
        int built;         // local time the tab is built at
        int counted;       // local time of the next count; 0: no count
        int storedReward;  // of cycle 0, stored before the tab is built
        int state;
        const char* countdown;
        bool play;
        bool collect;
        int storedStart;
        int rewardAfter;
    };
    const int opened = DekronLayer::STATE_OPEN;
    const int closed = DekronLayer::STATE_CLOSED;
    // While open, the countdown is the interval less the seconds into the cycle: built at +10 it
    // shows 590 s, 00:09:50. While closed it runs to the next cycle: at +700 it shows 1000 - 700 =
    // 300 s, 00:05:00. At +2100 the cycle began at +2000, so 600 - 100 = 500 s remain, 00:08:20.
    // At the interval itself, building still gives open while counting gives closed. In the last
    // case the tab is built in cycle 1, which stores that start and clears the reward, so going
    // back to +700 finds nothing to collect.
    const Case cases[] = {
        {"before begin_time: closed until it", kBegin - 50, 0, 0, closed, "00:00:50", false, false,
         0, 0},
        {"open", kBegin + 10, 0, 30, opened, "00:09:50", true, false, kBegin, 30},
        {"interval - 1", kBegin + kInterval - 1, 0, 30, opened, "00:00:01", true, false, kBegin,
         30},
        {"built at the interval: still open", kBegin + kInterval, 0, 30, opened, "00:00:00", true,
         false, kBegin, 30},
        {"counted at the interval: closed", kBegin + 10, kBegin + kInterval, 30, closed, "00:06:40",
         false, true, kBegin, 30},
        {"closed", kBegin + 700, 0, 30, closed, "00:05:00", false, true, kBegin, 30},
        {"closed with nothing earned", kBegin + 700, 0, 0, closed, "00:05:00", false, false, kBegin,
         0},
        {"the next cycle", kBegin + 700, kBegin + kCircle + 5, 30, opened, "00:09:55", true, false,
         kBegin + kCircle, 0},
        {"two cycles on", kBegin + 10, kBegin + 2 * kCircle + 100, 30, opened, "00:08:20", true,
         false, kBegin + 2 * kCircle, 0},
        {"a clock set back keeps the stored cycle", kBegin + kCircle + 5, kBegin + 700, 30, closed,
         "00:05:00", false, false, kBegin + kCircle, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Before kBegin no cycle has run yet, so the stored start is 0 there, and it must still be
        // 0 after the tab is built.
        storeCycle(kHandSpeed, c.built >= kBegin ? kBegin : 0, c.storedReward);
        ASSERT_NE(open(c.built), nullptr);
        if (c.counted != 0) {
            setLocalNow(c.counted);
            // Called directly, so that the count happens at exactly the time just set and not
            // after some frames have passed.
            tab->updateTime(1);
        }
        const DataTimeList* list = tab->getTimeList(kHandSpeed);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->state, c.state);
        EXPECT_EQ(textOf(kHandSpeed, DekronLayer::TAG_COUNTDOWN), c.countdown);
        EXPECT_EQ(tab->getOffString(kHandSpeed), c.state == opened ? "Ends in" : "Opens in");
        EXPECT_EQ(offered(kHandSpeed, DekronLayer::TAG_CHALLENGE), c.play);
        EXPECT_EQ(offered(kHandSpeed, DekronLayer::TAG_COLLECT), c.collect);
        // The status line takes the buttons' place: it shows just when neither play nor collect is
        // offered.
        EXPECT_EQ(statusShown(kHandSpeed), !c.play && !c.collect);
        // A new cycle is written to the store by the tab itself: the start moves on to that cycle
        // and the reward goes to 0. Within the same cycle both stay as they were.
        EXPECT_EQ(dekaron().getDekaronStartTimeWithID(kHandSpeed), c.storedStart);
        EXPECT_EQ(dekaron().getCurRewardWithID(kHandSpeed), c.rewardAfter);
        if (c.collect) {
            auto* amount =
                dynamic_cast<eng::ui::Text*>(part(kHandSpeed, DekronLayer::TAG_COLLECT)
                                                 ->getChildByTag(DekronLayer::TAG_COLLECT_AMOUNT));
            ASSERT_NE(amount, nullptr);
            EXPECT_EQ(amount->getString(), std::to_string(c.storedReward));
        }
        if (!c.play && !c.collect) {
            EXPECT_EQ(textOf(kHandSpeed, DekronLayer::TAG_STATUS), "Wait for the next round");
        }
    }
}

// Building takes the second at the interval as still open with 0 s left, and the first count after
// it closes the mode. The 1.1 s leave room for one of the tab's own counts without a call to
// updateTime().
TEST_F(DekronLayerTest, BuiltAtTheIntervalItIsOpenForOneSecond) {
    storeCycle(kHandSpeed, kBegin, 30);
    ASSERT_NE(open(kBegin + kInterval), nullptr);
    EXPECT_FLOAT_EQ(tab->getTimeWithID(kHandSpeed), 0);
    EXPECT_EQ(textOf(kHandSpeed, DekronLayer::TAG_COUNTDOWN), "00:00:00");
    EXPECT_TRUE(offered(kHandSpeed, DekronLayer::TAG_CHALLENGE));

    stepSeconds(1.1f);  // the tab's own count
    EXPECT_EQ(tab->getTimeList(kHandSpeed)->state, DekronLayer::STATE_CLOSED);
    EXPECT_FALSE(offered(kHandSpeed, DekronLayer::TAG_CHALLENGE));
    EXPECT_TRUE(offered(kHandSpeed, DekronLayer::TAG_COLLECT));
    EXPECT_EQ(textOf(kHandSpeed, DekronLayer::TAG_STATE), "Opens in");
}

// At level 3, mode 101 (level 2) is unlocked, while 102 (level 4) and 103 (level 6) are locked.
// The lock takes the place of a waiting reward too: all three have 30 stored, and just 101 offers
// it.
TEST_F(DekronLayerTest, AModeAboveThePlayersLevelShowsOnlyItsLock) {
    setLevel(3);
    for (int mode : {kHandSpeed, kZeroError, kStarChallenge}) {
        storeCycle(mode, kBegin, 30);
    }
    ASSERT_NE(open(kBegin + 700), nullptr);  // closed, rewards waiting
    EXPECT_TRUE(offered(kHandSpeed, DekronLayer::TAG_COLLECT));
    for (int mode : {kZeroError, kStarChallenge}) {
        SCOPED_TRACE(mode);
        EXPECT_FALSE(offered(mode, DekronLayer::TAG_CHALLENGE));
        EXPECT_FALSE(offered(mode, DekronLayer::TAG_COLLECT));
        EXPECT_TRUE(statusShown(mode));
    }
    EXPECT_EQ(textOf(kZeroError, DekronLayer::TAG_STATUS), "Needs Lv4");
    EXPECT_EQ(textOf(kStarChallenge, DekronLayer::TAG_STATUS), "Needs Lv6");

    // Still locked once the next cycle opens, whatever the level meanwhile.
    setLevel(10);
    // The first second of cycle 1, when an unlocked mode would offer play. The count does not
    // compare the levels again, so the lock found when the tab was built stays although the level
    // is now 10.
    setLocalNow(kBegin + kCircle);
    tab->updateTime(1);
    EXPECT_FALSE(offered(kZeroError, DekronLayer::TAG_CHALLENGE));
    EXPECT_EQ(textOf(kZeroError, DekronLayer::TAG_STATUS), "Needs Lv4");
}

// The tab and the badge treat equality differently. With level 4 for a mode that needs 4, the tab
// offers the claim, but the waiting reward puts no badge on the tab's button.
TEST_F(DekronLayerTest, APlayerExactlyAtTheModesLevelIsOfferedTheClaimWithoutABadge) {
    setLevel(4);
    storeCycle(kZeroError, kBegin, 30);
    ASSERT_NE(open(kBegin + 700), nullptr);
    EXPECT_TRUE(offered(kZeroError, DekronLayer::TAG_COLLECT));
    EXPECT_FALSE(tabBadge());
}

TEST_F(DekronLayerTest, RecordsOfTheCurrentCycle) {
    struct Case {
        const char* what;
        int mode;
        int score;  // the cycle's score, or stars for 103
        int zeroErrorTotal;
        const char* record;
    };
    // Speed is stored in hundredths, so 325 reads 3.25/s. Completion is the score over the total
    // of the cycle's songs: 1125 / 3000 = 37.50%. Stars are shown as stored.
    const Case cases[] = {
        {"speed", kHandSpeed, 325, 0, "Best speed 3.25/s"},
        {"completion", kZeroError, 1125, 3000, "Completion 37.50%"},
        {"stars", kStarChallenge, 32, 0, "Stars this round 32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storeCycle(c.mode, kBegin, 0);
        dekaron().setTotalScoreWithID(c.mode, c.score);
        // Set for each case to keep the loop simple; the star record reads this total.
        dekaron().setStarChallenegeTotalStar(c.score);
        // The cycle's songs as a run before this one drew them.
        store().setIntegerForKey("rand_zero_id_1", 1);
        store().setIntegerForKey("rand_zero_total_score", c.zeroErrorTotal);
        // After the release the records can come only from what the setters and the lines above
        // left in the store.
        releaseGameSingletons();  // a restart: nothing in memory
        ASSERT_NE(open(kBegin + 10), nullptr);
        EXPECT_EQ(textOf(c.mode, DekronLayer::TAG_RECORD), c.record);
    }
}

// An empty song table leaves no total to divide the score of 500 by, and the record must then read
// 0.00%.
TEST_F(DekronLayerTest, NoZeroErrorSongsGiveACompletionOfZero) {
    writeFile("English_Json/CompetitiveMode.json", "[]");
    // Makes the empty table take effect, since an instance already in memory would keep the songs
    // it had read.
    releaseGameSingletons();
    storeCycle(kZeroError, kBegin, 0);
    dekaron().setTotalScoreWithID(kZeroError, 500);
    ASSERT_NE(open(kBegin + 10), nullptr);
    EXPECT_EQ(textOf(kZeroError, DekronLayer::TAG_RECORD), "Completion 0.00%");
}

TEST_F(DekronLayerTest, CollectingGemsPaysTheCycleRewardOnce) {
    storeCycle(kHandSpeed, kBegin, 30);
    data().setHonor(100);
    ASSERT_NE(open(kBegin + 700), nullptr);
    tapPart(kHandSpeed, DekronLayer::TAG_COLLECT);
    // 100 + 30 = 130, both in the player's data and in the number on the screen, which has to
    // follow at once.
    EXPECT_EQ(data().getHonor(), 130);
    EXPECT_EQ(screen->getShownGems(), 130);
    EXPECT_FALSE(dekaron().isCanGetReward(kHandSpeed));
    EXPECT_FALSE(offered(kHandSpeed, DekronLayer::TAG_COLLECT));
    EXPECT_EQ(textOf(kHandSpeed, DekronLayer::TAG_STATUS), "Wait for the next round");

    tapPart(kHandSpeed, DekronLayer::TAG_COLLECT);  // gone: nothing
    EXPECT_EQ(data().getHonor(), 130);
    // A count works out the buttons again from the stored state, so the button would come back
    // here if collecting had not also cleared the claim.
    tab->updateTime(1);  // and it stays gone
    EXPECT_FALSE(offered(kHandSpeed, DekronLayer::TAG_COLLECT));
}

// The reward of 103 is a box that opens in a RewardWin on the screen, where the other modes pay
// gems. After two taps there must be one window, and the claim must be used up.
TEST_F(DekronLayerTest, TheStarChallengeRewardOpensTheBoxOnce) {
    storeCycle(kStarChallenge, kBegin, 2);
    dekaron().setStarChallengeBoxID(32);
    ASSERT_NE(open(kBegin + 700), nullptr);
    auto* box =
        part(kStarChallenge, DekronLayer::TAG_COLLECT)->getChildByTag(DekronLayer::TAG_COLLECT_BOX);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());

    tapPart(kStarChallenge, DekronLayer::TAG_COLLECT);
    tapPart(kStarChallenge, DekronLayer::TAG_COLLECT);
    EXPECT_EQ(childrenTagged(screen, DekronLayer::TAG_CHALLENGE_WIN), 1);
    EXPECT_NE(dynamic_cast<RewardWin*>(screen->getChildByTag(DekronLayer::TAG_CHALLENGE_WIN)),
              nullptr);
    EXPECT_FALSE(dekaron().isCanGetReward(kStarChallenge));
}

// A plain node under the window's tag is enough to count as a window already open. The box then
// stays closed, and the claim must survive, or the player would lose the reward without having
// seen it.
TEST_F(DekronLayerTest, AWindowAlreadyThereKeepsTheBoxClosedAndTheRewardClaimable) {
    storeCycle(kStarChallenge, kBegin, 2);
    ASSERT_NE(open(kBegin + 700), nullptr);
    eng::Node* other = eng::Node::create();
    other->setTag(DekronLayer::TAG_CHALLENGE_WIN);
    screen->addChild(other);
    tapPart(kStarChallenge, DekronLayer::TAG_COLLECT);
    EXPECT_EQ(childrenTagged(screen, DekronLayer::TAG_CHALLENGE_WIN), 1);
    EXPECT_TRUE(dekaron().isCanGetReward(kStarChallenge));
    EXPECT_TRUE(offered(kStarChallenge, DekronLayer::TAG_COLLECT));
}

// The badge stands for the rewards of all modes together: it stays while the 40 of mode 102 wait
// and goes once they are collected too. Together they pay 30 + 40 = 70.
TEST_F(DekronLayerTest, TheBadgeGoesWithTheLastReward) {
    storeCycle(kHandSpeed, kBegin, 30);
    storeCycle(kZeroError, kBegin, 40);
    data().setHonor(0);
    ASSERT_NE(open(kBegin + 700), nullptr);
    EXPECT_TRUE(tabBadge());
    tapPart(kHandSpeed, DekronLayer::TAG_COLLECT);
    EXPECT_TRUE(tabBadge());
    tapPart(kZeroError, DekronLayer::TAG_COLLECT);
    EXPECT_FALSE(tabBadge());
    EXPECT_EQ(data().getHonor(), 70);
}

TEST_F(DekronLayerTest, ButtonsOpenTheirWindowsOnce) {
    ASSERT_NE(open(kBegin + 10), nullptr);
    // The entry windows are looked for under getChildParent(), the reward explanation and the box
    // window on the screen itself.
    eng::Node* popups = screen->getChildParent();
    struct Case {
        int mode;
        bool (*isEntryWindow)(eng::Node*);
        const std::vector<int>* songs;
    };
    // The song lists are pointers into the DekaronDataManager instance, so the singletons must not
    // be released while the loop runs. Mode 102 has no fixed list to compare with: its three songs
    // are drawn for the cycle, and just their number is checked.
    const Case cases[] = {
        {kHandSpeed, [](eng::Node* n) { return dynamic_cast<HandSpeedLayer*>(n) != nullptr; },
         &dekaron().getHandSpeedIDs()},
        {kStarChallenge,
         [](eng::Node* n) { return dynamic_cast<StarChallengeLayer*>(n) != nullptr; },
         &dekaron().getStarChallengeIDs()},
        {kZeroError, [](eng::Node* n) { return dynamic_cast<ZeroErrorLayer*>(n) != nullptr; },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const size_t soundsBefore = playedEffects().size();
        tapPart(c.mode, DekronLayer::TAG_CHALLENGE);
        // Again, as a tap that reached the button before the window covered it.
        tab->onChallengeEvt(nullptr, eng::ui::Widget::TouchEventType::Ended, c.mode);
        EXPECT_EQ(childrenTagged(popups, DekronLayer::TAG_CHALLENGE_WIN), 1);
        EXPECT_TRUE(c.isEntryWindow(popups->getChildByTag(DekronLayer::TAG_CHALLENGE_WIN)));
        // The tap and the direct call each play the button's sound, although the second opens no
        // window.
        EXPECT_EQ(playedEffects().size(), soundsBefore + 2);
        if (c.songs != nullptr) {
            EXPECT_EQ(dekaron().getAllDekaronID(), *c.songs);
        } else {
            EXPECT_EQ(dekaron().getAllDekaronID().size(), 3u);  // the cycle's three
        }
        // Removed before going on: a window left under this tag would keep the next mode's window
        // from opening.
        popups->removeChildByTag(DekronLayer::TAG_CHALLENGE_WIN);

        tapPart(c.mode, DekronLayer::TAG_EXPLAIN);
        // The explanation is recognised as the screen's last child, and has to be taken away so
        // that it does not cover the next block.
        EXPECT_NE(dynamic_cast<RewardExplain*>(screen->getChildren().back()), nullptr);
        screen->getChildren().back()->removeFromParent();
    }
}

// A missing row hides the block and is logged. The getters still answer for that mode, with null,
// 0 and an empty string, so callers of getTimeList() have to check for null.
TEST_F(DekronLayerTest, AModeWithoutItsRowIsHidden) {
    writeModes({kHandSpeed, kStarChallenge});
    ASSERT_NE(open(kBegin + 10), nullptr);
    EXPECT_FALSE(tab->getBlock(kZeroError)->isVisible());
    EXPECT_EQ(tab->getTimeList(kZeroError), nullptr);
    EXPECT_FLOAT_EQ(tab->getTimeWithID(kZeroError), 0);
    EXPECT_EQ(tab->getOffString(kZeroError), "");
    EXPECT_TRUE(tab->getBlock(kStarChallenge)->isVisible());
    EXPECT_TRUE(logged("no DekaronMode.json row 102"));
}

TEST_F(DekronLayerTest, WhileItExistsTheTabIsRegisteredAndItsEndTakesTheMessageBox) {
    ASSERT_NE(open(kBegin + 10), nullptr);
    EXPECT_EQ(dekaron().getDekaronLayer(), tab);
    eng::Node* message = eng::Node::create();
    message->setTag(DekronLayer::TAG_MESSAGE_TIPS);
    // The message box hangs on the running scene and not on the tab, so it would outlive the tab
    // if the tab's end did not remove it.
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    running->addChild(message);
    // Switching to another list ends the tab. From here on `tab` must not be used, which is why it
    // is compared above, while it still exists.
    screen->selectLayer(SelectScene::LAYER_COMMON);
    EXPECT_EQ(dekaron().getDekaronLayer(), nullptr);
    EXPECT_EQ(running->getChildByTag(DekronLayer::TAG_MESSAGE_TIPS), nullptr);
}

}  // namespace
