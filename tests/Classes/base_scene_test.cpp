/*
 * Drives the top bar of BaseScene through a small screen built for the tests: hearts with their
 * refill countdown, gold, gems, the level ring and the windows behind the four buttons. The stored
 * values are set first, then openScreen() builds the screen, whose init reads them, and frames or
 * direct calls move time on. Checks compare the texts on the bar with what DataManager holds,
 * since a change has to reach both.
 */
#include "BaseScene.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SceneManager.h"
#include "data/DataManager.h"
#include "engine/platform/analytics.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/progress_timer.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "meta/PlayerLayer.h"
#include "meta/ShopHp.h"
#include "meta/ShopLayer.h"
#include "shell_fixture.h"

namespace {

// The song-selection screen's way of building the bar: a root whose direct
// children are the tagged texts and the four buttons, in a row at y = 1000.
class TopBarScreen : public BaseScene {
  public:
    static TopBarScreen* create() {
        return eng::createAutoreleased<TopBarScreen>([](TopBarScreen& s) { return s.init(); });
    }
    // The tagged children have to exist before the init calls at the end, which fill them in: the
    // texts start empty here and show their values once create() returns.
    bool init() override {
        if (!BaseScene::init()) {
            return false;
        }
        root_ = eng::Node::create();
        for (int tag :
             {TAG_LEVEL_TEXT, TAG_GEMS_TEXT, TAG_HP_TEXT, TAG_HP_TIME_TEXT, TAG_GOLD_TEXT}) {
            eng::ui::Text* text = eng::ui::Text::create("", "Arial", 24);
            text->setTag(tag);
            root_->addChild(text);
        }
        for (int tag : {TAG_PLAYER_BUTTON, TAG_GEMS_BUTTON, TAG_HP_BUTTON, TAG_GOLD_BUTTON}) {
            eng::ui::Button* button = eng::ui::Button::create("bar_button.png");
            button->setTag(tag);
            button->setPosition(buttonPoint(tag));
            root_->addChild(button);
        }
        addChild(root_);
        initHp();
        initPlayer();
        initJewel();
        initHonor();
        return true;
    }
    // Tag 701 lands at x = 100 and the tags after it 150 further apiece, so 703 is at 400. The
    // button picture is 100 wide, which keeps neighbours from overlapping under a tap.
    static eng::Vec2 buttonPoint(int tag) { return eng::Vec2(100 + (tag - 701) * 150, 1000); }
    // The cast is unchecked, so tag has to name one of the texts made in init().
    std::string text(int tag) const {
        return static_cast<eng::ui::Text*>(root_->getChildByTag(tag))->getString();
    }
};

class BaseSceneTest : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Text 132 ("Full") first.
        searchFixtureFolder("base", 1);
        writeImage("bar_button.png", 100, 80);
        std::filesystem::create_directories(eng::FileUtils::instance().getSearchPaths().front() +
                                            "image");
        writeImage("image/Sp_QL_LvDi01.png", 90, 90);
        // Last, the windows the buttons open: their layouts and pictures.
        std::vector<std::string> paths = eng::FileUtils::instance().getSearchPaths();
        // Appending keeps the fixture folders at the front of the search order.
        for (const std::string& path : eng::FileUtils::instance().defaultSearchPaths())
            paths.push_back(path);
        eng::FileUtils::instance().setSearchPaths(paths);
    }

    // The selection screen as the current scene layer, the bar screen over it.
    TopBarScreen* openScreen() {
        eng::Scene* scene =
            SceneManager::getInstance()->getScene(SceneManager::SCENE_SELECT, false);
        runScene(scene);
        TopBarScreen* screen = TopBarScreen::create();
        scene->addChild(screen);
        return screen;
    }
    DataManager& dm() { return *DataManager::getInstance(); }
    eng::KeyValueStore& store() { return eng::KeyValueStore::instance(); }
    // `hearts` stored, the next one due in `seconds`.
    void setHearts(int hearts, int seconds) {
        store().setIntegerForKey("heart_number", hearts);
        // Back-dates the start of the current period. With 300 s per heart and 2 s wanted, the
        // start lies 298 s in the past. With 0 s per heart and 0 wanted it is the present moment.
        dm().setHpStartTime(dm().getCurSystemTime() - (dm().getHpRestore() - seconds));
    }
    void pressButton(int tag) { tap(TopBarScreen::buttonPoint(tag)); }
};

