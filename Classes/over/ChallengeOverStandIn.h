#pragma once

#include "over/BaseOver.h"

// The result screen of a challenge game until the challenge result screens
// exist: after the frame's checks it shows what the game handed over to
// DekaronDataManager as lines of text, and a tap anywhere leads back like the
// back button, naming the challenge's window to reopen on the challenge tab.
class ChallengeOverStandIn : public BaseOver {
  public:
    // The text label's name, in the middle of the window.
    static constexpr const char* kResultLabelName = "result";

    // Null (after deleting it) when init fails.
    static ChallengeOverStandIn* create();
    bool init() override;
};
