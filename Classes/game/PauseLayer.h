#pragma once

#include "engine/base/geometry.h"
#include "engine/scene/scene.h"

// The pause window on the play screen (tag 222, z-order 10000): a backdrop
// that takes every touch and the pause layout with its resume (701), restart
// (702) and back (703) buttons, which act when the touch ends.
//
// Resume hands the play screen (its parent) the countdown and removes the
// window. Restart builds a new play screen of the same song and game type
// when the player has the hearts of one game (else the heart shop opens on
// this window, tag 103) and, in a challenge, when its entry would admit the
// game; a challenge that would not is left as back leaves it. Back returns to
// the song list on its remembered tab; the abandoned game hands over nothing.
class PauseLayer : public eng::Layer {
  public:
    static constexpr int TAG_PAUSE = 222;
    static constexpr int TAG_RESUME = 701;
    static constexpr int TAG_RESTART = 702;
    static constexpr int TAG_BACK = 703;
    static constexpr int TAG_HP_SHOP = 103;

    // Null (after deleting it) when init fails.
    static PauseLayer* create();
    // False only when the engine layer's init fails; a layout that is missing
    // or lacks a button is logged and leaves the window without it.
    bool init() override;

    // Drops "CloseSelected.png" from the texture cache; every button calls it.
    void cleanData();

  private:
    void onResume();
    void onRestart();
    void onBack();
    // Replaces the play screen with the song list on its remembered tab.
    void backToSongList();

    eng::Size winSize_;
};
