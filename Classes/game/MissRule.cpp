/*
 * Judges a miss in a fixed order: a remaining charge is looked at first, so it protects even a
 * game type that its first miss would lose.
 */
#include "game/MissRule.h"

#include "data/DekaronDataManager.h"

MissOutcome missOutcome(int ignoreMissCharges, GameType type) {
    // With 1 charge a ZeroError miss is Absorbed; with 0 charges the same miss falls through to
    // the type test and is GameLost.
    if (ignoreMissCharges > 0)
        return MissOutcome::Absorbed;
    return lostAtFirstMiss(type) ? MissOutcome::GameLost : MissOutcome::ComboBroken;
}

bool lostAtFirstMiss(GameType type) {
    return type == GameType::ZeroError || type == GameType::HandSpeed;
}
