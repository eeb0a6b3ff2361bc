#include "data_manager_fixture.h"

namespace {

using eng::analytics::AccountLevel;
using DataManagerLevelTest = DataManagerFixture;

// Grade.json of the fixture: levels 1..4 need 100, 200, 300, 400.

TEST_F(DataManagerLevelTest, OneCallClimbsSeveralLevelsAndOpensTheirSongs) {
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
    EXPECT_TRUE(dm().isLockMusic(1));
}

TEST_F(DataManagerLevelTest, TheLastLevelIsNeverLeft) {
    dm().addExperience(650);
    dm().addExperience(1000);
    EXPECT_EQ(dm().getPlayerLevel(), 4);
    EXPECT_EQ(dm().getExperience(), 1050);
    EXPECT_FALSE(dm().isUpGrade());
}

}  // namespace
