/*
 * Builds the reward window over the song-selection screen and checks what it draws, where it
 * places the pieces, what it credits and when it opens. A test stores a box ID with reachBox(),
 * then open() seeds the random generator and creates the window, so the item draws repeat from run
 * to run. Items and gems are credited while the window is created, so the counts to compare with
 * must be read before open(). After that only stepped frames move the window from shaking through
 * the chest's opening to the open state.
 */
#include "over/RewardWin.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "BaseScene.h"
#include "Classes/meta/shop_fixture.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/DekaronStoreKeys.h"
#include "engine/base/random.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/ui/armature/armature.h"
#include "engine/ui/armature/armature_animation.h"
#include "engine/ui/button.h"
#include "support/screen_on_desktop.h"

// Found by argument lookup, so beside RewardWin.
bool operator==(const RewardWin::ItemCount& a, const RewardWin::ItemCount& b) {
    return a.itemId == b.itemId && a.count == b.count;
}
// GoogleTest calls this for a failed comparison, which then reads "203 x3" instead of a dump of
// raw bytes.
void PrintTo(const RewardWin::ItemCount& item, std::ostream* out) {
    *out << item.itemId << " x" << item.count;
}

namespace {

// Boxes by how many items they draw; none adds a random bonus but 504.
const char* const kBoxes = R"([
    {"ID": 501, "Stars": 10, "Icon": "", "Num": 1, "Random": 0},
    {"ID": 502, "Stars": 20, "Icon": "", "Num": 2, "Random": 0},
    {"ID": 503, "Stars": 30, "Icon": "", "Num": 5, "Random": 0},
    {"ID": 504, "Stars": 40, "Icon": "", "Num": 0, "Random": 7}
])";
// After this seed the item draws are 203, 201, 203, 203, 202.
constexpr uint64_t kSeed = 351;
// The fixed part of the gem amount, set for kModeId in SetUp; a box with a Random value adds its
// bonus on top.
constexpr int kCycleReward = 40;
const float kWidth = 640;
const float kHeight = 1136;

// 60 frames a second: the shaking ends on frame 114.
constexpr int kShakeFrames = 114;

// Gives each test the four boxes of kBoxes and the cycle's reward; a test picks the box and opens
// the window itself.
class RewardWinTest : public ShopFixture {
  protected:
    // Both the table and the reward must be in place before open(), because the window works out
    // its contents while it is created.
    void SetUp() override {
        ShopFixture::SetUp();
        writeFile("English_Json/Box.json", kBoxes);
        DekaronDataManager::getInstance()->setCurRewardWithID(RewardWin::kModeId, kCycleReward);
    }
    // Stores the ID only, so it takes effect at the next open(). An ID without a record, such as
    // 999, is stored in the same way.
    static void reachBox(int boxId) {
        eng::KeyValueStore::instance().setIntegerForKey(dekaronkeys::kStarChallengeBoxID, boxId);
    }
    // The box opened on the song-selection screen, as the challenge tab opens it.
    RewardWin* open() {
        // The cast yields null for a screen that is no BaseScene. EXPECT_NE does not stop the
        // function, hence the second null check before addChild.
        screen = dynamic_cast<BaseScene*>(openScreen(SceneManager::SCENE_SELECT));
        EXPECT_NE(screen, nullptr);
        // Seeded after the screen is built and right before the window, so that random numbers
        // used by the screen cannot shift the draws listed at kSeed.
        eng::random().seed(kSeed);
        RewardWin* box = RewardWin::create();
        if (box != nullptr && screen != nullptr) {
            // Tests look the window up by tag 301; a null result for that tag means it has closed.
            screen->addChild(box, 0, 301);
        }
        return box;
    }
    // In the order 201, 202, 203, so the index of an item is its ID minus 201.
    static std::vector<int> itemCounts() {
        DataManager* data = DataManager::getInstance();
        return {data->getItemNumberWithItemID(201), data->getItemNumberWithItemID(202),
                data->getItemNumberWithItemID(203)};
    }
    // Gems are kept as honor in the data layer, while the gold purse is its jewel count.
    static int gems() { return DataManager::getInstance()->getHonor(); }
    // Keeps the order of the item sprites, so the positions can be compared one by one with a
    // case's list.
    static std::vector<eng::Vec2> places(const RewardWin& box) {
        std::vector<eng::Vec2> where;
        for (const eng::Sprite* sprite : box.getItemSprites())
            where.push_back(sprite->getPosition());
        return where;
    }
    // The armature file the window reads, in place of the shipped one.
    void writeChest(const std::string& movements) {
        // `movements` is one or more JSON objects joined by commas, without the brackets. It must
        // be written before open(), which reads the file.
        writeFile(
            "Animation/baoxiang.ExportJson",
            R"({"armatures": [{"name": "baoxiang", "bones": [{"name": "lid"}], "movements": [)" +
                movements + "]}]}");
    }

