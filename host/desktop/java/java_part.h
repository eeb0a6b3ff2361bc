#pragma once

#include <string>

namespace host {

// The jar of the desktop stand-in of the phone's Java part, as built.
extern const char* const kJavaPartJar;

// When the simulated store answers a purchase: after a short wall time (a
// person in a window), or after a fixed number of game frames (headless, so
// that a scripted run's purchases land on the same frame every run; the host
// then calls javaPartFrameBegins() before every frame).
enum class StoreTiming { WallTime, Frames };

// The store's delay under StoreTiming::Frames: 0.3 s of game time.
constexpr int kStoreAnswerFrames = 18;

// Starts an embedded Java VM on `jarPath` (its bridge class gets the game's
// native methods, and the engine's back key goes to the Java part, which
// hands it to the game as the phone's activity does). False, logged, when
// the jar is empty or the VM does not start: every Java call of the game then
// takes its miss path. A process can start one VM; call once, on the GL thread.
bool startJavaPart(const std::string& jarPath, StoreTiming timing);

// Starts the game the way the phone does: startJavaPart(), then startGame()
// (Classes/GameStart.h). stopGame() ends it.
void startGameWithJava(const std::string& jarPath, StoreTiming timing);

// Under StoreTiming::Frames, on the GL thread before each frame: the store
// answers due by this frame are handed to the game before the call returns.
// Does nothing without a started Java part.
void javaPartFrameBegins();

// Whether a store answer counted in frames is still to come (false without a
// started Java part).
bool javaPartAwaitsStoreAnswers();

}  // namespace host
