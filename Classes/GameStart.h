#pragma once

// How a host starts and ends the game, on its GL thread. Java calls go to
// whatever VM eng::jni holds when they are made; without one each takes its
// miss path (host/desktop/java starts the desktop's VM before startGame).

// The native start-up entry and the start-up itself: installs the resource
// decryption on the engine's file reader, makes the application object,
// hands the Java VM (or null) to the analytics SDK and runs the application's
// did-finish-launching through the host's life-cycle events. Once per run;
// the logo is the running scene afterwards.
void startGame();

// Deletes the application object, which stops the global tick. Hosts call it
// after the director ended; nothing else happens to the game afterwards.
void stopGame();
