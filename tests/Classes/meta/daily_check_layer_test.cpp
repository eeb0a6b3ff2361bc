/*
 * Opens the sign-in window in a chosen style at a chosen day of the chain and reads from its cells
 * what a player would see. open() stores the style and the day in DataManager before it creates
 * the window, since the window is filled from them. state() turns one cell into a word and
 * states() joins the words, so a whole week is compared as one string. Claims are made by tapping
 * a day's button, after which the tests look at the purse, the chain position and the button.
 * DataManager is shared by the windows a test opens one after another, so what one claim leaves
 * behind is there for the next.
 */
#include "meta/DailyCheckLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/DataManager.h"
#include "data/PlayerTypes.h"
#include "engine/base/ref.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "shop_fixture.h"

namespace {

// The shipped Signin.json: 1 gold 100, 2 two slow-downs, 3 gold 200, 4 two
// miss shields, 5 gems 5, 6 three experience bonuses, 7 gems 10.
class DailyCheckLayerTest : public ShopFixture {
  protected:
    static DataManager& data() { return *DataManager::getInstance(); }

    // Runs a new scene on every call, so a test can open several windows in turn without an
    // earlier one staying on the scene. If create() gives nullptr, that is returned and the scene
    // stays empty.
    DailyCheckLayer* open(int style, int chainDay) {
        runScene(eng::Scene::create());
        data().setStyle(style);
        data().setCurSignInID(chainDay);
        DailyCheckLayer* signIn = DailyCheckLayer::create();
        if (signIn != nullptr) {
            scene()->addChild(signIn);
            stepFrames(5);  // past the opening
        }
        return signIn;
    }
    // The cells' tags run on from TAG_FIRST_DAY, so day 4 is TAG_FIRST_DAY + 3.
    static eng::Node* cell(DailyCheckLayer* signIn, int day) {
        return signIn->getRoot()->getChildByTag(DailyCheckLayer::TAG_FIRST_DAY + day - 1);
    }
    static eng::ui::ImageView* button(eng::Node* cell) {
        return dynamic_cast<eng::ui::ImageView*>(cell->getChildByTag(DailyCheckLayer::TAG_DAY_BUTTON));
    }
    static std::string textureOf(eng::Node* node) {
        auto* sprite = dynamic_cast<eng::Sprite*>(node);
        return sprite == nullptr ? "<none>" : sprite->getTexture()->getPath();
    }
    // "today", "taken" or "future", read from the cell's button and picture.
    static std::string state(eng::Node* cell, int style) {
        eng::ui::ImageView* get = button(cell);
        const std::string image = get->getFile();
        const bool fine = style == STYLE_FINE;
        const bool highlighted = textureOf(cell) == DailyCheckLayer::kFineReachedCell;
        // The claim picture alone does not make a day "today". The button must also take touches,
        // and the cell must have the highlighted background in the fine style and must not have it
        // in the classic one. A fine cell with the right button but the plain background therefore
        // reads "today, untouchable".
        if (image == (fine ? DailyCheckLayer::kFineClaimImage : DailyCheckLayer::kClassicClaimImage)) {
            return get->isTouchEnabled() && highlighted == fine ? "today" : "today, untouchable";
        }
        if (fine) {
            // In the fine style a future day is known by its hidden button, whatever picture that
            // button holds. A hidden button on a highlighted cell gets words of its own, so that a
            // half-updated cell does not pass as future.
            if (!get->isVisible()) {
                return highlighted ? "hidden but highlighted" : "future";
            }
            // && binds tighter than ?:, so "taken" needs both the picture and the highlight.
            // Otherwise the picture's name goes into the result and shows up in the failure
            // message.
            return image == DailyCheckLayer::kFineTakenImage && highlighted ? "taken" : "other " + image;
        }
        // The classic style keeps the button of a future day visible and gives it a picture of its
        // own, so the picture alone decides here.
        if (image == DailyCheckLayer::kClassicFutureImage) {
            return "future";
        }
        return image == DailyCheckLayer::kClassicTakenImage ? "taken" : "other " + image;
    }
    // Each day's state, "taken today future ..." from day 1.
    static std::string states(DailyCheckLayer* signIn, int style, int days = 7) {
        // The days parameter lets a test with a shorter table leave out the hidden cells, which
        // have no state to read.
        std::string all;
        for (int day = 1; day <= days; ++day) {
            all += (day > 1 ? " " : "") + state(cell(signIn, day), style);
        }
        return all;
    }
};

TEST_F(DailyCheckLayerTest, TheChainPositionMakesEarlierDaysTakenItsDayClaimableAndLaterOnesFuture) {
    struct Case {
        int chainDay;
        const char* states;
    };
    const Case cases[] = {
        {1, "today future future future future future future"},
        {4, "taken taken taken today future future future"},
        {7, "taken taken taken taken taken taken today"},
        // A stored position outside the chain could never be claimed: day 1 is offered.
        {0, "today future future future future future future"},
        {9, "today future future future future future future"},
    };
    // Both styles are held to the same strings although they mark a future day differently;
    // state() evens that out.
    for (int style : {STYLE_FINE, STYLE_CLASSIC}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(style) + " at day " + std::to_string(c.chainDay));
            DailyCheckLayer* signIn = open(style, c.chainDay);
            ASSERT_NE(signIn, nullptr);
            EXPECT_EQ(states(signIn, style), c.states);
        }
    }
}

