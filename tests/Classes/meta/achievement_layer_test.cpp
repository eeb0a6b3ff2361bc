/*
 * Plays the achievements screen through touches and stepped time. The fixture writes a table of
 * achievements and a stored display order, then drops the game singletons so that the next access
 * reads both afresh; only then does a test build the screen through SceneManager. Claims go from a
 * row's button into DataManager's purses and order at once, while the row's slide and the gold
 * counter follow over the next frames. A DataManager pointer from before a reload must not be used
 * after it.
 */
#include "meta/AchievementLayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Base/CListView.h"
#include "Classes/game/play_fixture.h"
#include "GameSingletons.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/MusicOpern.h"
#include "data/PlayerTypes.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/label.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/transition.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "meta/ShopLayer.h"
#include "over/BaseOver.h"
#include "select/SelectScene.h"
#include "support/screen_on_desktop.h"

namespace {

using testing_support::findTag;

struct Stage {
    int value;  // stars to reach
    // 1 pays gold, 3 gems and 4 is experience; 202 is the id of a play item. Other values serve as
    // items without a record or as rewards that do not exist.
    int rewardType;
    int reward;
};
struct Achievement {
    // Also the id under which the display order lists the achievement.
    int order;
    std::vector<Stage> stages;
};
// One stored position of the display order.
struct Listed {
    int id;
    // Counted from 0. A value equal to the number of stages means that the last one has been
    // claimed.
    int stage;
    // The button needs the full 100; 99.9 still shows a ring.
    float percent;
};

const std::vector<Stage> kOneGoldStage = {{1, 1, 40}};

// Names achievement and stage, so a label proves which stage a row shows: stageText(2, 1) is
// "stage 2.1", the second stage of achievement 2.
std::string stageText(int order, int stage) {
    return "stage " + std::to_string(order) + "." + std::to_string(stage);
}

// Achievement 1 counts all stars; achievement n > 1 counts song 100 + n.
class AchievementLayerTest : public PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        MusicOpern::GetInstance()->loadingInstrumentWithID(101);
    }

    void writeAchievements(const std::vector<Achievement>& table) {
        std::string json = "[";
        for (const Achievement& a : table) {
            // The file is flat, with one object for each stage. An achievement's stages share the
            // Order value and follow each other in stage order.
            for (size_t i = 0; i < a.stages.size(); ++i) {
                const Stage& s = a.stages[i];
                // The opening bracket alone has length 1, so the first object gets no comma before
                // it. An empty table becomes "[]".
                if (json.size() > 1)
                    json += ",";
                // Achievement 1 is tied to id 0 and counts all stars; achievement 2 is tied to
                // song 102.
                json += "{\"Order\":" + std::to_string(a.order) +
                        ",\"icon\":\"\",\"Type_1\":1,\"Associated_ID\":" +
                        std::to_string(a.order == 1 ? 0 : 100 + a.order) + ",\"Content\":\"" +
                        stageText(a.order, static_cast<int>(i)) +
                        "\",\"Value\":" + std::to_string(s.value) +
                        ",\"Reward_type\":" + std::to_string(s.rewardType) +
                        ",\"Reward\":" + std::to_string(s.reward) + "}";
            }
        }
        writeFile("English_Json/Achievement.json", json + "]");
        reload();
    }
    // The display order as the store keeps it; positions not given keep
    // their defaults (the table's order, stage 0, 0 %).
    void storeList(const std::vector<Listed>& list) {
        eng::KeyValueStore& store = eng::KeyValueStore::instance();
        // Entries of an earlier, longer list would otherwise stay behind the new one, so
        // everything with this key prefix goes first.
        for (const eng::KeyValueStore::Entry& entry : store.allEntries())
            if (entry.key.rfind("sort_acht_", 0) == 0)
                store.deleteValueForKey(entry.key);
        DataManager* data = DataManager::getInstance();
        for (size_t p = 0; p < list.size(); ++p) {
            const int position = static_cast<int>(p);
            data->setSortAchieventID(position, list[p].id);
            data->setSortAchievementIndex(position, list[p].stage);
            data->setSortAchieventPercent(position, list[p].percent);
        }
        // The setters have filled the store; the singletons are dropped so that the order is built
        // again from it.
        reload();
    }
    void reload() {
        // The empty scene replaces the screen first, so that no shown layer is left working with
        // singletons that are being released. The instrument is loaded again afterwards because
        // the release drops it too.
        runScene(eng::Scene::create());
        releaseGameSingletons();
        MusicOpern::GetInstance()->loadingInstrumentWithID(101);
    }

    // The style is set before the scene is built, since the screen takes its look while it is
    // made. Null if the scene cannot be built or another layer is current, so callers assert
    // before they use it.
    AchievementLayer* open(int style) {
        setStyle(style);
        eng::Scene* built =
            SceneManager::getInstance()->getScene(SceneManager::SCENE_ACHIEVEMENT, true);
        if (built == nullptr)
            return nullptr;
        runScene(built);
        return dynamic_cast<AchievementLayer*>(SceneManager::getInstance()->getCurSceneLayer());
    }

    // A reference to the list's own rows: after a removal the indexes have moved up, so a row
    // needed later must be held by its own pointer.
    static const std::vector<eng::RefPtr<eng::ui::Widget>>& rows(AchievementLayer* screen) {
        return screen->getList()->getItems();
    }
    // What a row shows: its newest replacement content, else the row itself.
    static eng::Node* shown(eng::Node* row) {
        // A claimed row keeps its old content below the new, with the same tags. Searching from
        // the newest child backwards keeps claimOf(), ringOf() and labelOf() from finding the old
        // button or text.
        const auto& children = row->getChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (dynamic_cast<eng::ui::Layout*>(*it) != nullptr)
                return *it;
        return row;
    }
    // Null when the stage shown is not claimable; the tests use that as the proof that a button is
    // missing.
    static eng::ui::Button* claimOf(eng::Node* row) {
        return dynamic_cast<eng::ui::Button*>(
            findTag(shown(row), AchievementLayer::TAG_CLAIM_BUTTON));
    }
    static eng::ProgressTimer* ringOf(eng::Node* row) {
        return dynamic_cast<eng::ProgressTimer*>(findTag(shown(row), AchievementLayer::TAG_RING));
    }
    static std::string labelOf(eng::Node* row, int tag) {
        auto* label = dynamic_cast<eng::Label*>(findTag(shown(row), tag));
        // A missing label reads differently from an empty one.
        return label != nullptr ? label->getString() : "<none>";
    }
    // Touches the window at the node's centre instead of calling its handler, so position, touch
    // state and whatever lies on top count as they do for a player.
    void tapOn(const eng::Node* node) {
        const eng::Size size = node->getContentSize();
        tap(windowPoint(node, eng::Vec2(size.width / 2, size.height / 2)));
    }
    static std::string shownText(eng::ui::Text* text) {
        return text != nullptr ? text->getString() : "<none>";
    }
    eng::ui::Text* counterText(AchievementLayer* screen, int purse) const {
        // The counters' texts are the only ui::Text children of the two panels.
        std::vector<eng::ui::Text*> texts;
        for (eng::Node* child : screen->getChildren())
            for (eng::Node* inner : child->getChildren())
                if (auto* text = dynamic_cast<eng::ui::Text*>(inner))
                    texts.push_back(text);
        // Any other number of texts gives null, so a changed layout fails the test instead of
        // reading the wrong counter.
        return texts.size() == 2 ? texts[purse] : nullptr;
    }
    // Both constants are positions in the texts found by counterText(), so they depend on the gem
    // panel coming before the gold panel among the screen's children.
    static constexpr int kGems = 0;
    static constexpr int kGold = 1;

    const int styles_[2] = {STYLE_FINE, STYLE_CLASSIC};
};

