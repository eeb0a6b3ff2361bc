#pragma once

#include "meta/StandInWin.h"

// The instrument window; for now a stand-in. The song-selection screen's more
// menu adds it under tag 10001.
class InstrucmentLayer : public StandInWin {
  public:
    // Null (after deleting it) when init fails.
    static InstrucmentLayer* create();
};
