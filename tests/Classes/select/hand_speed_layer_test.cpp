/*
 * Drives the window that starts a HandSpeed challenge: what a play costs, what a start charges,
 * and when a start is refused. Tests set the free and bought plays, the gold and the age of the
 * cycle, open the window and tap its start button. They then look at the same shared managers, at
 * the analytics events and at the screen to see what the tap did. A start that goes through must
 * charge, report and count exactly once, and one that does not must leave gold and plays as they
 * were. Prices and the interval are read from the game's tables, so the expectations follow the
 * data.
 */
#include "select/HandSpeedLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "Classes/select/challenge_window_fixture.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicTableRecords.h"
#include "data/PlayerTypes.h"
#include "engine/platform/analytics.h"
#include "engine/ui/button.h"
#include "engine/ui/scale9_sprite.h"
#include "meta/ShopLayer.h"

namespace {

class HandSpeedLayerTest : public ChallengeWindowFixture {
  protected:
    void SetUp() override {
        ChallengeWindowFixture::SetUp();
        // The analytics object is shared by the whole program and keeps its events, while the
        // tests below compare exact counts.
        eng::Analytics::instance().clearEvents();
    }
    // The window on `parent` (the song list unless given), past its opening.
    HandSpeedLayer* open(eng::Node* parent = nullptr) {
        if (parent == nullptr)
            parent = songList();
        // Selects the HandSpeed songs before the window is created, so that it does not open on
        // those of another mode.
        DekaronDataManager::getInstance()->setCurIDWithType(GameType::HandSpeed);
        HandSpeedLayer* window = HandSpeedLayer::create();
        if (window != nullptr) {
            parent->addChild(window, 0, TAG_CHALLENGE_WIN);
            stepFrames(5);
            // Puts the clock back to kNow, whatever the opening frames did to it. The seconds
            // given to startCycle() then stay exact, which matters for the start tried one second
            // before the interval.
            setNow(kNow);
        }
        return window;
    }
    void setPlays(int free, int bought) {
        DekaronDataManager::getInstance()->setNumberHandSpeed(free);
        DekaronDataManager::getInstance()->setBuyHandSpeedNumber(bought);
    }
    static int unit() {
        return JsonManager::getInstance()->getInitValueWithID(HandSpeedLayer::kPriceUnitId);
    }
    static int interval() {
        return JsonManager::getInstance()->getDekaronModeWithID(HandSpeedLayer::kMode)->interval;
    }
    int boughtPlays() { return DekaronDataManager::getInstance()->getBuyHandSpeedNumber(); }
    static eng::Node* goldShop(eng::Node* screen) {
        return screen->getChildByTag(HandSpeedLayer::TAG_GOLD_SHOP);
    }
};

TEST_F(HandSpeedLayerTest, ThePriceFollowsThePlaysOfTheCycle) {
    // A free play makes the price 0, however many were bought. Otherwise it is (bought + 1) units,
    // up to 10: none bought costs 1 unit, nine cost 10, and twelve still cost 10 and not 13.
    const struct {
        const char* what;
        int free;
        int bought;
        int steps;  // of the unit
    } cases[] = {
        {"free plays left", 2, 5, 0},
        {"none bought", 0, 0, 1},
        {"nine bought", 0, 9, 10},
        {"twelve bought", 0, 12, 10},
    };
    setStyle(STYLE_FINE);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setPlays(c.free, c.bought);
        HandSpeedLayer* window = open();
        ASSERT_NE(window, nullptr);
        const int price = c.steps * unit();
        EXPECT_EQ(window->getPrice(), price);
        eng::ui::Button* start = window->getStartButton();
        // A free start has its wording as the button's title. A paid one has its price as a text
        // inside the button's normal face, so the two are looked for in different places.
        if (price == 0) {
            EXPECT_EQ(start->getTitleText(), JsonManager::getInstance()->getTextString(155));
        } else {
            EXPECT_TRUE(hasText(start->getRendererNormal(), std::to_string(price)));
        }
        // Taken away before the next case, so that two windows do not lie on the song list under
        // one tag.
        window->removeFromParent();
    }
}

