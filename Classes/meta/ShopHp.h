#pragma once

#include "meta/StandInWin.h"

// The heart shop window; for now the least the top bar needs. The opener
// adds it under tag 103.
class ShopHp : public StandInWin {
  public:
    // Null (after deleting it) when init fails.
    static ShopHp* create();
};
