#pragma once

#include "meta/StandInWin.h"

// The player card window; for now the least the top bar needs. The opener
// adds it under tag 107.
class PlayerLayer : public StandInWin {
  public:
    // Null (after deleting it) when init fails.
    static PlayerLayer* create();

    // Shows the stored name. The name window calls it on its parent.
    virtual void updateUserName() {}
    // Shows the portrait of imageId. The portrait window calls it on its parent.
    virtual void updateUserHead(int /*imageId*/) {}
};
