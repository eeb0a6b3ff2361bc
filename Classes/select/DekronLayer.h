#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/scene/scene.h"

// The song-selection screen's challenge tab. For now an empty layer that
// keeps what the screen hands it; the tab itself replaces this.
class DekronLayer : public eng::Layer {
  public:
    // Null (after deleting it) when init fails.
    static DekronLayer* create();

    // Run after a challenge reward was collected; a new one replaces the old.
    void addGetRewardListener(std::function<void()> listener) { rewardListener_ = std::move(listener); }
    const std::function<void()>& getRewardListener() const { return rewardListener_; }
    // The challenge window to open on the tab (102, 103); opens nothing yet.
    void showWinWithType(int type) { shownWinType_ = type; }
    int getShownWinType() const { return shownWinType_; }
    // The remaining seconds of the mode's open or closed phase; none yet.
    float getTimeWithID(int /*mode*/) const { return 0; }
    // The text the mode's state label shows; none yet.
    std::string getOffString(int /*mode*/) const { return {}; }

  private:
    std::function<void()> rewardListener_;
    int shownWinType_ = 0;
};