TEST_F(BaseSceneTest, HeartCountdownRefillsThenRestartsLessTheOvershoot) {
    setHearts(3, 2);
    TopBarScreen* screen = openScreen();
    EXPECT_EQ(screen->text(BaseScene::TAG_HP_TEXT), "3");
    EXPECT_EQ(screen->text(BaseScene::TAG_HP_TIME_TEXT), "00:02");
    stepSeconds(1.0f);
    EXPECT_EQ(screen->text(BaseScene::TAG_HP_TIME_TEXT), "00:01");

    // Passing 0 by 0.4 s restarts at the full period.
    screen->updateHpRestore(1.4f);
    EXPECT_EQ(screen->text(BaseScene::TAG_HP_TEXT), "4");
    EXPECT_EQ(screen->text(BaseScene::TAG_HP_TIME_TEXT), "05:00");
    stepSeconds(1.0f);
    EXPECT_EQ(screen->text(BaseScene::TAG_HP_TIME_TEXT), "04:59");

    // A long step (the screen was paused) adds one heart only.
    screen->updateHpRestore(1000.0f);
    EXPECT_EQ(screen->text(BaseScene::TAG_HP_TEXT), "5");
    // 1000 s would be worth three hearts at 300 s apiece, yet one is added. It brings the count to
    // the cap of 5, so the countdown gives way to Full.
    EXPECT_EQ(screen->text(BaseScene::TAG_HP_TIME_TEXT), "Full");
}

TEST_F(BaseSceneTest, ALongStepKeepsTheWholeSecondsOvershot) {
    setHearts(1, 10);
    TopBarScreen* screen = openScreen();
    // 10 - 15.5 is -5.5. One heart is added and the 5 whole seconds come off the new period: 300 -
    // 5 = 295 s, shown as 04:55.
    screen->updateHpRestore(15.5f);
    EXPECT_EQ(screen->getShownHp(), 2);
    EXPECT_EQ(screen->text(BaseScene::TAG_HP_TIME_TEXT), "04:55");
}

TEST_F(BaseSceneTest, HeartCountdownStopsAtTheCap) {
    setHearts(4, 1);
    TopBarScreen* screen = openScreen();
    screen->updateHpRestore(1.5f);
    EXPECT_EQ(screen->text(BaseScene::TAG_HP_TEXT), "5");
    EXPECT_EQ(screen->text(BaseScene::TAG_HP_TIME_TEXT), "Full");
    // At the cap the tick is unscheduled, so the three seconds that follow cannot add a sixth
    // heart.
    EXPECT_FALSE(screen->isScheduled("BaseScene::updateHpRestore"));
    stepSeconds(3.0f);
    EXPECT_EQ(screen->text(BaseScene::TAG_HP_TEXT), "5");
}

TEST_F(BaseSceneTest, FullHeartsShowText132AndAGiftStopsTheCountdown) {
    TopBarScreen* screen = openScreen();
    EXPECT_EQ(screen->text(BaseScene::TAG_HP_TEXT), "5");
    EXPECT_EQ(screen->text(BaseScene::TAG_HP_TIME_TEXT), "Full");

    setHearts(2, 100);
    TopBarScreen* spent = TopBarScreen::create();
    scene()->addChild(spent);
    spent->updateHpNumber(3);
    EXPECT_EQ(spent->text(BaseScene::TAG_HP_TEXT), "5");
    EXPECT_EQ(spent->text(BaseScene::TAG_HP_TIME_TEXT), "Full");
    EXPECT_EQ(dm().getHpNumber(), 5);
    stepSeconds(2.0f);
    EXPECT_EQ(spent->text(BaseScene::TAG_HP_TIME_TEXT), "Full");
}

