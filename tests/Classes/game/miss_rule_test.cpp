/*
 * Runs one table of charges and game types through missOutcome and lostAtFirstMiss, two functions
 * that need no fixture or scene.
 */
#include "game/MissRule.h"

#include <gtest/gtest.h>

#include "data/DekaronDataManager.h"

namespace {

TEST(MissRule, AChargeAbsorbsElseTheComboBreaksAndSomeTypesAreLost) {
    // Any charge left absorbs the miss, whatever the type. With none, the type decides between a
    // broken combo and a lost game, and -1 counts as none.
    const struct {
        int charges;
        GameType type;
        MissOutcome outcome;
    } cases[] = {
        {2, GameType::Classic, MissOutcome::Absorbed},
        {1, GameType::HandSpeed, MissOutcome::Absorbed},
        {1, GameType::ZeroError, MissOutcome::Absorbed},
        {0, GameType::Classic, MissOutcome::ComboBroken},
        {0, GameType::StarChallenge, MissOutcome::ComboBroken},
        {0, GameType::ZeroError, MissOutcome::GameLost},
        {0, GameType::HandSpeed, MissOutcome::GameLost},
        {-1, GameType::Classic, MissOutcome::ComboBroken},
        {-1, GameType::ZeroError, MissOutcome::GameLost},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.charges << " charges, type " << static_cast<int>(c.type));
        EXPECT_EQ(missOutcome(c.charges, c.type), c.outcome);
        // Takes no charges, so the answer must be the same in rows where the miss is absorbed.
        EXPECT_EQ(lostAtFirstMiss(c.type),
                  c.type == GameType::ZeroError || c.type == GameType::HandSpeed);
    }
}

}  // namespace
