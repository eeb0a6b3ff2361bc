#pragma once

#include <functional>

#include "meta/StandInWin.h"

// The daily tasks window; for now the least its openers need. The opener adds
// it under tag 105 and may ask to hear when it closes.
class TaskLayer : public StandInWin {
  public:
    // Null (after deleting it) when init fails.
    static TaskLayer* create();

    // Called once, when the window closes, before it is removed; empty: none.
    void setCloseFunction(std::function<void()> onClose) { onClose_ = std::move(onClose); }
    void close() override;

  private:
    std::function<void()> onClose_;
};
