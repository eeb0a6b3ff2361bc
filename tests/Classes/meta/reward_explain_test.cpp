/*
 * Checks the reward tables for speed, error and star: how their rows are filled, the tooltips on
 * the star table's boxes, and how the window opens and closes. A test picks one of the factories,
 * puts the window on the running scene and reads its rows by tag, or sends touches to it. Tables,
 * layouts and language must be in place before the factory runs. Several cases share one scene, so
 * each window is taken off before the next opens.
 */
#include "meta/RewardExplain.h"

#include <gtest/gtest.h>

#include <string>

#include "Base/ExplainTips.h"
#include "Classes/game/play_fixture.h"
#include "GameSingletons.h"
#include "data/DataManager.h"
#include "data/MusicOpern.h"
#include "data/PlayerTypes.h"
#include "engine/core/director.h"
#include "engine/platform/device.h"
#include "engine/scene/label.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "support/screen_on_desktop.h"

namespace {

// Every block but one id: 103, 205 and 304 are missing.
const char* const kLines = R"([
  {"ID": 101, "Rank": "s1", "Reward": 11}, {"ID": 102, "Rank": "s2", "Reward": 12},
  {"ID": 104, "Rank": "s4", "Reward": 14}, {"ID": 105, "Rank": "s5", "Reward": 15},
  {"ID": 106, "Rank": "s6", "Reward": 16}, {"ID": 107, "Rank": "s7", "Reward": 17},
  {"ID": 201, "Rank": "e1", "Reward": 21}, {"ID": 202, "Rank": "e2", "Reward": 22},
  {"ID": 203, "Rank": "e3", "Reward": 23}, {"ID": 204, "Rank": "e4", "Reward": 24},
  {"ID": 206, "Rank": "e6", "Reward": 26}, {"ID": 207, "Rank": "e7", "Reward": 27},
  {"ID": 208, "Rank": "e8", "Reward": 28}, {"ID": 209, "Rank": "e9", "Reward": 29},
  {"ID": 301, "Rank": "t1", "Reward": 0}, {"ID": 302, "Rank": "t2", "Reward": 0},
  {"ID": 303, "Rank": "t3", "Reward": 0}, {"ID": 305, "Rank": "t5", "Reward": 0},
  {"ID": 306, "Rank": "t6", "Reward": 0}
])";

// Box icons the other way round from the layout's, box 103 missing.
const char* const kBoxes = R"([
  {"ID": 101, "Icon": "Icon/Sp_QL_Box06.png"}, {"ID": 102, "Icon": "Icon/Sp_QL_Box05.png"},
  {"ID": 104, "Icon": "Icon/Sp_QL_Box03.png"}, {"ID": 105, "Icon": "Icon/Sp_QL_Box02.png"},
  {"ID": 106, "Icon": "Icon/Sp_QL_Box01.png"}
])";

