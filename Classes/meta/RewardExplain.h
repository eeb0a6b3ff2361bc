#pragma once

#include "meta/StandInWin.h"

// The reward tables of the three challenge modes, opened from the challenge
// tab on the current scene layer. For now a stand-in window that only opens
// and closes; the tables themselves replace it.
class RewardExplain : public StandInWin {
  public:
    // Null (after deleting it) when init fails.
    static RewardExplain* createExplainSpeed();
    static RewardExplain* createExplainError();
    static RewardExplain* createExplainStar();
};
