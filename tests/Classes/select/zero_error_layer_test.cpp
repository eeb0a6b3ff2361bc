/*
 * Opens the challenge screen above a song list and checks what its three cards, labels and buttons
 * show and do. A test first writes attempts, scores and the cycle into the shared
 * DekaronDataManager, since the screen takes its values from there when it is built, and then
 * calls open. Buttons are found by card index and tag, and results are read from label texts, the
 * screen's children, the click count and the pop-up parent.
 */
#include "select/ZeroErrorLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/select/challenge_window_fixture.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicTableRecords.h"
#include "data/PlayerTypes.h"
#include "meta/ShopNumber.h"
#include "select/ChallengeStart.h"
#include "select/DekronLayer.h"

namespace {

class ZeroErrorLayerTest : public ChallengeWindowFixture {
  protected:
    // The screen on the song list's pop-up parent, past its slide-in.
    ZeroErrorLayer* open() {
        // Builds the song list before the screen is created. Building it steps a frame, and the
        // pool drained in that frame would free a screen that has no parent yet.
        songList();
        DekaronDataManager::getInstance()->setCurIDWithType(GameType::ZeroError);
        ZeroErrorLayer* screen = ZeroErrorLayer::create();
        if (screen != nullptr) {
            songList()->addChild(screen, 0, TAG_CHALLENGE_WIN);
            stepSeconds(0.2f);
            // Sets the clock after the slide-in, so a test continues from the same moment however
            // far the steps moved the time.
            setNow(kNow);
        }
        return screen;
    }
    static eng::Node* card(ZeroErrorLayer* screen, int index) {
        return screen->getRoot()->getChildByTag(ZeroErrorLayer::TAG_FIRST_CARD + index);
    }
    static eng::Node* button(ZeroErrorLayer* screen, int index, int tag) {
        return card(screen, index)->getChildByTag(tag);
    }
    static int litStars(eng::Node* holder) {
        int lit = 0;
        // A star's state is read from its picture: it is lit when the texture name contains
        // Xingxing03.
        for (int i = 0; i < ZeroErrorLayer::kStars; ++i)
            lit += textureOf(holder->getChildByTag(ZeroErrorLayer::TAG_FIRST_STAR + i))
                               .find("Xingxing03") != std::string::npos
                       ? 1
                       : 0;
        return lit;
    }
    static std::string text(int id) { return JsonManager::getInstance()->getTextString(id); }
    // Counts by type and not by tag, so a second shop shows up whatever tag it has.
    int attemptShops(ZeroErrorLayer* screen) {
        int shops = 0;
        for (eng::Node* child : screen->getChildren())
            shops += dynamic_cast<ShopNumber*>(child) != nullptr ? 1 : 0;
        return shops;
    }
};

TEST_F(ZeroErrorLayerTest, TheCompletionIsTheCycleScoreOverTheSongsMaxPoints) {
    const struct {
        const char* what;
        std::vector<ChallengeRow> rows;
        int cycleScore;
        const char* rate;
    } cases[] = {
        {"150 of 400", defaultRows(), 150, " 37.50%"},
        {"no MaxPoint at all", {{2001, 902, 0}, {2101, 903, 0}, {2201, 904, 0}}, 150, " 0.00%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeChallengeSongs(c.rows);
        // Has to follow the writing of the rows it draws from, and comes before the score is set,
        // so the score belongs to the cycle just drawn.
        DekaronDataManager::getInstance()->randZeroErrorID();  // this cycle's songs and total
        DekaronDataManager::getInstance()->setTotalScoreWithID(ZeroErrorLayer::kMode, c.cycleScore);
        ZeroErrorLayer* screen = open();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(textOf(screen->getRoot(), ZeroErrorLayer::TAG_COMPLETION), text(147) + c.rate);
        // Takes the old screen down before the next case writes other rows.
        runScene(eng::Scene::create());
    }
}

TEST_F(ZeroErrorLayerTest, EachCardShowsItsSongAttemptsBestAndStars) {
    DekaronDataManager* dekaron = DekaronDataManager::getInstance();
    // Selects the challenge before the setters below, which take an index from 0 to 2 and no game
    // type. open selects it again, and the values must survive that.
    dekaron->setCurIDWithType(GameType::ZeroError);
    const int stars[] = {0, 5, 2};
    // Each card gets its own values, so a mixed-up index shows: attempts 1, 2, 3 and best scores
    // 7, 107, 207.
    for (int i = 0; i < 3; ++i) {
        dekaron->setNumberWithID(i, i + 1);
        dekaron->setZeroErrorScoreWithID(i, 100 * i + 7);
        dekaron->setZeroErrorStarWithID(i, stars[i]);
    }
    dekaron->setCurRewardWithID(ZeroErrorLayer::kMode, 35);
    ZeroErrorLayer* screen = open();
    ASSERT_NE(screen, nullptr);

    const char* names[] = {"Song 2001", "Song 2101", "Song 2201"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        eng::Node* shown = card(screen, i);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(textOf(shown, ZeroErrorLayer::TAG_NAME), names[i]);
        EXPECT_EQ(textOf(shown, ZeroErrorLayer::TAG_ATTEMPTS_CAPTION), text(151));
        EXPECT_EQ(textOf(shown, ZeroErrorLayer::TAG_ATTEMPTS), std::to_string(i + 1));
        EXPECT_EQ(textOf(shown, ZeroErrorLayer::TAG_BEST),
                  text(148) + " " + std::to_string(100 * i + 7));
        EXPECT_EQ(litStars(shown), stars[i]);
    }
    eng::Node* root = screen->getRoot();
    EXPECT_EQ(textOf(root, ZeroErrorLayer::TAG_REWARD), "35");
    EXPECT_EQ(textOf(root, ZeroErrorLayer::TAG_STATE), text(137));
    EXPECT_EQ(textOf(root, ZeroErrorLayer::TAG_REWARD_CAPTION), text(149));
    const DataDekaronMode* mode =
        JsonManager::getInstance()->getDekaronModeWithID(ZeroErrorLayer::kMode);
    EXPECT_EQ(textOf(root, ZeroErrorLayer::TAG_FIRST_RULE), mode->explain);
    EXPECT_EQ(textOf(root, ZeroErrorLayer::TAG_FIRST_RULE + 3), mode->explain4);

    // A change in the manager does not reach the label by itself; updateNumber makes the card read
    // it again.
    dekaron->setNumberWithID(1, 9);
    screen->updateNumber(1);
    EXPECT_EQ(textOf(card(screen, 1), ZeroErrorLayer::TAG_ATTEMPTS), "9");
}

TEST_F(ZeroErrorLayerTest, ACardWhoseSongIsMissingIsHidden) {
    // The middle row has song id 0. Its card is hidden, and the others keep their places instead
    // of moving up.
    writeChallengeSongs({{2001, 902, 100}, {2101, 0, 100}, {2201, 904, 200}});
    ZeroErrorLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(card(screen, 0)->isVisible());
    EXPECT_FALSE(card(screen, 1)->isVisible());
    EXPECT_TRUE(card(screen, 2)->isVisible());
    EXPECT_TRUE(logged("CompetitiveMode 2101 names no song"));
}

TEST_F(ZeroErrorLayerTest, TheCountdownStandsTenPointsRightOfTheStateLabel) {
    eng::Layer* screenBeneath = songList();  // built first: its frame drains the pool
    DekronLayer* tab = DekronLayer::create();
    screenBeneath->addChild(tab);
    DekaronDataManager::getInstance()->setDekaronLayer(tab);
    ZeroErrorLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    stepSeconds(1.1f);  // one refresh from the tab
    auto* state =
        dynamic_cast<eng::ui::Text*>(screen->getRoot()->getChildByTag(ZeroErrorLayer::TAG_STATE));
    eng::Node* countdown = screen->getRoot()->getChildByTag(ZeroErrorLayer::TAG_COUNTDOWN);
    EXPECT_EQ(state->getString(), tab->getOffString(ZeroErrorLayer::kMode));
    EXPECT_EQ(textOf(screen->getRoot(), ZeroErrorLayer::TAG_COUNTDOWN),
              ChallengeStart::formatCountdown(tab->getTimeWithID(ZeroErrorLayer::kMode)));
    // With the state label at x 100 and 80 wide, the countdown stands at 190. It is measured from
    // the label's current text, so it has to be placed again when that text changes.
    EXPECT_FLOAT_EQ(countdown->getPositionX(),
                    state->getPositionX() + state->getContentSize().width + 10);
    // The manager outlives this test, so it must not keep a pointer to the tab.
    DekaronDataManager::getInstance()->setDekaronLayer(nullptr);
}

TEST_F(ZeroErrorLayerTest, WithoutAttemptsAStartOpensOneAttemptsShop) {
    DekaronDataManager::getInstance()->setCurIDWithType(GameType::ZeroError);
    DekaronDataManager::getInstance()->setNumberWithID(1, 0);
    // The cycle is still within its period, so what stops the start is the lack of attempts alone.
    startCycle(ZeroErrorLayer::kMode, 10);
    ZeroErrorLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    const int clicks = buttonClicks();

    tapOn(button(screen, 1, ZeroErrorLayer::TAG_START));
    stepSeconds(0.2f);
    ASSERT_EQ(attemptShops(screen), 1);
    // The last child is drawn on top, so the shop covers the screen.
    EXPECT_EQ(screen->getChildByTag(ZeroErrorLayer::TAG_ATTEMPTS_SHOP),
              screen->getChildren().back());
    EXPECT_EQ(buttonClicks(), clicks + 1) << "the start's click only";
    // Hidden, the shop lets the screen's buttons take the taps.
    screen->getChildByTag(ZeroErrorLayer::TAG_ATTEMPTS_SHOP)->setVisible(false);
    tapOn(button(screen, 1, ZeroErrorLayer::TAG_START));
    tapOn(button(screen, 0, ZeroErrorLayer::TAG_ADD));

    EXPECT_EQ(attemptShops(screen), 1);
    // Counted from the value before the first tap: each of the two starts adds one click and the +
    // button adds none, so 4 would become 6.
    EXPECT_EQ(buttonClicks(), clicks + 2) << "the + button is silent while a shop is open";
    EXPECT_FALSE(playScreenShown());
}

TEST_F(ZeroErrorLayerTest, TheAddButtonOpensTheShopForItsSong) {
    ZeroErrorLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    tapOn(button(screen, 2, ZeroErrorLayer::TAG_ADD));
    stepSeconds(0.2f);
    auto* shop =
        dynamic_cast<ShopNumber*>(screen->getChildByTag(ZeroErrorLayer::TAG_ATTEMPTS_SHOP));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(textOf(shop->getRoot(), ShopNumber::TAG_NAME), "Song 2201");
}

TEST_F(ZeroErrorLayerTest, AStartWithAttemptsPlaysTheChosenSong) {
    DekaronDataManager* dekaron = DekaronDataManager::getInstance();
    dekaron->setCurIDWithType(GameType::ZeroError);
    // One attempt is the smallest number that lets a start through.
    dekaron->setNumberWithID(2, 1);
    startCycle(ZeroErrorLayer::kMode, 10);
    ZeroErrorLayer* screen = open();
    ASSERT_NE(screen, nullptr);

    tapOn(button(screen, 2, ZeroErrorLayer::TAG_START));

    EXPECT_EQ(dekaron->getGameType(), GameType::ZeroError);
    EXPECT_EQ(dekaron->getIdx(), 2);
    EXPECT_EQ(dekaron->getCurCompetitiveID(), 2201);
    EXPECT_EQ(dekaron->getNumberWithID(2), 1) << "the play screen takes the attempt";
    EXPECT_TRUE(playScreenShown());
}

TEST_F(ZeroErrorLayerTest, AfterThePeriodTheStartIsRefusedAndOkSlidesTheScreenOut) {
    DekaronDataManager::getInstance()->setCurIDWithType(GameType::ZeroError);
    const int interval =
        JsonManager::getInstance()->getDekaronModeWithID(ZeroErrorLayer::kMode)->interval;
    // Passes the mode's whole interval, where the other tests pass 10, so the period is over when
    // the start is tapped.
    startCycle(ZeroErrorLayer::kMode, interval);
    ZeroErrorLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    tapOn(button(screen, 0, ZeroErrorLayer::TAG_START));
    ASSERT_NE(messageBox(), nullptr);
    EXPECT_TRUE(hasText(messageBox(), text(145)));
    // The period is checked ahead of the attempts: the message appears and no shop opens.
    EXPECT_EQ(attemptShops(screen), 0);
    tapMessageOk();
    stepSeconds(0.3f);
    EXPECT_EQ(songList()->getChildByTag(TAG_CHALLENGE_WIN), nullptr);
    EXPECT_FALSE(playScreenShown());
}

TEST_F(ZeroErrorLayerTest, TheReturnButtonClosesEvenOnACancelledTouch) {
    for (bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled);
        ZeroErrorLayer* screen = open();
        ASSERT_NE(screen, nullptr);
        eng::Node* back = screen->getRoot()->getChildByTag(ZeroErrorLayer::TAG_RETURN);
        const eng::Size size = back->getContentSize();
        // The touch is sent in two halves so that it can end in either way. Closing on a cancelled
        // touch too is the rule kept here, unlike a button that acts only on release.
        touchDown(0, back->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2)));
        if (cancelled)
            touchCancel(0);
        else
            touchUp(0);
        // Waits for the slide-out, after which the pop-up parent is free for the next round's
        // screen under the same tag.
        stepSeconds(0.3f);
        EXPECT_EQ(songList()->getChildByTag(TAG_CHALLENGE_WIN), nullptr);
    }
}

}  // namespace
