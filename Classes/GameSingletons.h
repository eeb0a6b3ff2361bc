#pragma once

// Deletes every singleton of the game, so that the next use builds it afresh
// from the files and the store in place then: the application object (its
// destructor stops the global tick), a global tick left without one, the game-server
// client, scene switching, the song and score data, challenges, player state and, last, the
// design tables they all read; then it forgets the touches the play screen
// holds and the notices the Java part left. What does not exist is skipped.
// Hosts and tests call it between runs, once no screen is left that still
// reads the game's data (the play screen's destructor does). GL thread only.
void releaseGameSingletons();