    BaseScene* screen = nullptr;
};

// Equal draws merge into one entry in order of first appearance: 203, 201, 203, 203, 202 becomes
// 203 x3, 201 x1, 202 x1, and so three sprites instead of five.
TEST_F(RewardWinTest, DrawsTheItemsOfTheReachedBoxAndPlacesThemByKind) {
    struct Case {
        const char* what;
        int boxId;
        std::vector<RewardWin::ItemCount> items;
        eng::Vec2 icon;  // x < 0: centred by its width
        std::vector<eng::Vec2> places;
    };
    // The heights follow from the window height of 1136: 795.2 is 0.7 of it, 908.8 is 0.8, and
    // 778.8 lies 130 below 908.8.
    const Case cases[] = {
        {"one draw", 501, {{203, 1}}, {170, 795.2f}, {{470, 795.2f}}},
        {"two draws of two kinds",
         502,
         {{203, 1}, {201, 1}},
         {-1, 908.8f},
         {{170, 778.8f}, {470, 778.8f}}},
        {"five draws: 203, 201, 203, 203, 202",
         503,
         {{203, 3}, {201, 1}, {202, 1}},
         {170, 908.8f},
         {{470, 908.8f}, {200, 778.8f}, {440, 778.8f}}},
        {"no draw: the gems where two items would put them", 504, {}, {-1, 908.8f}, {}},
        {"no Box record: the cycle's reward alone", 999, {}, {-1, 908.8f}, {}},
    };
    for (const Case& c : cases) {
        reachBox(c.boxId);
        const std::vector<int> before = itemCounts();
        RewardWin* box = open();
        ASSERT_NE(box, nullptr) << c.what;
        EXPECT_EQ(box->getItems(), c.items) << c.what;
        EXPECT_EQ(places(*box), c.places) << c.what;
        const eng::Sprite* icon = box->getCurrencyIcon();
        // A centred icon stands half its scaled width left of the middle: a scaled width of 60
        // would give 320 - 30 = 290.
        const float iconX = c.icon.x >= 0
                                ? c.icon.x
                                : kWidth / 2 - icon->getContentSize().width * icon->getScaleX() / 2;
        EXPECT_EQ(icon->getPosition(), eng::Vec2(iconX, c.icon.y)) << c.what;
        std::vector<int> credited = itemCounts();
        for (std::size_t i = 0; i < credited.size(); ++i)
            credited[i] -= before[i];
        // Zeros stay for items the box did not draw, so a credit for a wrong item fails as well.
        // Box 503 expects {1, 1, 3}.
        std::vector<int> drawn(3, 0);
        for (const RewardWin::ItemCount& item : c.items)
            drawn[static_cast<std::size_t>(item.itemId - 201)] = item.count;
        EXPECT_EQ(credited, drawn) << c.what;
        box->removeFromParent();
    }
}

// The bonus is random, so box 504 is checked as a range, 40 to 47. The purse must still grow by
// exactly the amount the window reports.
TEST_F(RewardWinTest, TheGemsAreTheCycleRewardPlusABonusWithinTheBox) {
    struct Case {
        int boxId;
        int least;
        int most;
    };
    // 501 has Random 0; 504 up to 7; 999 is no box at all.
    const Case cases[] = {{501, kCycleReward, kCycleReward},
                          {504, kCycleReward, kCycleReward + 7},
                          {999, kCycleReward, kCycleReward}};
    for (const Case& c : cases) {
        reachBox(c.boxId);
        const int before = gems();
        RewardWin* box = open();
        ASSERT_NE(box, nullptr);
        EXPECT_GE(box->getGemAmount(), c.least) << c.boxId;
        EXPECT_LE(box->getGemAmount(), c.most) << c.boxId;
        EXPECT_EQ(gems() - before, box->getGemAmount()) << c.boxId;
        box->removeFromParent();
    }
}

