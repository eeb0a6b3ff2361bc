#pragma once

#include "meta/StandInWin.h"

// The free gift window, opened by a result screen's gift row; for now a
// stand-in panel with its close button.
class GetGiftLayer : public StandInWin {
  public:
    // Null (after deleting it) when init fails.
    static GetGiftLayer* create();
};