// The rows in DataManager's order, at most 50, each with its stage's text and
// reward: a reached stage shows the claim button, any other a ring swept to
// its percent; the total-stars entry past its last stage shows that stage
// with a full ring and nothing to claim.
TEST_F(AchievementLayerTest, RowsShowEachEntrysStageWithAButtonOrARing) {
    std::vector<Achievement> many;
    // One more achievement than the screen shows, to reach the limit of 50.
    for (int order = 1; order <= 51; ++order)
        many.push_back({order, kOneGoldStage});
    const std::vector<Stage> twoStages = {{5, 1, 200}, {10, 3, 20}};
    struct Case {
        const char* what;
        std::vector<Achievement> table;
        std::vector<Listed> list;
        size_t rows;
    };
    const Case cases[] = {
        {"empty", {}, {}, 0},
        {"51 entries", many, {}, 50},
        {"rewards and progress",
         {{1, twoStages},
          {2, {{3, 1, 40}}},
          {3, {{3, 3, 5}}},
          {4, {{3, 4, 30}}},
          {5, {{3, 202, 2}}},
          {6, {{3, 203, 1}}},
          {7, {{3, 209, 1}}}},
         {{1, 2, 0}, {2, 0, 100}, {3, 0, 99.9f}, {4, 0, 0}, {5, 0, 100}, {6, 0, 50}, {7, 0, 0}},
         7},
    };
    // Item 203 has no record.
    writeFile("English_Json/Item.json",
              "[{\"ItemID\": 202, \"Name\": \"x\", \"Type\": 1, \"Value\": 50, \"Text\": \"x\","
              " \"Icon\": \"Icon/Sp_QL_EXPjc.png\"}]");
    for (int style : styles_) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " in style " << style);
            writeAchievements(c.table);
            storeList(c.list);
            // Written after storeList(), so it takes one more reload before the data is sure to
            // know the 12 stars.
            eng::KeyValueStore::instance().setIntegerForKey("all_star", 12);
            reload();
            AchievementLayer* screen = open(style);
            ASSERT_NE(screen, nullptr);
            ASSERT_EQ(rows(screen).size(), c.rows);
            EXPECT_NE(screen->getChildByTag(AchievementLayer::TAG_BACK_BUTTON), nullptr);
            EXPECT_EQ(shownText(counterText(screen, kGold)),
                      std::to_string(DataManager::getInstance()->getJewel()));
            EXPECT_EQ(shownText(counterText(screen, kGems)),
                      std::to_string(DataManager::getInstance()->getHonor()));
            if (c.rows == 50) {
                // Index 49 is the last row and must be achievement 50; the one cut off is
                // achievement 51.
                EXPECT_EQ(labelOf(rows(screen)[49].get(), AchievementLayer::TAG_STAGE_TEXT),
                          stageText(50, 0));
                continue;
            }
            if (c.rows == 0)
                continue;
            stepSeconds(1.2f);  // every ring has settled
            struct Row {
                std::string text;
                std::string amount;
                bool icon;
                bool claim;
                float ring;  // -1: none
                std::string value;
            };
            // The first entry is stored at stage 2 of a table with stages 0 and 1, so the row
            // falls back to stage 1: its text, its 20 gems, a full ring and the 12 stars as value.
            // The others show their stored stage. Only the two at exactly 100 have a button.
            const Row expected[] = {
                {stageText(1, 1), "+20", true, false, 100, "12"},  // past its last stage
                {stageText(2, 0), "+40", true, true, -1, ""},
                {stageText(3, 0), "+5", true, false, 99.9f, "0"},
                {stageText(4, 0), "+30", false, false, 0, "0"},  // experience: no icon
                {stageText(5, 0), "+2", true, true, -1, ""},
                {stageText(6, 0), "+1", false, false, 50, "0"},  // an item without a record
                {stageText(7, 0), "+1", false, false, 0, "0"},   // no such reward
            };
            for (size_t i = 0; i < c.rows; ++i) {
                SCOPED_TRACE(i);
                eng::Node* row = rows(screen)[i].get();
                const Row& e = expected[i];
                EXPECT_EQ(labelOf(row, AchievementLayer::TAG_STAGE_TEXT), e.text);
                EXPECT_EQ(labelOf(row, AchievementLayer::TAG_AMOUNT_TEXT), e.amount);
                // The icon is absent for experience, for an item without a record and for an
                // unknown reward, while the amount is still shown.
                EXPECT_EQ(findTag(row, AchievementLayer::TAG_REWARD_ICON) != nullptr, e.icon);
                EXPECT_EQ(claimOf(row) != nullptr, e.claim);
                eng::ProgressTimer* ring = ringOf(row);
                // Stops here on a mismatch, because the lines below read the ring.
                ASSERT_EQ(ring != nullptr, e.ring >= 0);
                if (ring != nullptr) {
                    EXPECT_FLOAT_EQ(ring->getPercentage(), e.ring);
                    EXPECT_EQ(labelOf(row, AchievementLayer::TAG_VALUE_TEXT), e.value);
                }
            }
        }
    }
}

