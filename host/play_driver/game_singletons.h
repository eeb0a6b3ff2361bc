#pragma once

class MainGame;

namespace play_driver {

// The play screen on the running scene, or null.
MainGame* runningPlayScreen();

// Deletes the game's singletons (scene switching, sound, score and note
// table, challenges, player state, design tables); the next use builds them
// afresh from the files and the store in place then.
void releaseGameData();

}  // namespace play_driver