// The totals are checked right after the build, again after the box has opened and been closed,
// and must not differ: 140 gems both times.
TEST_F(RewardWinTest, PaysWhileBuiltThroughTheTopBarAndNothingMoreWhenOpenedOrClosed) {
    reachBox(503);
    DataManager::getInstance()->setHonor(100);
    DataManager::getInstance()->setJewel(2480);
    const std::vector<int> before = itemCounts();
    RewardWin* box = open();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(gems(), 100 + kCycleReward);
    // The top bar of the screen underneath must show the new total too, not only the data layer.
    EXPECT_EQ(screen->getShownGems(), 100 + kCycleReward);
    EXPECT_EQ(itemCounts(), (std::vector<int>{before[0] + 1, before[1] + 1, before[2] + 3}));
    EXPECT_TRUE(logged("========3========="));

    // 174 frames, well past frame 150, where the 36-frame opening that follows the shaking ends.
    stepFrames(kShakeFrames + 60);
    ASSERT_TRUE(box->isOpen());
    // The purse at the top right is the gold one.
    EXPECT_NE(testing_support::findNode(box,
                                        [](eng::Node* node) {
                                            auto* label = dynamic_cast<eng::Label*>(node);
                                            return label && label->getString() == "2480";
                                        }),
              nullptr);
    tapOn(box->getCloseButton());
    EXPECT_EQ(screen->getChildByTag(301), nullptr);
    EXPECT_EQ(gems(), 100 + kCycleReward);
    EXPECT_EQ(itemCounts(), (std::vector<int>{before[0] + 1, before[1] + 1, before[2] + 3}));
}

// Looks at the window on both sides of frame 150 (114 of shaking and 36 of opening): closed at
// 144, open at 154.
TEST_F(RewardWinTest, TheBoxOpensWhenTheChestHasOpened) {
    reachBox(503);
    RewardWin* box = open();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->getChest(), nullptr);
    EXPECT_FALSE(box->getCloseButton()->isVisible());
    EXPECT_FALSE(box->getCurrencyIcon()->isVisible());
    // A tap where the close button will be does nothing yet.
    tapOn(box->getCloseButton());
    EXPECT_EQ(screen->getChildByTag(301), box);

    // The shipped opening lasts 36 frames after the shaking.
    stepFrames(kShakeFrames + 30);
    EXPECT_FALSE(box->isOpen());
    EXPECT_EQ(box->getChest()->getAnimation()->getCurrentMovementID(), "kaixiang");
    stepFrames(10);
    EXPECT_TRUE(box->isOpen());
    // Once open, the chest leaves the opening movement for the looping one.
    EXPECT_EQ(box->getChest()->getAnimation()->getCurrentMovementID(), "xunhuan");
    EXPECT_TRUE(box->getCloseButton()->isVisible());
    EXPECT_TRUE(box->getCurrencyIcon()->isVisible());
    for (const eng::Sprite* item : box->getItemSprites())
        EXPECT_TRUE(item->isVisible());
    tapOn(box->getCloseButton());
    EXPECT_EQ(screen->getChildByTag(301), nullptr);
}

// Without an opening that can end, the box opens as soon as the shaking is over: closed at frame
// 108, open at 115. An opening that is too long is cut off 180 frames after the shaking: closed at
// 289, open at 295.
TEST_F(RewardWinTest, AnOpeningThatIsMissingLoopsOrDoesNotEndOpensTheBoxAnyway) {
    struct Case {
        const char* what;
        std::string movements;  // empty: no armature file
        int closedAfter;        // frames after the build
        int openAfter;
    };
    const char* const kLoop = R"({"name": "xunhuan", "duration": 60, "loop": true})";
    const Case cases[] = {
        {"no armature file", "", kShakeFrames - 6, kShakeFrames + 1},
        {"no opening", kLoop, kShakeFrames - 6, kShakeFrames + 1},
        {"a looping opening",
         std::string(R"({"name": "kaixiang", "duration": 20, "loop": true}, )") + kLoop,
         kShakeFrames - 6, kShakeFrames + 1},
        {"an opening of ten seconds",
         std::string(R"({"name": "kaixiang", "duration": 600}, )") + kLoop, kShakeFrames + 175,
         kShakeFrames + 181},
    };
    for (const Case& c : cases) {
        // Text that does not parse leaves the window without a chest, so getChest() is null in
        // this case alone.
        if (c.movements.empty())
            writeFile("Animation/baoxiang.ExportJson", "not an armature");
        else
            writeChest(c.movements);
        reachBox(501);
        RewardWin* box = open();
        ASSERT_NE(box, nullptr) << c.what;
        EXPECT_EQ(box->getChest() == nullptr, c.movements.empty()) << c.what;
        stepFrames(c.closedAfter);
        EXPECT_FALSE(box->isOpen()) << c.what;
        // Steps just the rest, 7 frames in the first three cases and 6 in the last, so the opening
        // is pinned to that short span.
        stepFrames(c.openAfter - c.closedAfter);
        EXPECT_TRUE(box->isOpen()) << c.what;
        EXPECT_TRUE(box->getCloseButton()->isVisible()) << c.what;
        box->removeFromParent();
    }
}

}  // namespace
