#pragma once

#include "meta/StandInWin.h"

// The level-up window, opened over the classic result screen after a game
// that raised the player's level; for now a stand-in panel with its close
// button.
class UpGradeLayer : public StandInWin {
  public:
    // Null (after deleting it) when init fails.
    static UpGradeLayer* create();
};
