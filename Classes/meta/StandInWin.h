#pragma once

#include "Base/BaseWin.h"

// A pop-up window of the progression and shop screens that is not built yet:
// a plain panel with its close button, opening and closing as every window.
class StandInWin : public BaseWin {
  public:
    bool init() override;
};