TEST_F(BaseSceneTest, WithoutSecondsPerHeartNoCountdownRunsAndNoHeartComes) {
    // 0 s per heart, cap 5.
    searchFixtureFolder("player/zero_rules", 0);
    ASSERT_EQ(dm().getHpRestore(), 0);
    setHearts(3, 0);
    TopBarScreen* screen = openScreen();
    EXPECT_EQ(screen->text(BaseScene::TAG_HP_TEXT), "3");
    // Three hearts are below the cap, so Full would be wrong, and with no period there is no time
    // to show: the text stays empty.
    EXPECT_EQ(screen->text(BaseScene::TAG_HP_TIME_TEXT), "");
    EXPECT_FALSE(screen->isScheduled("BaseScene::updateHpRestore"));
    stepSeconds(3.0f);
    EXPECT_EQ(screen->getShownHp(), 3);
    EXPECT_EQ(dm().getHpNumber(), 3);
}

TEST_F(BaseSceneTest, TakingMoreHeartsThanShownLeavesZero) {
    setHearts(2, 100);
    TopBarScreen* screen = openScreen();
    screen->updateHpNumber(-5);
    EXPECT_EQ(screen->text(BaseScene::TAG_HP_TEXT), "0");
    EXPECT_EQ(dm().getHpNumber(), 0);
}

TEST_F(BaseSceneTest, FullPursesStayFullOnTheBar) {
    dm().setJewel(INT_MAX - 5);
    dm().setHonor(INT_MAX);
    TopBarScreen* screen = openScreen();
    // INT_MAX - 5 + 10 does not fit in an int, so the purse has to stop at 2147483647. The
    // count-up on the bar has to stop there too.
    screen->updateJewelNumber(10, true);
    stepSeconds(1.0f);
    EXPECT_EQ(screen->text(BaseScene::TAG_GOLD_TEXT), "2147483647");
    EXPECT_EQ(dm().getJewel(), INT_MAX);
    screen->updateHonorNumber(5);
    EXPECT_EQ(screen->text(BaseScene::TAG_GEMS_TEXT), "2147483647");
    EXPECT_EQ(dm().getHonor(), INT_MAX);
}

struct CountUpCase {
    int delta;
    float seconds;  // how long the count takes
};

class GoldCountUpTest : public BaseSceneTest, public ::testing::WithParamInterface<CountUpCase> {};

TEST_P(GoldCountUpTest, CountsAtTheRightSpeedToTheNewPurse) {
    dm().setJewel(1000);
    TopBarScreen* screen = openScreen();
    const CountUpCase c = GetParam();
    screen->updateJewelNumber(c.delta, true);
    EXPECT_EQ(dm().getJewel(), 1000 + c.delta);
    // The store has the new purse at once, while the text still has to move towards it.
    EXPECT_EQ(screen->text(BaseScene::TAG_GOLD_TEXT), "1000");

    // Stops 0.05 s short of the end, where the text has left 1000 and not yet arrived. The later
    // step makes up the rest with two frames of slack.
    stepSeconds(c.seconds - 0.05f);
    const int midway = std::stoi(screen->text(BaseScene::TAG_GOLD_TEXT));
    EXPECT_NE(midway, 1000 + c.delta);
    EXPECT_GT(std::abs(midway - 1000), 0);
    stepSeconds(0.05f + 2 * kFrame);
    EXPECT_EQ(screen->text(BaseScene::TAG_GOLD_TEXT), std::to_string(1000 + c.delta));
}

// Gains of 30 and 600 take one second, while 29 and a loss of 20 run at 90 per second: 29 / 90 is
// about 0.32 s. 29 and 30 stand on either side of the switch.
INSTANTIATE_TEST_SUITE_P(Deltas, GoldCountUpTest,
                         ::testing::Values(CountUpCase{600, 1.0f}, CountUpCase{-20, 20.0f / 90},
                                           CountUpCase{29, 29.0f / 90}, CountUpCase{30, 1.0f}));