// On the shipped layouts and art; the tables are the shipped ones unless a
// test writes its own.
class RewardExplainTest : public PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        MusicOpern::GetInstance()->loadingInstrumentWithID(101);  // the button sounds
    }
    void useChinese() {
        // The order matters: an empty scene leaves no screen reading the old data, then the
        // language changes, then the singletons go so that the tables are read again in Chinese.
        // The instrument goes with them and is loaded once more.
        runScene(eng::Scene::create());
        eng::Device::overrideLanguage(eng::Language::Chinese);
        releaseGameSingletons();
        MusicOpern::GetInstance()->loadingInstrumentWithID(101);
    }
    void tapOn(const eng::Node* node) {
        tap(centre(node));
        stepFrame();
    }
    // The window on an empty screen, past its opening.
    RewardExplain* open(RewardExplain* (*factory)()) {
        // `factory` is one of the createExplain functions. Its null result is handed on, as the
        // caller has to assert it.
        RewardExplain* win = factory();
        if (win != nullptr) {
            director().getRunningScene()->addChild(win);
            stepFrames(5);
        }
        return win;
    }
    // Null when the table has no such row, which a test uses to check where the rows end.
    static eng::Node* row(RewardExplain* win, int tag) {
        return win->getRoot()->getChildByTag(tag);
    }
    static std::string text(eng::Node* parent, int tag) {
        auto* label = dynamic_cast<eng::ui::Text*>(parent->getChildByTag(tag));
        // The marker stands for a missing text, so it cannot be confused with the "-" that the
        // layout shows.
        return label != nullptr ? label->getString() : "<none>";
    }
    // The row must exist; the result is null when its box is missing or is not a button.
    static eng::ui::Button* box(RewardExplain* win, int rowTag) {
        return dynamic_cast<eng::ui::Button*>(
            row(win, rowTag)->getChildByTag(RewardExplain::TAG_BOX));
    }
    static eng::Vec2 centre(const eng::Node* node) {
        const eng::Size size = node->getContentSize();
        // The middle is taken in the node's own space and then turned into a screen point, so it
        // can be used directly as a touch position.
        return windowPoint(node, eng::Vec2(size.width / 2, size.height / 2));
    }
    static eng::Node* tips(RewardExplain* win) {
        return win->getRoot()->getChildByTag(RewardExplain::TAG_TIPS);
    }
    // A lookup by tag returns one child only and would not reveal a second tooltip, so the
    // children are counted.
    static int tipsCount(RewardExplain* win) {
        int count = 0;
        for (const eng::Node* child : win->getRoot()->getChildren())
            count += child->getTag() == RewardExplain::TAG_TIPS ? 1 : 0;
        return count;
    }
    bool isOpen(RewardExplain* win) {
        const auto& children = director().getRunningScene()->getChildren();
        // Compares addresses and never reads through `win`, so it also works for a window that has
        // already been destroyed.
        for (const eng::Node* child : children)
            if (child == win)
                return true;
        return false;
    }
};

TEST_F(RewardExplainTest, EachTableFillsItsRowsFromItsIdBlockAndKeepsTheLayoutForMissingIds) {
    writeFile("English_Json/DekaronReward.json", kLines);
    writeFile("English_Json/Box.json", kBoxes);
    struct Case {
        const char* name;
        RewardExplain* (*factory)();
        int rows;
        const char* rankPrefix;
        int rewardBase;  // 0: a box table
        int missingRow;
    };
    const Case cases[] = {
        {"speed", &RewardExplain::createExplainSpeed, 6, "s", 10, 103},
        {"error", &RewardExplain::createExplainError, 8, "e", 20, 105},
        {"star", &RewardExplain::createExplainStar, 6, "t", 0, 104},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RewardExplain* win = open(c.factory);
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(text(win->getRoot(), RewardExplain::TAG_TITLE), "Rewards");
        // The lines include 107 and 209, one id past the speed and error rows; they must not add a
        // row.
        EXPECT_EQ(row(win, RewardExplain::TAG_FIRST_ROW + c.rows), nullptr)
            << "no row past the table's";
        for (int index = 0; index < c.rows; ++index) {
            const int tag = RewardExplain::TAG_FIRST_ROW + index;
            SCOPED_TRACE(tag);
            eng::Node* line = row(win, tag);
            ASSERT_NE(line, nullptr);
            const bool missing = tag == c.missingRow;
            EXPECT_EQ(text(line, RewardExplain::TAG_RANK),
                      missing ? "-" : c.rankPrefix + std::to_string(index + 1));
            if (c.rewardBase != 0) {
                EXPECT_EQ(text(line, RewardExplain::TAG_REWARD),
                          missing ? "-" : std::to_string(c.rewardBase + index + 1));
            } else {
                // Row 101 shows box 106 down to row 106 with box 101; box 103 is missing.
                ASSERT_NE(box(win, tag), nullptr);
                // Row 101, index 0, shows box 106, whose icon in the test's table is Box01, hence
                // index + 1. Row 104, index 3, needs the missing box 103 and keeps the layout's
                // icon, 6 - 3, Box03.
                EXPECT_EQ(
                    box(win, tag)->getNormalFile(),
                    "Icon/Sp_QL_Box0" + std::to_string(missing ? 6 - index : index + 1) + ".png");
            }
        }
        EXPECT_TRUE(logged("no DekaronReward.json line"));
        // Taken off before the next factory runs, so that only one window is on the scene.
        win->removeFromParent();
    }
    EXPECT_TRUE(logged("no Box.json row 103"));
}

