#pragma once

#include "meta/StandInWin.h"

// The portrait choice window of the player card; for now a stand-in panel with its
// close button. The card adds it on itself at z-order 99.
class UserHeadLayer : public StandInWin {
  public:
    // Null (after deleting it) when init fails.
    static UserHeadLayer* create();
};