// The first call already put 700 in the purse although the text is near 400 when the second comes.
// The second count therefore runs from 700 to 650.
TEST_F(BaseSceneTest, ASecondCountUpStartsFromTheFirstsFinalValue) {
    dm().setJewel(100);
    TopBarScreen* screen = openScreen();
    screen->updateJewelNumber(600, true);
    stepSeconds(0.5f);
    screen->updateJewelNumber(-50, true);
    EXPECT_EQ(screen->text(BaseScene::TAG_GOLD_TEXT).size(), 3u);  // still counting
    stepFrames(3);  // from 700 down at 90 per second, not from the ~400 shown
    const int shown = std::stoi(screen->text(BaseScene::TAG_GOLD_TEXT));
    EXPECT_GE(shown, 690);
    EXPECT_LT(shown, 700);
    stepSeconds(1.0f);
    EXPECT_EQ(screen->text(BaseScene::TAG_GOLD_TEXT), "650");
    EXPECT_EQ(dm().getJewel(), 650);
}

TEST_F(BaseSceneTest, ZeroGoldChangesNothing) {
    TopBarScreen* screen = openScreen();
    screen->updateJewelNumber(0, true);
    // A zero amount must not even write the purse. The test sets no gold beforehand, so a key in
    // the store would come from the bar itself.
    EXPECT_FALSE(store().hasKey("jewel_number"));
    EXPECT_EQ(screen->getShownGold(), dm().getJewel());
}

TEST_F(BaseSceneTest, GemsComeFromTheStoreAndNeverGoBelowZero) {
    dm().setHonor(10);
    TopBarScreen* screen = openScreen();
    dm().setHonor(40);  // a purchase the bar has not shown
    // Adds to the stored 40, giving 45. Adding to the 10 on the bar would lose the purchase and
    // give 15.
    screen->updateHonorNumber(5);
    EXPECT_EQ(dm().getHonor(), 45);
    EXPECT_EQ(screen->text(BaseScene::TAG_GEMS_TEXT), "45");
    screen->updateHonorNumber(-100);
    EXPECT_EQ(dm().getHonor(), 0);
    EXPECT_EQ(screen->text(BaseScene::TAG_GEMS_TEXT), "0");
}

// Type 1 pays gold, type 3 gems, and 202 is taken as an item id. Type 4 changes none of the three.
// Of these payments the gold one alone is reported as a currency reward.
TEST_F(BaseSceneTest, RewardsPayByType) {
    dm().setJewel(0);
    dm().setHonor(0);
    TopBarScreen* screen = openScreen();
    const int items = dm().getItemNumberWithItemID(202);
    screen->updateReward(1, 40);
    screen->updateReward(3, 7);
    screen->updateReward(202, 2);
    screen->updateReward(4, 500);
    EXPECT_EQ(dm().getJewel(), 40);
    EXPECT_EQ(dm().getHonor(), 7);
    EXPECT_EQ(dm().getItemNumberWithItemID(202), items + 2);
    std::vector<eng::analytics::CurrencyReward> rewards;
    for (const eng::AnalyticsEvent& event : eng::Analytics::instance().events())
        if (const auto* reward = std::get_if<eng::analytics::CurrencyReward>(&event))
            rewards.push_back(*reward);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].amount, 40);
    EXPECT_EQ(rewards[0].reason, "成就奖励");
}

TEST_F(BaseSceneTest, LevelRingRunsPastTheProgressThenSettles) {
    store().setIntegerForKey("game_experience", 50);  // of level 1's 100
    TopBarScreen* screen = openScreen();
    EXPECT_EQ(screen->text(BaseScene::TAG_LEVEL_TEXT), "1");
    eng::ProgressTimer* ring = screen->getLevelRing();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->getPosition(), eng::Vec2(50, 40));
    stepSeconds(0.5f + kFrame);
    // With 50 of 100 points the ring swings to 55 in 0.5 s and falls back to 50 in 0.1 s. The
    // extra frame may already belong to the fall, hence the tolerance of 1.
    EXPECT_NEAR(ring->getPercentage(), 55, 1);
    stepSeconds(0.1f + kFrame);
    EXPECT_FLOAT_EQ(ring->getPercentage(), 50);
}

TEST_F(BaseSceneTest, NoExperienceLeavesTheRingAtZero) {
    TopBarScreen* screen = openScreen();
    stepSeconds(1.0f);
    EXPECT_FLOAT_EQ(screen->getLevelRing()->getPercentage(), 0);
}

