#pragma once

#include <functional>
#include <optional>

enum class GameType : int;

// How hits, misses and the end of a game change the combo and the score.
// Pure: the caller stores the result and shows it.

struct ComboScore {
    int combo = 0;
    int score = 0;
};

// A combo milestone, reached when the combo becomes exactly `combo`.
struct ComboMilestone {
    int combo;              // 100, 200 ... 800
    int bannerLevel;        // 1 good, 2 very good, 3 awesome
    int bonusInitializeId;  // the Initialize.json row whose Value is the bonus
};

// The milestone of exactly `combo`; null for any other combo.
const ComboMilestone* comboMilestoneAt(int combo);

// Whether a game of `type` counts combo and score: every type but HandSpeed.
bool countsScore(GameType type);

// A hit: the combo grows by one; the score by one, by the bonus of the
// milestone the new combo reaches (bonusOf(its bonusInitializeId)) and by one
// more once the new combo is 10 or more.
ComboScore scoreHit(ComboScore before, const std::function<int(int initializeId)>& bonusOf);

// A miss: the combo is 0 and the score loses 2, never going below 0.
ComboScore scoreMiss(ComboScore before);

// Whether a game of `rowsInSong` rows that ends with `combo` earns the
// full-combo bonus: every row but the closing one was hit (the start tap
// counts in the combo, the closing row takes no tap). Never in a game that
// counts no score.
bool earnsFullCombo(GameType type, int combo, int rowsInSong);

// The full-combo bonus: the song's NormalNum divided by the divisor, rounded
// towards zero; nullopt when the divisor is not positive.
std::optional<int> fullComboBonus(int normalNum, int divisor);