// A ring sweeps to its percent plus 5 in percent / 100 s, then settles in
// 0.1 s; an empty ring does not move.
TEST_F(AchievementLayerTest, RingsSweepOvershootAndSettle) {
    writeAchievements({{1, kOneGoldStage}, {2, {{4, 1, 40}}}, {3, {{4, 1, 40}}}});
    // The 50 % ring sweeps to 55 in 0.5 s and then falls back to 50 by 0.6 s.
    storeList({{1, 0, 0}, {2, 0, 50}, {3, 0, 0}});
    AchievementLayer* screen = open(STYLE_FINE);
    ASSERT_NE(screen, nullptr);
    eng::ProgressTimer* half = ringOf(rows(screen)[1].get());
    eng::ProgressTimer* empty = ringOf(rows(screen)[2].get());
    ASSERT_NE(half, nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getNumberOfRunningActions(), 0u);
    stepSeconds(0.25f);
    // Half of the sweep time gives half of 55. The margin of 3 is less than two frames at 110 % a
    // second.
    EXPECT_NEAR(half->getPercentage(), 27.5f, 3);
    // Now 0.52 s in: the sweep has ended near 55 and the settling has just begun, so the ring must
    // still be above 50.
    stepSeconds(0.27f);
    EXPECT_GT(half->getPercentage(), 50) << "past its percent";
    stepSeconds(0.2f);
    EXPECT_FLOAT_EQ(half->getPercentage(), 50);
    EXPECT_FLOAT_EQ(empty->getPercentage(), 0);
}

