/*
 * Opens the gift window, steps its box animation frame by frame and checks that the gift is paid
 * once, at the moment it is shown. The chain position in DataManager picks the Package.json record
 * a window gives, and showing the gift moves that position on by one. open() puts the window on a
 * new scene, isOpen() tells whether it is still there, and labels() collects the texts it shows.
 * Tests that need another gift or another box write their own data file before they open the
 * window.
 */
#include "meta/GetGiftLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/PlayerTypes.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/label.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/ui/armature/armature.h"
#include "engine/ui/armature/armature_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "reward_window_fixture.h"
#include "support/screen_on_desktop.h"

namespace {

using testing_support::findImage;
using testing_support::findNode;

const char* const kRewardSound = "music/LingJiang.mp3";
const char* const kArmatureFile = "Animation/libaodonghua.ExportJson";
// The shipped box opens in 60 frames.
constexpr int kOpeningFrames = 60;

class GetGiftLayerTest : public RewardWindowFixture {
  protected:
    // The window added to a plain running scene, as the gift row adds it.
    GetGiftLayer* open() {
        // Kept in scene_ because isOpen() searches this scene's children. A second open() replaces
        // it, so isOpen() knows about windows on the latest scene only.
        scene_ = eng::Scene::create();
        runScene(scene_);
        // Gives nullptr when the chain position has no record; the scene then stays empty.
        GetGiftLayer* gift = GetGiftLayer::create();
        if (gift != nullptr)
            scene_->addChild(gift);
        return gift;
    }
    // Compares addresses and never follows the pointer, so it may be asked about a window that has
    // already been closed and freed.
    bool isOpen(const GetGiftLayer* gift) const {
        for (eng::Node* child : scene_->getChildren())
            if (child == gift)
                return true;
        return false;
    }
    static std::vector<std::string> labels(eng::Node* root) {
        std::vector<std::string> texts;
        // The callback returns false for every node, so the search never stops at a match and
        // walks the whole tree. The texts come in the order of that walk, with the purse label
        // ahead of the title.
        findNode(root, [&texts](eng::Node* node) {
            auto* label = dynamic_cast<eng::Label*>(node);
            if (label != nullptr && !label->getString().empty())  // not the button's title
                texts.push_back(label->getString());
            return false;
        });
        return texts;
    }
    // One gift step of the chain: Package.json with only that record.
    void writeGift(int number, int rewardType, int reward) {
        // For example, writeGift(1, 3, 30) writes one record with Number 1, Reward 30 and
        // Reward_type 3, which is a gift of 30 gems.
        writeFile("English_Json/Package.json",
                  "[{\"Number\": " + std::to_string(number) +
                      ", \"CD\": 60, \"Reward\": " + std::to_string(reward) +
                      ", \"Reward_type\": " + std::to_string(rewardType) + "}]");
    }
    static DataManager* data() { return DataManager::getInstance(); }