TEST_F(HandSpeedLayerTest, TheClassicFaceShowsOnlyThePriceOnItsCoin) {
    setStyle(STYLE_CLASSIC);
    setPlays(0, 2);
    HandSpeedLayer* window = open();
    ASSERT_NE(window, nullptr);
    // Compares the complete list of texts, so any wording beside the price would fail too. Two
    // plays bought make the next one cost 3 units.
    EXPECT_EQ(texts(window->getStartButton()->getRendererNormal()),
              std::vector<std::string>{std::to_string(3 * unit())});
    window->removeFromParent();
    setPlays(1, 0);
    window = open();
    EXPECT_EQ(window->getStartButton()->getTitleText(), "") << "no title on the classic free start";
}

TEST_F(HandSpeedLayerTest, AStartChargesReportsAndCountsOnceThePlayScreenIsThere) {
    const struct {
        const char* what;
        int free;
        int bought;
        int boughtAfter;
    } cases[] = {
        {"a free play", 3, 4, 4},
        {"a bought play", 0, 4, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before has ended on the play screen, so each case goes back first and starts
        // with its own songs, events and plays.
        leavePlayScreen();
        writeChallengeSongs();
        eng::Analytics::instance().clearEvents();
        setPlays(c.free, c.bought);
        startCycle(HandSpeedLayer::kMode, 10);
        HandSpeedLayer* window = open();
        ASSERT_NE(window, nullptr);
        const int price = window->getPrice();
        // With exactly the price in hand, the 0 left afterwards proves both that an equal amount
        // is enough and that it was charged once. For the free play the price and the gold are
        // both 0.
        DataManager::getInstance()->setJewel(price);  // exactly enough

        tapOn(window->getStartButton());

        EXPECT_EQ(DataManager::getInstance()->getJewel(), 0);
        // Only a play that was paid for raises the bought count, and with it the next price: 4
        // stays 4 after the free one and becomes 5 after the other.
        EXPECT_EQ(boughtPlays(), c.boughtAfter);
        EXPECT_EQ(DekaronDataManager::getInstance()->getNumberHandSpeed(), c.free)
            << "the play screen takes the free play at its first tap";
        // An ASSERT, because the next lines read the first event. A free start is reported too,
        // with a price of 0.
        ASSERT_EQ(eng::Analytics::instance().events().size(), 1u);
        EXPECT_EQ(
            std::get<eng::analytics::ItemPurchase>(eng::Analytics::instance().events()[0]),
            (eng::analytics::ItemPurchase{"手速模式次数购买", 1, static_cast<double>(price)}));
        EXPECT_EQ(DekaronDataManager::getInstance()->getGameType(), GameType::HandSpeed);
        EXPECT_TRUE(playScreenShown());
    }
}

// The play screen has to be built before anything is charged. When that fails, the 5000 gold, the
// one bought play and the empty event list stay as they are, and the window remains open for
// another try.
TEST_F(HandSpeedLayerTest, AStartWithoutAPlayScreenStaysAndChargesNothing) {
    writeChallengeSongs({{1101, 0, 100}});  // its song is not in Music.json
    setPlays(0, 1);
    startCycle(HandSpeedLayer::kMode, 10);
    HandSpeedLayer* window = open();
    ASSERT_NE(window, nullptr);
    DataManager::getInstance()->setJewel(5000);

    tapOn(window->getStartButton());
    stepSeconds(0.5f);

    EXPECT_EQ(songList()->getChildByTag(TAG_CHALLENGE_WIN), window);
    EXPECT_EQ(DataManager::getInstance()->getJewel(), 5000);
    EXPECT_EQ(boughtPlays(), 1);
    EXPECT_TRUE(eng::Analytics::instance().events().empty());
    EXPECT_TRUE(logged("the play screen could not be built"));
}

TEST_F(HandSpeedLayerTest, TheWindowRefusesAStartFromTheIntervalOn) {
    // The last second that starts and the first that is refused. A tab built exactly at the
    // interval still offers play for a second, so the window has to make this check itself when
    // the button is tapped.
    for (int elapsed : {interval() - 1, interval()}) {
        SCOPED_TRACE(elapsed);
        leavePlayScreen();
        writeChallengeSongs();
        setPlays(1, 0);
        startCycle(HandSpeedLayer::kMode, elapsed);
        HandSpeedLayer* window = open();
        ASSERT_NE(window, nullptr);

        tapOn(window->getStartButton());

        const bool refused = elapsed == interval();
        // Asserted here because the lines after it use the message box without a null check.
        ASSERT_EQ(messageBox() != nullptr, refused);
        if (!refused) {
            EXPECT_TRUE(playScreenShown());
            continue;
        }
        EXPECT_TRUE(hasText(messageBox(), JsonManager::getInstance()->getTextString(145)));
        EXPECT_EQ(DekaronDataManager::getInstance()->getGameType(), GameType::Classic);
        tapMessageOk();
        // Gives the window time to close before looking for it; the same wait is used after the
        // other closing taps.
        stepSeconds(0.3f);
        EXPECT_EQ(songList()->getChildByTag(TAG_CHALLENGE_WIN), nullptr) << "OK closes the window";
        EXPECT_FALSE(playScreenShown());
    }
}

TEST_F(HandSpeedLayerTest, ShortOfGoldTheGoldShopOpensOnceOverTheCurrentScreen) {
    const struct {
        const char* what;
        SceneManager::SceneKey screen;
        bool backCallback;
    } cases[] = {
        {"on the song list", SceneManager::SCENE_SELECT, true},
        {"on the HandSpeed result", SceneManager::SCENE_OVER, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the scene is built, so that the result screen in the second case is the one
        // for HandSpeed.
        DekaronDataManager::getInstance()->setGameType(GameType::HandSpeed);
        runScene(SceneManager::getInstance()->getScene(c.screen, false));
        eng::Layer* screen = SceneManager::getInstance()->getCurSceneLayer();
        ASSERT_NE(screen, nullptr);
        setPlays(0, 0);
        startCycle(HandSpeedLayer::kMode, 10);
        HandSpeedLayer* window = open(screen);
        ASSERT_NE(window, nullptr);
        // One short of the price, the closest amount that must open the shop and charge nothing.
        DataManager::getInstance()->setJewel(window->getPrice() - 1);

        tapOn(window->getStartButton());
        auto* shop = dynamic_cast<ShopLayer*>(goldShop(screen));
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->getShopType(), ShopLayer::SHOP_GOLD);
        // The shop gets a back callback when opened over the song list and none over the result
        // screen.
        EXPECT_EQ(shop->hasBackCallback(), c.backCallback);
        shop->setVisible(false);  // so the second tap reaches the window
        tapOn(window->getStartButton());

        // Counted by hand, since a lookup by tag would find one shop even if the second tap had
        // added another.
        int shops = 0;
        for (eng::Node* child : screen->getChildren())
            shops += child->getTag() == HandSpeedLayer::TAG_GOLD_SHOP ? 1 : 0;
        EXPECT_EQ(shops, 1);
        EXPECT_EQ(screen->getChildByTag(TAG_CHALLENGE_WIN), window) << "the window stays beneath";
        EXPECT_EQ(DataManager::getInstance()->getJewel(), window->getPrice() - 1);
        EXPECT_TRUE(eng::Analytics::instance().events().empty());
    }
}

TEST_F(HandSpeedLayerTest, OnlyATouchEndingOutsideThePanelClosesIt) {
    HandSpeedLayer* window = open();
    ASSERT_NE(window, nullptr);
    // The point is given in the panel root's own coordinates and converted, while the second tap
    // uses window coordinates. Waiting after this tap matters as well: closing takes some time,
    // and checking at once could miss a window that is about to go.
    tap(window->getRoot()->convertToWorldSpace(eng::Vec2(240, 300)));  // on the panel, on no button
    stepSeconds(0.3f);
    ASSERT_EQ(songList()->getChildByTag(TAG_CHALLENGE_WIN), window);
    tap(eng::Vec2(320, 100));
    stepSeconds(0.3f);
    EXPECT_EQ(songList()->getChildByTag(TAG_CHALLENGE_WIN), nullptr);
}

}  // namespace
