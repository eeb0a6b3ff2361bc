/*
 * Works out combo and score as plain values: each function takes the old state and returns the new
 * one, keeping nothing itself. The milestone table links certain combos to a bonus row, whose
 * value scoreHit fetches through the caller's bonusOf.
 */
#include "game/ScoreRule.h"

#include <algorithm>

#include "data/DekaronDataManager.h"

namespace {

constexpr ComboMilestone kMilestones[] = {
    {100, 1, 106}, {200, 2, 107}, {300, 3, 108}, {400, 3, 109},
    {500, 3, 110}, {600, 3, 111}, {700, 3, 112}, {800, 3, 113},
};

constexpr int kComboBonusFrom = 10;  // from this combo on, a hit scores one more
constexpr int kMissPenalty = 2;

}  // namespace

const ComboMilestone* comboMilestoneAt(int combo) {
    for (const ComboMilestone& milestone : kMilestones)
        if (milestone.combo == combo)
            return &milestone;
    return nullptr;
}

bool countsScore(GameType type) {
    return type == GameType::Classic || type == GameType::ZeroError ||
           type == GameType::StarChallenge;
}

ComboScore scoreHit(ComboScore before, const std::function<int(int initializeId)>& bonusOf) {
    // Milestone and threshold both look at the combo after this hit. From combo 99 and score 150,
    // the hit gives combo 100 and score 151, plus the milestone's bonus, plus 1 for a combo of at
    // least 10. From combo 8 it adds just 1, from combo 9 it adds 2.
    ComboScore after{before.combo + 1, before.score + 1};
    if (const ComboMilestone* milestone = comboMilestoneAt(after.combo))
        after.score += bonusOf(milestone->bonusInitializeId);
    if (after.combo >= kComboBonusFrom)
        ++after.score;
    return after;
}

ComboScore scoreMiss(ComboScore before) {
    // A score of 1 would become -1 and is raised to 0; a score of 7 becomes 5.
    return ComboScore{0, std::max(0, before.score - kMissPenalty)};
}

bool earnsFullCombo(GameType type, int combo, int rowsInSong) {
    // A song of 50 rows needs a combo of 49.
    return countsScore(type) && combo >= rowsInSong - 1;
}

std::optional<int> fullComboBonus(int normalNum, int divisor) {
    if (divisor <= 0)
        return std::nullopt;
    return normalNum / divisor;
}