// A middle stage slides out and back in showing the next stage, whose own
// button claims for the same row; the last stage slides out and the rows
// below close up. Each claim pays its stage once.
TEST_F(AchievementLayerTest, ClaimsReplaceAMiddleStageAndRemoveTheLast) {
    writeAchievements({{1, kOneGoldStage}, {2, {{1, 1, 40}, {2, 3, 7}}}, {3, kOneGoldStage}});
    DataManager* data = DataManager::getInstance();
    // Two stars on song 102 reach both stages of achievement 2, which ask for 1 and 2. The second
    // stage is therefore claimable as soon as the first is paid.
    data->setStarWithGameID(2, 102);
    storeList({{1, 0, 0}, {2, 0, 100}, {3, 0, 0}});
    for (int style : styles_) {
        SCOPED_TRACE(style);
        // Fetched again on each pass, since the reload at the end of the previous one released the
        // instance.
        data = DataManager::getInstance();
        data->setJewel(1000);
        data->setHonor(10);
        AchievementLayer* screen = open(style);
        ASSERT_NE(screen, nullptr);
        CListView* list = screen->getList();
        eng::ui::Widget* row = rows(screen)[1].get();
        const float restX = row->getPositionX();
        const float restY = row->getPositionY();
        eng::ui::Button* first = claimOf(row);
        ASSERT_NE(first, nullptr);
        // Sounds are compared with the count just before a tap, because opening the screen may
        // have played some.
        const size_t sounds = playedEffects().size();

        tapOn(first);
        EXPECT_EQ(playedEffects().size(), sounds + 1);
        // The button and the list are locked in the same call that pays, so a second tap during
        // the slide finds nothing to claim.
        EXPECT_FALSE(first->isTouchEnabled());
        EXPECT_FALSE(list->canTouch());
        // The 40 gold and the step from stage 0 to 1 are recorded at the tap, before the row has
        // moved. Leaving the screen during the slide would lose nothing.
        EXPECT_EQ(data->getJewel(), 1040);
        EXPECT_EQ(data->getAchievementSortData()[1].stage, 1);
        // The slide in three looks: at 0.2 s the row is on its way out to the left, at 0.35 s it
        // comes in from the right with the new text, and by 0.55 s it rests.
        stepSeconds(0.2f);
        EXPECT_LT(row->getPositionX(), restX) << "sliding out";
        stepSeconds(0.15f);
        EXPECT_GT(row->getPositionX(), restX) << "back in from the right";
        EXPECT_EQ(labelOf(row, AchievementLayer::TAG_STAGE_TEXT), stageText(2, 1));
        stepSeconds(0.2f);
        EXPECT_TRUE(list->canTouch());
        EXPECT_FLOAT_EQ(row->getPositionX(), restX);
        // The content is exchanged inside the same widget, so the pointer stays good for the
        // second claim.
        ASSERT_EQ(rows(screen)[1].get(), row) << "the row keeps its place";

        eng::ui::Button* second = claimOf(row);
        ASSERT_NE(second, nullptr) << "2 of 2 stars: the next stage is reached";
        // Taken before the claim, because this row moves from index 2 to 1 when the claimed one
        // leaves.
        eng::ui::Widget* below = rows(screen)[2].get();
        tapOn(second);
        EXPECT_EQ(data->getHonor(), 17);
        stepSeconds(0.35f);
        EXPECT_LT(row->getPositionX(), restX - 320) << "out to the left";
        stepSeconds(0.15f);
        EXPECT_FLOAT_EQ(below->getPositionY(), restY) << "closed up";
        // At 0.5 s the row below has already reached the free place, yet the claimed row is still
        // in the list; it is removed only after the movement, within the next 0.2 s.
        EXPECT_EQ(rows(screen).size(), 3u);
        stepSeconds(0.2f);
        EXPECT_EQ(rows(screen).size(), 2u);
        EXPECT_EQ(rows(screen)[1].get(), below);
        EXPECT_TRUE(list->canTouch());
        // The second stage pays 7 gems, 10 + 7 = 17, and the gold stays at what the first claim
        // made it.
        EXPECT_EQ(data->getJewel(), 1040);
        EXPECT_EQ(data->findAchievementSort(2), -1);
        // For the other style, the claims undone.
        data->setSortAchieventID(1, 2);
        // The last claim took achievement 2 out of the order, so positions 1 and 2 are both
        // written again: 2 with its first stage claimable, then 3 with nothing reached. The reload
        // makes the next style start from them.
        data->setSortAchievementIndex(1, 0);
        data->setSortAchieventPercent(1, 100);
        data->setSortAchieventID(2, 3);
        data->setSortAchievementIndex(2, 0);
        data->setSortAchieventPercent(2, 0);
        reload();
    }
}

