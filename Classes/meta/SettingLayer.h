#pragma once

#include "meta/StandInWin.h"

// The settings window; for now a stand-in. The song-selection screen's more
// menu adds it under tag 10001.
class SettingLayer : public StandInWin {
  public:
    // Null (after deleting it) when init fails.
    static SettingLayer* create();
};