TEST_F(BaseSceneTest, EachButtonOpensItsWindowOnce) {
    TopBarScreen* screen = openScreen();
    eng::Layer* sceneLayer = SceneManager::getInstance()->getCurSceneLayer();
    stepFrame();

    pressButton(BaseScene::TAG_HP_BUTTON);
    ASSERT_NE(dynamic_cast<ShopHp*>(screen->getChildByTag(BaseScene::TAG_HP_SHOP)), nullptr);
    pressButton(BaseScene::TAG_PLAYER_BUTTON);  // under the heart shop's overlay
    EXPECT_EQ(screen->getChildByTag(BaseScene::TAG_PLAYER_CARD), nullptr);
    screen->removeChildByTag(BaseScene::TAG_HP_SHOP);

    pressButton(BaseScene::TAG_PLAYER_BUTTON);
    EXPECT_NE(dynamic_cast<PlayerLayer*>(screen->getChildByTag(BaseScene::TAG_PLAYER_CARD)),
              nullptr);
    // Calling the handlers directly gets past the overlay that would take a tap, so what holds
    // back a second window here is the handler itself.
    screen->onPlayerEvt(nullptr, eng::ui::Widget::TouchEventType::Ended);
    screen->onHpEvt(nullptr, eng::ui::Widget::TouchEventType::Ended);
    screen->onHpEvt(nullptr, eng::ui::Widget::TouchEventType::Ended);
    int cards = 0, hpShops = 0;
    // Counted by tag because getChildByTag returns one child and would hide a duplicate.
    for (eng::Node* child : screen->getChildren()) {
        cards += child->getTag() == BaseScene::TAG_PLAYER_CARD;
        hpShops += child->getTag() == BaseScene::TAG_HP_SHOP;
    }
    EXPECT_EQ(cards, 1);
    EXPECT_EQ(hpShops, 1);
    screen->removeChildByTag(BaseScene::TAG_PLAYER_CARD);
    screen->removeChildByTag(BaseScene::TAG_HP_SHOP);

    pressButton(BaseScene::TAG_GOLD_BUTTON);
    // The shop hangs on the scene's layer and not on the bar screen like the other two windows, so
    // it is looked up there.
    auto* shop = dynamic_cast<ShopLayer*>(sceneLayer->getChildByTag(BaseScene::TAG_SHOP));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getShopType(), ShopLayer::SHOP_GOLD);
    EXPECT_EQ(shop->getLocalZOrder(), 0);
    EXPECT_EQ(shop->getChildByTag(ShopLayer::TAG_TIPS), nullptr) << "asked for: no tip";
    screen->onHonorEvt(nullptr, eng::ui::Widget::TouchEventType::Ended);
    // Asking for gems while the gold shop is open leaves the same shop in place.
    EXPECT_EQ(sceneLayer->getChildByTag(BaseScene::TAG_SHOP), shop);
    sceneLayer->removeChildByTag(BaseScene::TAG_SHOP);

    pressButton(BaseScene::TAG_GEMS_BUTTON);
    shop = dynamic_cast<ShopLayer*>(sceneLayer->getChildByTag(BaseScene::TAG_SHOP));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getShopType(), ShopLayer::SHOP_DIAMOND);
}

TEST_F(BaseSceneTest, TheShopsBackButtonRefreshesThePurses) {
    dm().setJewel(10);
    TopBarScreen* screen = openScreen();
    stepFrame();
    screen->onJewelEvt(nullptr, eng::ui::Widget::TouchEventType::Ended);
    // The purse changes behind the bar, and closing the shop has to make the bar read it again.
    dm().setJewel(99);
    tap(eng::Vec2(50, 1136 - 50));  // the shop's back button
    EXPECT_EQ(SceneManager::getInstance()->getCurSceneLayer()->getChildByTag(BaseScene::TAG_SHOP),
              nullptr);
    EXPECT_EQ(screen->text(BaseScene::TAG_GOLD_TEXT), "99");
}

}  // namespace
