#pragma once

#include "meta/StandInWin.h"

// The name entry window of the player card; for now a stand-in panel with its
// close button. The card adds it on itself at z-order 99.
class UserNameLayer : public StandInWin {
  public:
    // Null (after deleting it) when init fails.
    static UserNameLayer* create();
};