// While a row slides no claim counts: the tap plays nothing, pays nothing and
// leaves the button as it was; once the row is back the same tap claims.
TEST_F(AchievementLayerTest, ATapWhileARowSlidesIsIgnored) {
    writeAchievements({{1, kOneGoldStage}, {2, {{1, 1, 40}, {5, 1, 50}}}, {3, {{1, 1, 60}}}});
    // Achievements 2 and 3 are both claimable, so one can be tapped while the other's row is
    // moving.
    storeList({{1, 0, 0}, {2, 0, 100}, {3, 0, 100}});
    AchievementLayer* screen = open(STYLE_CLASSIC);
    ASSERT_NE(screen, nullptr);
    DataManager* data = DataManager::getInstance();
    const int gold = data->getJewel();
    tapOn(claimOf(rows(screen)[1].get()));
    // Well inside the slide, which lasts about half a second.
    stepSeconds(0.1f);
    eng::ui::Button* other = claimOf(rows(screen)[2].get());
    ASSERT_NE(other, nullptr);
    const size_t sounds = playedEffects().size();
    tapOn(other);
    EXPECT_EQ(playedEffects().size(), sounds);
    // Only the first claim's 40 has arrived.
    EXPECT_EQ(data->getJewel(), gold + 40);
    EXPECT_TRUE(other->isTouchEnabled());
    EXPECT_TRUE(data->isCanGetAchievement(3));
    // 0.6 s after the first tap the row is back and the list takes touches again. The button
    // ignored before now pays its 60, which makes 100 together.
    stepSeconds(0.5f);
    tapOn(other);
    EXPECT_EQ(data->getJewel(), gold + 100);
}