    eng::Scene* scene_ = nullptr;
};

TEST_F(GetGiftLayerTest, TheOpenedBoxShowsPaysAndAdvancesTheChain) {
    struct Look {
        int style;
        const char* coin;
        eng::Color3B panel;
        const char* close;
    };
    const Look looks[] = {
        {STYLE_FINE, "image/Sp_QL_HuoBi02.png", eng::Color3B(40, 82, 139), "ui/Bt_QL_zt_fh.png"},
        {STYLE_CLASSIC, "style_classic_res/Sp_QL_HuoBi02.png", eng::Color3B(127, 127, 127),
         "style_classic_res/Bt_QL_zt_f02.png"},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.style);
        data()->setStyle(look.style);
        data()->setCurGiftID(1);
        data()->setJewel(1000);
        // Throws away the sounds recorded so far, so that the list checked after open() holds just
        // what this window played.
        takeEffects();
        GetGiftLayer* gift = open();
        ASSERT_NE(gift, nullptr);
        EXPECT_EQ(takeEffects(), std::vector<std::string>{kRewardSound});
        ASSERT_NE(gift->getBox(), nullptr);
        EXPECT_EQ(gift->getBox()->getPosition(), eng::Vec2(W / 2, H / 2));

        // While the box opens nothing is shown or paid, and a tap where the
        // button will be changes nothing.
        stepFrames(kOpeningFrames - 1);
        // 59 of the 60 frames have run, so this is the last moment before the box is open. There
        // is no button to aim at yet, hence the fixed point.
        tap(eng::Vec2(W / 2, 93));
        EXPECT_FALSE(gift->isShown());
        EXPECT_EQ(gift->getCloseButton(), nullptr);
        EXPECT_EQ(data()->getJewel(), 1000);
        EXPECT_EQ(data()->getCurGiftID(), 1);

        // The sixtieth frame ends the opening, and showing, paying and advancing all happen in it:
        // gold goes from 1000 to 1050 and the chain from 1 to 2.
        stepFrame();
        ASSERT_TRUE(gift->isShown());
        EXPECT_TRUE(logged("领取礼物id====1===="));
        EXPECT_EQ(data()->getJewel(), 1050);
        EXPECT_EQ(data()->getCurGiftID(), 2);
        const std::string title = JsonManager::getInstance()->getTextString(175) + ":x50";
        EXPECT_EQ(labels(gift), (std::vector<std::string>{"1050", title}));
        EXPECT_NE(findImage(gift, look.coin), nullptr);
        EXPECT_NE(findImage(gift, "image/Sp_jewel.png"), nullptr);
        ASSERT_NE(gift->getRewardPanel(), nullptr);
        EXPECT_EQ(gift->getRewardPanel()->getBackgroundColor(), look.panel);

        // Nothing more is paid later; the button closes the window at once.
        stepSeconds(4.0f);
        // The four seconds also run past the point, about three seconds in, at which a box that
        // has not ended shows its gift anyway. A second payment from there would be seen here.
        EXPECT_EQ(data()->getJewel(), 1050);
        EXPECT_EQ(data()->getCurGiftID(), 2);
        ASSERT_NE(gift->getCloseButton(), nullptr);
        EXPECT_EQ(gift->getCloseButton()->getNormalFile(), look.close);
        tapOn(gift->getCloseButton());
        EXPECT_FALSE(isOpen(gift));
    }
}