TEST_F(RewardExplainTest, HoldingABoxShowsItsTooltipAboveLeftOfTheFingerUntilTheTouchEnds) {
    useChinese();
    struct Case {
        int row;
        const char* amount;  // the box's word: 106 and 105, 104 and 103, 102 and 101
    };
    // One row from each pair of boxes. Row and box numbers add up to 207, so rows 101, 103 and 106
    // hold boxes 106, 104 and 101.
    for (const Case& c : {Case{101, "大量"}, Case{103, "中量"}, Case{106, "少量"}}) {
        SCOPED_TRACE(c.row);
        RewardExplain* win = open(&RewardExplain::createExplainStar);
        ASSERT_NE(win, nullptr);
        const eng::Vec2 finger = centre(box(win, c.row));
        touchDown(0, finger);
        stepFrame();
        auto* shown = dynamic_cast<ExplainTips*>(tips(win));
        ASSERT_NE(shown, nullptr);
        EXPECT_NE(testing_support::findLabel(shown, c.amount), nullptr);
        // The tooltip is a child of the root, so the finger has to be converted to the root's
        // space before the positions can be compared.
        const eng::Vec2 local = win->getRoot()->convertToNodeSpace(finger);
        const eng::Size size = shown->getContentSize();
        // With the finger at (300, 400) and a tooltip of 200 by 100, the expected position is (300
        // - 100 - 20, 400 + 50 + 30), that is (180, 480).
        EXPECT_FLOAT_EQ(shown->getPositionX(), local.x - size.width / 2 - 20);
        EXPECT_FLOAT_EQ(shown->getPositionY(), local.y + size.height / 2 + 30);
        touchUp(0);
        stepFrame();
        EXPECT_EQ(tips(win), nullptr);
        // The touch that ends the tooltip lands on the panel, so it must not count as a tap
        // outside and close the window.
        EXPECT_TRUE(isOpen(win));
        win->removeFromParent();
    }
}

TEST_F(RewardExplainTest, TheTooltipGoesOnCancelAndASecondFingerShowsNoOther) {
    RewardExplain* win = open(&RewardExplain::createExplainStar);
    ASSERT_NE(win, nullptr);
    // Counted once before all the touches, then compared at the end, so a sound in any of the
    // three parts would show.
    const size_t sounds = playedEffects().size();

    // Dragged off the box and let go: the button reports a cancel.
    touchDown(0, centre(box(win, 103)));
    stepFrame();
    ASSERT_NE(tips(win), nullptr);
    // A point 150 to the left of the row's middle is off the box but still on the panel, so
    // letting go there ends the tooltip without closing the window.
    touchMove(0, centre(row(win, 103)) - eng::Vec2(150, 0));
    stepFrame();
    EXPECT_NE(tips(win), nullptr) << "a move changes nothing";
    touchUp(0);
    stepFrame();
    EXPECT_EQ(tips(win), nullptr);

    // The system takes the touch away.
    touchDown(0, centre(box(win, 103)));
    stepFrame();
    ASSERT_NE(tips(win), nullptr);
    touchCancel(0);
    stepFrame();
    EXPECT_EQ(tips(win), nullptr);

    touchDown(0, centre(box(win, 103)));
    stepFrame();
    // The pointer is kept to tell the first tooltip from a new one: a count of one alone would
    // also fit a replacement.
    eng::Node* first = tips(win);
    ASSERT_NE(first, nullptr);
    touchDown(1, centre(box(win, 101)));
    stepFrame();
    EXPECT_EQ(tipsCount(win), 1);
    EXPECT_EQ(tips(win), first);
    touchUp(1);
    // The tooltip is looked for again only after both fingers are up.
    touchUp(0);
    stepFrame();
    EXPECT_EQ(tips(win), nullptr);
    EXPECT_EQ(playedEffects().size(), sounds) << "no sound in any phase";
    EXPECT_TRUE(isOpen(win));
}