// Gold counts up on its counter, gems change at once, a play item goes to
// the stock, experience pays nothing; the counters are BaseScene's, so a
// shop's refresh shows on them too.
TEST_F(AchievementLayerTest, EachRewardTypeReachesItsPurse) {
    struct Case {
        const char* what;
        int rewardType;
        int gold, gems, items, experience;  // after the claim, from 1000 / 10 / 0 / 0
    };
    // The reward is 300 each time, so exactly one purse may differ from its starting value: 1000
    // to 1300 gold, 10 to 310 gems or 0 to 300 items. For experience none does.
    const Case cases[] = {
        {"gold", 1, 1300, 10, 0, 0},
        {"gems", 3, 1000, 310, 0, 0},
        {"play item", 202, 1000, 10, 300, 0},
        {"experience", 4, 1000, 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeAchievements({{1, kOneGoldStage}, {2, {{1, c.rewardType, 300}}}});
        storeList({{1, 0, 0}, {2, 0, 100}});
        DataManager* data = DataManager::getInstance();
        data->setJewel(1000);
        data->setHonor(10);
        // Adding the negative of the present stock brings it to 0, whatever the case before left
        // there.
        data->addItemNumberWithItemID(202, -data->getItemNumberWithItemID(202));
        const int experience = data->getExperience();
        const int level = data->getPlayerLevel();
        AchievementLayer* screen = open(STYLE_FINE);
        ASSERT_NE(screen, nullptr);
        tapOn(claimOf(rows(screen)[1].get()));
        EXPECT_EQ(data->getJewel(), c.gold);
        EXPECT_EQ(data->getHonor(), c.gems);
        EXPECT_EQ(data->getItemNumberWithItemID(202), c.items);
        EXPECT_EQ(data->getExperience(), experience + c.experience);
        EXPECT_EQ(data->getPlayerLevel(), level);
        EXPECT_EQ(shownText(counterText(screen, kGems)), std::to_string(c.gems)) << "at once";
        // The purse already holds the full sum; only the label runs behind. After 0.2 s it must
        // lie between 1000 and 1300, and it has arrived after 1.4 s.
        if (c.gold != 1000) {
            stepSeconds(0.2f);
            const int counted = std::stoi(shownText(counterText(screen, kGold)));
            EXPECT_GT(counted, 1000);
            EXPECT_LT(counted, c.gold) << "still counting";
        }
        stepSeconds(1.2f);
        EXPECT_EQ(shownText(counterText(screen, kGold)), std::to_string(c.gold));

        // Changes the purses without a claim, then asks for the refresh. The labels must show the
        // new numbers with no counting up.
        data->setJewel(5);
        data->setHonor(6);
        screen->updateData();
        EXPECT_EQ(shownText(counterText(screen, kGold)), "5");
        EXPECT_EQ(shownText(counterText(screen, kGems)), "6");
    }
}

// A claim pays only the stage the data recorded for it: an achievement no
// longer listed (claimed away under the screen) slides out unpaid, and the
// total-stars entry's last stage turns into its finished look, paid once.
TEST_F(AchievementLayerTest, AClaimPaysOnlyTheStageItRecorded) {
    writeAchievements({{1, {{1, 1, 40}, {2, 3, 5}}}, {2, {{1, 1, 70}}}});
    // Achievement 1 stands on its last stage, index 1, and both achievements are claimable when
    // the screen is built.
    storeList({{1, 1, 100}, {2, 0, 100}});
    DataManager* data = DataManager::getInstance();
    eng::KeyValueStore::instance().setIntegerForKey("all_star", 2);
    AchievementLayer* screen = open(STYLE_FINE);
    ASSERT_NE(screen, nullptr);
    data->setJewel(1000);
    data->setHonor(10);
    screen->updateData();

    // Takes achievement 2 out of the data while its row and button are still shown. The tap below
    // then finds no stage to pay, so the 70 gold never arrive, but the row still leaves.
    ASSERT_TRUE(data->isFinishAchievement(2));  // elsewhere, nothing paid
    eng::Node* gone = rows(screen)[1].get();
    tapOn(claimOf(gone));
    EXPECT_EQ(data->getJewel(), 1000);
    EXPECT_EQ(data->getHonor(), 10);
    stepSeconds(0.7f);
    EXPECT_EQ(rows(screen).size(), 1u);

    eng::Node* total = rows(screen)[0].get();
    tapOn(claimOf(total));
    // 10 gems plus the 5 of this stage.
    EXPECT_EQ(data->getHonor(), 15);
    stepSeconds(0.6f);
    // Unlike the other achievements, the total-stars row stays after its last stage: the text
    // remains that of index 1, the button gives way to a full ring, and the gems are still 15
    // after the row has come back.
    EXPECT_EQ(labelOf(total, AchievementLayer::TAG_STAGE_TEXT), stageText(1, 1));
    EXPECT_EQ(claimOf(total), nullptr);
    ASSERT_NE(ringOf(total), nullptr);
    EXPECT_FLOAT_EQ(ringOf(total)->getPercentage(), 100);
    EXPECT_EQ(data->getHonor(), 15);
    EXPECT_EQ(data->getJewel(), 1000);
}

// The gem and gold counters open the shop on their tab over the screen.
TEST_F(AchievementLayerTest, CountersOpenTheShopOnTheirTab) {
    for (int style : styles_) {
        for (int purse : {kGems, kGold}) {
            SCOPED_TRACE(testing::Message() << style << " " << purse);
            // A new screen for each combination, so no shop left from the one before can be found
            // by its tag.
            AchievementLayer* screen = open(style);
            ASSERT_NE(screen, nullptr);
            eng::ui::Text* text = counterText(screen, purse);
            ASSERT_NE(text, nullptr);
            // The tap goes to the middle of the panel that holds the text, not to the text itself.
            tapOn(text->getParent());
            auto* shop = dynamic_cast<ShopLayer*>(screen->getChildByTag(ShopLayer::TAG_SHOP_LAYER));
            ASSERT_NE(shop, nullptr);
            // Gold must open the gold tab and gems the diamond tab.
            EXPECT_EQ(shop->getShopType(),
                      purse == kGold ? ShopLayer::SHOP_GOLD : ShopLayer::SHOP_DIAMOND);
            EXPECT_TRUE(shop->hasBackCallback());
        }
    }
}

// The back control returns to the screen the achievements were opened from.
TEST_F(AchievementLayerTest, BackLeadsWhereThePlayerCameFrom) {
    struct Case {
        SceneManager::SceneKey from;
        std::function<bool(eng::Layer*)> isBackOn;  // null: the control does nothing
        // What isOverAni() must give once the back control has led to the other screen.
        bool overAni;
    };
    const Case cases[] = {
        {SceneManager::SCENE_SELECT,
         [](eng::Layer* l) { return dynamic_cast<SelectScene*>(l) != nullptr; }, true},
        {SceneManager::SCENE_OVER,
         [](eng::Layer* l) { return dynamic_cast<BaseOver*>(l) != nullptr; }, false},
        {SceneManager::SCENE_START, nullptr, true},
    };
    SceneManager* scenes = SceneManager::getInstance();
    for (int style : styles_) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.from << " in style " << style);
            setStyle(style);
            // The origin is only built, never run. SceneManager remembers it as the scene before,
            // which decides where back leads, so this call has to come before open().
            ASSERT_NE(scenes->getScene(c.from, true), nullptr);
            ASSERT_NE(open(style), nullptr);
            const size_t sounds = playedEffects().size();
            eng::Node* back =
                scenes->getCurSceneLayer()->getChildByTag(AchievementLayer::TAG_BACK_BUTTON);
            ASSERT_NE(back, nullptr);
            tapOn(back);
            // The click sounds even where the control then leads nowhere.
            EXPECT_EQ(playedEffects().size(), sounds + 1);
            if (!c.isBackOn) {
                EXPECT_FALSE(director().isSceneChangePending());
                EXPECT_EQ(scenes->getCurSceneType(), SceneManager::SCENE_ACHIEVEMENT);
                continue;
            }
            // SceneManager names the target right after the tap, while the picture is still to
            // change; the transition is looked at a few frames later.
            EXPECT_TRUE(c.isBackOn(scenes->getCurSceneLayer()));
            EXPECT_EQ(DataManager::getInstance()->isOverAni(), c.overAni);
            stepFrames(3);
            auto* transition = dynamic_cast<eng::TransitionScene*>(director().getRunningScene());
            ASSERT_NE(transition, nullptr);
            // A position left of 0 means the incoming screen is still sliding towards its place.
            EXPECT_LT(transition->getIncomingScene()->getPositionX(), 0) << "from the left";
            // Gives the transition time to end before the next case builds its scenes.
            stepSeconds(0.5f);
        }
    }
}

}  // namespace