TEST_F(DailyCheckLayerTest, EachCellShowsItsRewardAndTheWindowItsText) {
    for (int style : {STYLE_FINE, STYLE_CLASSIC}) {
        SCOPED_TRACE(style);
        const bool classic = style == STYLE_CLASSIC;
        DailyCheckLayer* signIn = open(style, 1);
        ASSERT_NE(signIn, nullptr);
        auto* text = dynamic_cast<eng::ui::Text*>(signIn->getRoot()->getChildByTag(DailyCheckLayer::TAG_TEXT));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString(), "Sign in every day. Day 7 has the best reward!");
        struct Day {
            int day;
            const char* amount;
            std::string icon;
        };
        const std::string folder = classic ? "style_classic_res/" : "ui/";
        // Gold and gems take their icons from the style's own folder, while the play items use the
        // shared Icon folder in both styles.
        const Day days[] = {
            {1, "+100", folder + "Sp_QL_HuoBi02.png"},  // gold: the layout's icon
            {2, "+2", "Icon/Sp_QL_jdnd.png"},
            {4, "+2", "Icon/Sp_QL_rc.png"},
            {7, "+10", folder + "Sp_QL_HuoBi01.png"},
        };
        // Every picture fits the box the layout's gold icon is drawn in.
        const eng::Node* gold = cell(signIn, 1)->getChildByTag(DailyCheckLayer::TAG_DAY_ICON);
        ASSERT_NE(gold, nullptr);
        // The size as drawn, scale included, since the layout may scale the icon. It is measured
        // on day 1, whose gold icon is the layout's own.
        const eng::Size box(gold->getContentSize().width * gold->getScaleX(),
                            gold->getContentSize().height * gold->getScaleY());
        for (const Day& d : days) {
            SCOPED_TRACE(d.day);
            eng::Node* shown = cell(signIn, d.day);
            auto* amount = dynamic_cast<eng::ui::Text*>(shown->getChildByTag(DailyCheckLayer::TAG_DAY_AMOUNT));
            ASSERT_NE(amount, nullptr);
            EXPECT_EQ(amount->getString(), d.amount);
            eng::Node* icon = shown->getChildByTag(DailyCheckLayer::TAG_DAY_ICON);
            EXPECT_EQ(textureOf(icon), d.icon);
            const eng::Size size = icon->getContentSize();
            // The larger of the two ratios must be 1: the picture touches the box on one axis and
            // stays inside it on the other. In a box of 80 by 80, a picture drawn at 80 by 60
            // gives 1 and 0.75, which passes; one drawn at 40 by 30 gives 0.5 and fails as too
            // small.
            EXPECT_FLOAT_EQ(std::max(size.width * icon->getScaleX() / box.width,
                                     size.height * icon->getScaleY() / box.height),
                            1.0f);
        }
    }
}

TEST_F(DailyCheckLayerTest, AClaimPaysOnceMovesTheChainOnAndTheWindowBouncesAway) {
    struct Case {
        int day;
        int next;
        // A plain function pointer, so the lambdas capture nothing; they can still call data()
        // because it is static.
        int (*purse)();
        int reward;
    };
    // One case for each kind of purse: gold, a play item and gems. Day 7 also covers the wrap of
    // the chain back to 1.
    const Case cases[] = {
        {1, 2, [] { return data().getJewel(); }, 100},
        {4, 5, [] { return data().getItemNumberWithItemID(ITEM_IGNORE_MISS); }, 2},
        {7, 1, [] { return data().getHonor(); }, 10},
    };
    for (int style : {STYLE_FINE, STYLE_CLASSIC}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(style) + " day " + std::to_string(c.day));
            // The claim of the previous round has marked the day as signed in. Without this reset
            // the next claim would pay nothing.
            data().setCurDaySignIn(false);
            const int before = c.purse();
            DailyCheckLayer* signIn = open(style, c.day);
            ASSERT_NE(signIn, nullptr);
            const eng::RefPtr<DailyCheckLayer> held(signIn);  // read after it leaves the scene
            eng::ui::ImageView* get = button(cell(signIn, c.day));
            tapOn(get);
            EXPECT_EQ(c.purse(), before + c.reward);
            EXPECT_EQ(data().getCurSignInID(), c.next);
            EXPECT_TRUE(data().isCurDaySignIn());
            EXPECT_FALSE(get->isTouchEnabled());
            EXPECT_EQ(get->getFile(), style == STYLE_FINE ? DailyCheckLayer::kFineTakenImage
                                                          : DailyCheckLayer::kClassicTakenImage);
            tapOn(get);
            // The button no longer takes touches, so the tap above may never reach the handler.
            // Calling it directly shows that the handler itself refuses a second payment.
            signIn->onGetEvt(get, eng::ui::Widget::TouchEventType::Ended, c.day);
            EXPECT_EQ(c.purse(), before + c.reward) << "paid once";
            EXPECT_EQ(data().getCurSignInID(), c.next);

            float peak = 0;
            // The scale is sampled before each step, until the window has left its parent. The
            // limit of 40 frames ends the loop even if the window stays, and the check for an
            // empty scene then fails.
            for (int frame = 0; frame < 40 && signIn->getParent() != nullptr; ++frame) {
                peak = std::max(peak, signIn->getScale());
                stepFrame();
            }
            EXPECT_GT(peak, 1.1f) << "the whole window grows first";
            EXPECT_TRUE(scene()->getChildren().empty()) << "then it is gone";
        }
    }
}