// The purse label is the gold plus the amount whatever the gift is, while
// the gift goes into its own purse.
TEST_F(GetGiftLayerTest, EachKindOfGiftGoesIntoItsPurse) {
    struct Case {
        const char* what;
        int rewardType;
        int reward;
        int gold;  // after the gift, from 1000
        int gems;  // from 20
        int items;
        int level;
    };
    // The gems case shows the label and the purse apart: the label reads 1030 while the gold stays
    // at 1000. With experience both come to 1100, the label from 1000 + 100 and the purse from the
    // level's own pay.
    const Case cases[] = {
        {"gold", 1, 50, 1050, 20, 0, 1},
        {"gems", 3, 30, 1000, 50, 0, 1},
        {"a play item", 202, 2, 1000, 20, 2, 1},
        // 100 reach level 2, which pays its own 100 gold.
        {"experience", 4, 100, 1100, 20, 0, 2},
        {"an unknown kind pays nothing", 9, 40, 1000, 20, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeGift(1, c.rewardType, c.reward);
        data()->setCurGiftID(1);
        data()->setJewel(1000);
        data()->setHonor(20);
        // The experience case ends at level 2, so level and experience are put back in each round;
        // otherwise the case after it would not start from level 1.
        eng::KeyValueStore::instance().setIntegerForKey("game_lv", 1);
        data()->setExperience(0);
        // The number of items is not reset between cases, so the gain is measured as a difference.
        const int items = data()->getItemNumberWithItemID(202);
        GetGiftLayer* gift = open();
        ASSERT_NE(gift, nullptr);
        stepFrames(kOpeningFrames);
        ASSERT_TRUE(gift->isShown());
        EXPECT_EQ(labels(gift).front(), std::to_string(1000 + c.reward));
        EXPECT_EQ(data()->getJewel(), c.gold);
        EXPECT_EQ(data()->getHonor(), c.gems);
        EXPECT_EQ(data()->getItemNumberWithItemID(202) - items, c.items);
        EXPECT_EQ(data()->getPlayerLevel(), c.level);
        // The chain moves on for an unknown kind too, although nothing was paid.
        EXPECT_EQ(data()->getCurGiftID(), 2);
    }
}

TEST_F(GetGiftLayerTest, TwoGiftsInARowAdvanceTheChainByTwo) {
    data()->setJewel(0);
    // The position is never set here: the second window starts from what the first one left, so
    // the chain goes from 1 to 3.
    for (int step : {1, 2}) {
        GetGiftLayer* gift = open();
        ASSERT_NE(gift, nullptr) << step;
        stepFrames(kOpeningFrames);
        tapOn(gift->getCloseButton());
        EXPECT_FALSE(isOpen(gift)) << step;
    }
    EXPECT_EQ(data()->getCurGiftID(), 3);
    EXPECT_EQ(data()->getJewel(), 50 + 80);  // the shipped steps 1 and 2
}

TEST_F(GetGiftLayerTest, AStepWithoutARecordOpensNoWindow) {
    data()->setJewel(1000);
    // The records are numbered from 1, so the table's size is also its last step, and one more has
    // no record.
    const int last = static_cast<int>(JsonManager::getInstance()->getPackage().size());
    data()->setCurGiftID(last + 1);
    takeEffects();
    EXPECT_EQ(open(), nullptr);
    EXPECT_TRUE(
        logged("GetGiftLayer: gift " + std::to_string(last + 1) + " has no Package.json record"));
    EXPECT_EQ(data()->getCurGiftID(), last + 1);
    EXPECT_EQ(data()->getJewel(), 1000);
    // The window is refused before the reward sound is played.
    EXPECT_TRUE(takeEffects().empty());
}

// Two windows open at once on the last step: the first shown gives it, the
// second finds the chain past its end and goes without paying.
TEST_F(GetGiftLayerTest, TwoWindowsAtOnceGiveTheLastStepOnce) {
    const int last = static_cast<int>(JsonManager::getInstance()->getPackage().size());
    const int reward = JsonManager::getInstance()->getPackageWithID(last)->Reward;
    data()->setCurGiftID(last);
    data()->setJewel(0);
    GetGiftLayer* first = open();
    ASSERT_NE(first, nullptr);
    // Created by hand, because open() would run a new scene and leave the first window behind.
    // Both windows are created while the last step is still due, so neither is refused at this
    // point.
    GetGiftLayer* second = GetGiftLayer::create();
    ASSERT_NE(second, nullptr);
    scene_->addChild(second);
    // Both boxes end in the same frame. The first window pays and moves the chain to last + 1, and
    // the second then looks up that step and removes itself.
    stepFrames(kOpeningFrames);
    EXPECT_TRUE(isOpen(first));
    EXPECT_FALSE(isOpen(second));
    EXPECT_TRUE(logged("GetGiftLayer: gift " + std::to_string(last + 1) +
                       " has no Package.json record; nothing given"));
    EXPECT_EQ(data()->getJewel(), reward);
    EXPECT_EQ(data()->getCurGiftID(), last + 1);
}

TEST_F(GetGiftLayerTest, ABoxThatIsMissingLoopsOrDoesNotEndShowsTheGiftAnyway) {
    // Builds an armature file with a single one-bone armature around the given movements; box("")
    // leaves it with none.
    const auto box = [](const std::string& movements) {
        return R"({"armatures": [{"name": "libaodonghua", "bones": [{"name": "box"}], )"
               R"("movements": [)" +
               movements + "]}]}";
    };
    struct Case {
        const char* what;
        std::string file;
        int hiddenAfter;  // frames after the build; -1: shown at once
        int shownAfter;
    };
    // The first three files offer no movement whose end could be waited for, so the gift shows at
    // once. The last runs for 600 frames, but the gift must come between frames 179 and 181, about
    // three seconds at 60 frames a second.
    const Case cases[] = {
        {"no armature file", "not an armature", -1, 0},
        {"no movement", box(""), -1, 0},
        {"a looping first movement", box(R"({"name": "dakai", "duration": 20, "loop": true})"), -1,
         0},
        {"a first movement of ten seconds", box(R"({"name": "dakai", "duration": 600})"), 179, 181},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(kArmatureFile, c.file);
        data()->setCurGiftID(1);
        data()->setJewel(0);
        GetGiftLayer* gift = open();
        ASSERT_NE(gift, nullptr);
        // With -1 no frame is stepped at all, so the gift must already be shown when open()
        // returns.
        if (c.hiddenAfter >= 0) {
            stepFrames(c.hiddenAfter);
            EXPECT_FALSE(gift->isShown());
            stepFrames(c.shownAfter - c.hiddenAfter);
        }
        EXPECT_TRUE(gift->isShown());
        EXPECT_EQ(data()->getJewel(), 50);
        EXPECT_EQ(data()->getCurGiftID(), 2);
        EXPECT_NE(gift->getCloseButton(), nullptr);
    }
}

}  // namespace
