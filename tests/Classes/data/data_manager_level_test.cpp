/*
 * Checks how experience turns into player levels, opened songs and paid rewards. Both fixtures run
 * DataManager over an in-memory store: a gain goes in through addExperience(), and the tests read
 * back level, left-over experience, purses, song locks and analytics events. The second fixture
 * swaps in its own level table, and restarts the manager on an empty store for each case so that
 * no case sees another's progress.
 */
#include <filesystem>
#include <fstream>

#include "data_manager_fixture.h"
#include "support/temp_dir.h"

namespace {

using eng::analytics::AccountLevel;
using DataManagerLevelTest = DataManagerFixture;

// Grade.json of the fixture: levels 1..4 need 100, 200, 300, 400.

TEST_F(DataManagerLevelTest, OneCallClimbsSeveralLevelsAndOpensTheirSongs) {
    // 650 - 100 - 200 - 300 leaves 50 at level 4, the last one. Each level passed reports its own
    // event, in climbing order.
    dm().addExperience(650);
    EXPECT_EQ(dm().getPlayerLevel(), 4);
    EXPECT_EQ(dm().getExperience(), 50);
    EXPECT_TRUE(dm().isUpGrade());
    const std::vector<eng::AnalyticsEvent> levels{AccountLevel{2}, AccountLevel{3},
                                                  AccountLevel{4}};
    EXPECT_EQ(events(), levels);
    for (int musicId : {1, 2, 3, 5, 6}) {
        EXPECT_FALSE(dm().isLockMusic(musicId)) << musicId;
    }
    EXPECT_TRUE(dm().isLockMusic(4));  // opened by a purchase only
}

TEST_F(DataManagerLevelTest, EachLevelOpensOnlyTheSongsItReaches) {
    dm().addExperience(100);
    EXPECT_EQ(dm().getPlayerLevel(), 2);
    EXPECT_EQ(dm().getExperience(), 0);
    EXPECT_FALSE(dm().isLockMusic(2));
    EXPECT_TRUE(dm().isLockMusic(3));
}

TEST_F(DataManagerLevelTest, TooLittleExperienceOnlyAccumulates) {
    dm().addExperience(99);
    EXPECT_EQ(dm().getPlayerLevel(), 1);
    EXPECT_EQ(dm().getExperience(), 99);
    EXPECT_FALSE(dm().isUpGrade());
    EXPECT_FALSE(store().hasKey("game_lv"));
    // Songs open when a level is reached, so without a climb even song 1 stays locked at level 1.
    EXPECT_TRUE(dm().isLockMusic(1));
}

TEST_F(DataManagerLevelTest, TheLastLevelIsNeverLeft) {
    dm().addExperience(650);
    // The 50 left over from the first call plus 1000 gives 1050. That is more than the 400 of
    // level 4, but there is no level 5 to spend it on.
    dm().addExperience(1000);
    EXPECT_EQ(dm().getPlayerLevel(), 4);
    EXPECT_EQ(dm().getExperience(), 1050);
    // The flag tells of the latest call only: the climb of the first call no longer shows.
    EXPECT_FALSE(dm().isUpGrade());
}

// A Grade.json whose levels pay each kind of reward, over the fixture's
// other tables. Level 1 is where a player starts, so its reward is never paid.
class DataManagerLevelRewardTest : public DataManagerFixture {
  protected:
    void SetUp() override {
        DataManagerFixture::SetUp();
        // An ofstream does not create directories, so this one has to exist before the table is
        // written.
        std::filesystem::create_directories(grades_.path() + "English_Json");
        std::ofstream(grades_.path() + "English_Json/Grade.json") << R"([
            {"Level": 1, "Exp": 100, "Reward_type": 1, "Reward": 999},
            {"Level": 2, "Exp": 200, "Reward_type": 1, "Reward": 10},
            {"Level": 3, "Exp": 300, "Reward_type": 3, "Reward": 5},
            {"Level": 4, "Exp": 400, "Reward_type": 201, "Reward": 2},
            {"Level": 5, "Exp": 500, "Reward_type": 4, "Reward": 1000}
        ])";
        // The temporary directory comes first, so its Grade.json is found before the one in the
        // rules directory, which still supplies the other tables.
        eng::FileUtils::instance().setSearchPaths(
            {grades_.path(), std::string(TILES_SOURCE_DIR) + "/tests/fixtures/player/rules/"});
    }

    testing_support::TempDir grades_;
};

TEST_F(DataManagerLevelRewardTest, EachLevelReachedPaysItsRewardOnce) {
    struct Case {
        const char* what;
        std::vector<int> gains;  // experience added, one call each
        int level;
        int experience;
        int gold;
        int gems;
        int items;  // item 201 gained
    };
    // The 1000 of the fifth row is 100 + 200 + 300 + 400, which reaches level 5 with 0 left. Had
    // its reward of 1000 experience been paid, the experience would not be 0.
    const Case cases[] = {
        {"one level: its gold", {100}, 2, 0, 10, 0, 0},
        {"a gain that reaches no level pays nothing more", {100, 150}, 2, 150, 10, 0, 0},
        {"two levels in one call pay both", {300}, 3, 0, 10, 5, 0},
        {"three levels: gold, gems and items", {600}, 4, 0, 10, 5, 2},
        {"an experience reward is not paid", {1000}, 5, 0, 10, 5, 2},
        {"the last level is not paid again", {1000, 700}, 5, 700, 10, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::KeyValueStore::setInstance(eng::KeyValueStore::createInMemory());
        DataManager& data = restart();
        // A new player already owns some of item 201, so only the difference is the reward.
        const int itemsBefore = data.getItemNumberWithItemID(201);
        for (int gain : c.gains)
            data.addExperience(gain);
        EXPECT_EQ(data.getPlayerLevel(), c.level);
        EXPECT_EQ(data.getExperience(), c.experience);
        EXPECT_EQ(data.getJewel(), c.gold);
        EXPECT_EQ(data.getHonor(), c.gems);
        EXPECT_EQ(data.getItemNumberWithItemID(201) - itemsBefore, c.items);
    }
}

}  // namespace