TEST_F(DailyCheckLayerTest, SkippedDaysKeepTheChainAndAfterDaySevenDayOneComesBack) {
    // Day 2 taken, then five days away: the chain goes on at day 3.
    data().setCurDaySignIn(false);
    tapOn(button(cell(open(STYLE_FINE, 2), 2)));
    clock().advance(5 * 86400);
    // The new day has to be noticed here, before the next window is opened.
    ASSERT_TRUE(data().updateCurDayData());
    // Claimed in the fine style and read in the classic one: the chain position does not depend on
    // the style.
    EXPECT_EQ(states(open(STYLE_CLASSIC, data().getCurSignInID()), STYLE_CLASSIC),
              "taken taken today future future future future");

    // Day 7 taken; the next day starts the chain afresh.
    stepSeconds(1.0f);
    // Nothing clears the sign-in mark by hand here, so this claim also relies on
    // updateCurDayData() having opened the new day for claiming.
    data().setCurSignInID(7);
    tapOn(button(cell(open(STYLE_FINE, 7), 7)));
    clock().advance(86400);
    ASSERT_TRUE(data().updateCurDayData());
    EXPECT_EQ(states(open(STYLE_FINE, data().getCurSignInID()), STYLE_FINE),
              "today future future future future future future");
}

TEST_F(DailyCheckLayerTest, ClosingWithoutAClaimLeavesTodayAndTheChainAsTheyWere) {
    DailyCheckLayer* signIn = open(STYLE_FINE, 3);
    ASSERT_NE(signIn, nullptr);
    const int gold = data().getJewel();
    tapOn(signIn->getRoot()->getChildByTag(BaseWin::TAG_CLOSE_BUTTON));
    // Time for the closing animation, after which the window must be off the scene.
    stepSeconds(0.3f);
    EXPECT_TRUE(scene()->getChildren().empty());
    EXPECT_FALSE(data().isCurDaySignIn());
    EXPECT_EQ(data().getCurSignInID(), 3);
    EXPECT_EQ(data().getJewel(), gold);
}

// Days the table lacks show nothing; the chain still wraps at seven, so days
// six and seven are never offered.
TEST_F(DailyCheckLayerTest, AFiveDayTableShowsFiveCellsAndKeepsTheWrapAtSeven) {
    writeFile("English_Json/Signin.json", R"([
      {"Day": 1, "Reward_type": 1, "Reward": 10}, {"Day": 2, "Reward_type": 1, "Reward": 20},
      {"Day": 3, "Reward_type": 1, "Reward": 30}, {"Day": 4, "Reward_type": 1, "Reward": 40},
      {"Day": 5, "Reward_type": 1, "Reward": 50}])");
    // Drops the managers, so that the next getInstance() starts afresh and the table written above
    // is the one read.
    releaseGameSingletons();
    DailyCheckLayer* signIn = open(STYLE_CLASSIC, 5);
    ASSERT_NE(signIn, nullptr);
    EXPECT_FALSE(cell(signIn, 6)->isVisible());
    EXPECT_FALSE(cell(signIn, 7)->isVisible());
    EXPECT_EQ(states(signIn, STYLE_CLASSIC, 5), "taken taken taken taken today");
    tapOn(button(cell(signIn, 5)));
    // The wrap comes after seven, not after the table's last day, so claiming day 5 moves on to 6,
    // for which there is no cell.
    EXPECT_EQ(data().getCurSignInID(), 6);
    EXPECT_EQ(data().getJewel(), 50);

    // Position 6 lies inside the chain of seven, so it is not turned into day 1 as 0 and 9 are.
    // The five cells all read as taken and nothing is offered.
    signIn = open(STYLE_FINE, 6);
    ASSERT_NE(signIn, nullptr);
    EXPECT_EQ(states(signIn, STYLE_FINE, 5), "taken taken taken taken taken");
    EXPECT_FALSE(cell(signIn, 6)->isVisible());
    EXPECT_FALSE(cell(signIn, 7)->isVisible());
}

}  // namespace