TEST_F(RewardExplainTest, ABoxWithoutItsTooltipPictureShowsNone) {
    // The file exists but cannot be decoded as a picture, and it has to be written before the
    // window opens.
    writeFile("test/Tips_Bg02.png", "not a picture");
    RewardExplain* win = open(&RewardExplain::createExplainStar);
    ASSERT_NE(win, nullptr);
    touchDown(0, centre(box(win, 103)));
    stepFrame();
    EXPECT_EQ(tipsCount(win), 0);
    // Row 103 was touched, and the log names its box: 207 - 103 = 104.
    EXPECT_TRUE(logged("box 104 has no tooltip"));
    touchUp(0);
    stepFrame();
    EXPECT_TRUE(isOpen(win));
}

TEST_F(RewardExplainTest, ItScalesInAndClosesByItsButtonOrATapOutsideOnly) {
    struct Case {
        const char* what;
        int sounds;
        bool closes;
    };
    const Case cases[] = {
        {"close button", 1, true},
        {"outside", 0, true},
        {"a row, off its box", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The factory is called directly, because open() steps five frames and the starting scale
        // of 0.1 would be missed.
        RewardExplain* win = RewardExplain::createExplainStar();
        ASSERT_NE(win, nullptr);
        director().getRunningScene()->addChild(win);
        EXPECT_FLOAT_EQ(win->getRoot()->getScale(), 0.1f);
        stepSeconds(0.1f);
        EXPECT_FLOAT_EQ(win->getRoot()->getScale(), 1.0f);
        // Taken after the opening, so the difference below belongs to the one tap.
        const size_t sounds = playedEffects().size();
        // Made a std::string so that the comparisons below look at the characters and not at the
        // pointers.
        const std::string what = c.what;
        if (what == "close button")
            tapOn(win->getRoot()->getChildByTag(BaseWin::TAG_CLOSE_BUTTON));
        else if (what == "outside") {
            tap(eng::Vec2(20, 20));  // below the panel
            stepFrame();
        } else {
            tap(windowPoint(row(win, 102), eng::Vec2(150, 40)));  // on the rank
            stepFrame();
        }
        EXPECT_EQ(playedEffects().size(), sounds + c.sounds);
        // Closing is given 0.3 seconds before the scene is searched for the window.
        stepSeconds(0.3f);
        EXPECT_EQ(isOpen(win), !c.closes);
        // A closed window has already left the scene and may no longer exist, so only one that
        // stayed open is removed.
        if (!c.closes)
            win->removeFromParent();
    }
}

TEST_F(RewardExplainTest, AnUnreadableLayoutBuildsNoWindow) {
    // Two ways of being unusable, one for each style: the fine layout does not parse at all, while
    // the classic one is valid JSON whose root has no close button.
    writeFile("ui_file/Reward_Info_Error.csb", "not JSON");
    writeFile("ui_file/CReward_Info_Error.csb", R"({"root": {"kind": "Panel"}})");
    for (const int style : {STYLE_FINE, STYLE_CLASSIC}) {
        SCOPED_TRACE(style);
        DataManager::getInstance()->setStyle(style);
        // The factory has to return null rather than a half-built window, the same result that
        // open() passes on to its callers.
        EXPECT_EQ(RewardExplain::createExplainError(), nullptr);
    }
    // This message belongs to the classic layout, which parses and fails only when its close
    // button is looked up.
    EXPECT_TRUE(logged("has no close button 1001"));
}

}  // namespace
