#pragma once

#include "engine/scene/scene.h"

// The result screens' base. For now the least the end of a game needs:
// create() builds a result layer for the current game type, logs which screen
// it stands for and shows what the game handed over as lines of text (a
// classic game's DataManager::getGameOverData, a challenge's record in
// DekaronDataManager), and a tap anywhere leads back to the song list; the
// four result screens replace this.
class BaseOver : public eng::Layer {
  public:
    // The text label's name, in the middle of the window.
    static constexpr const char* kResultLabelName = "result";

    // Null for a game type outside 100..103 (or a failed init).
    static BaseOver* create();

    bool init() override;

  private:
    // The song list, sliding in from the left; nothing when it cannot be built.
    void back();
};
