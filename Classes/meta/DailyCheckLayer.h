#pragma once

#include "meta/StandInWin.h"

// The daily sign-in window; for now the least the title screen needs. The
// title adds it without a tag when today's sign-in is not done.
class DailyCheckLayer : public StandInWin {
  public:
    // Null (after deleting it) when init fails.
    static DailyCheckLayer* create();
};
