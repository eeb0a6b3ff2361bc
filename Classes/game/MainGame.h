#pragma once

#include "engine/scene/scene.h"

// The play screen's main layer. For now the least the shell needs: it can be
// built, and pauseGame() logs; the play screen itself replaces this.
class MainGame : public eng::Layer {
  public:
    // Null (after deleting it) when init fails.
    static MainGame* create();

    bool init() override;
    // Pauses a running game (the pause window); the application calls it when
    // it goes to the background on the play screen.
    void pauseGame();
};
