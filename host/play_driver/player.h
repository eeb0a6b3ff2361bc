#pragma once

#include <optional>
#include <vector>

#include "host/play_driver/touch_script.h"

class MainGame;

namespace eng {
class HeadlessInput;
}

namespace play_driver {

// Whoever plays a game: asked once per frame, before each frame step, to put
// fingers down or lift them through `input`, the real touch dispatch.
// `frame` counts the frame steps of the play screen so far; `game` is the
// play screen on the running scene, null once there is none.
class Player {
  public:
    virtual ~Player() = default;
    virtual void beforeFrame(int frame, const MainGame* game, eng::HeadlessInput& input) = 0;
};

// Plays a touch script (parseTouchScript's order). An up moves the finger to
// its point first when it is elsewhere; an up for a finger that is not down
// is logged by the touch input and skipped.
class ScriptedPlayer : public Player {
  public:
    explicit ScriptedPlayer(std::vector<ScriptedTouch> touches) : touches_(std::move(touches)) {}

    void beforeFrame(int frame, const MainGame* game, eng::HeadlessInput& input) override;

  private:
    std::vector<ScriptedTouch> touches_;
    size_t next_ = 0;
};

// A perfect player. The oldest pending row is played once its bottom has
// come down to H/3: well inside its band (a third of the screen, a row moves
// far less than that in one frame at any speed the game reaches) and with
// its tiles' middles on the screen, and no lower row pending whose band the
// touch could fall in. Each tile of the row is touched at the middle of its
// lowest segment: a normal tile tapped (lifted on the next frame), a long
// tile held until the fill completes it, a big tile tapped once per frame
// until it is finished. Rows are played oldest first, as many per frame as
// have come down; a row left pending (a big tile not finished yet, the hidden
// closing row) stops the frame's play. Nothing is touched while the game is
// paused or over, nor from frame `missAt` on, when one is given: from there
// the rows fall untouched (fingers down then still lift), so the game meets
// its first miss.
class AutoPlayer : public Player {
  public:
    explicit AutoPlayer(std::optional<int> missAt = std::nullopt) : missAt_(missAt) {}

    void beforeFrame(int frame, const MainGame* game, eng::HeadlessInput& input) override;

  private:
    struct Hold {
        int id = 0;
        int rowNumber = 0;
    };

    void liftFingers(const MainGame* game, eng::HeadlessInput& input);
    // Plays the oldest pending row; false when it stays pending or cannot be played yet.
    bool playOldestRow(const MainGame& game, eng::HeadlessInput& input);

    std::vector<int> tapping_;  // fingers that tapped last frame
    std::vector<Hold> holds_;   // fingers holding long tiles
    int nextId_ = 1;
    std::optional<int> missAt_;
};

}  // namespace play_driver
