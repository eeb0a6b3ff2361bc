#pragma once

class MainGame;

namespace play_driver {

// The play screen on the running scene, or null.
MainGame* runningPlayScreen();

}  // namespace play_driver
