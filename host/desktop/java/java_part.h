#pragma once

#include <string>

namespace host {

// The jar of the desktop stand-in of the phone's Java part, as built.
extern const char* const kJavaPartJar;

// Starts the game the way the phone does, with a Java part: when `jarPath` is
// not empty, an embedded Java VM is started on it first (its bridge class
// gets the game's native methods, and the engine's back key goes to the Java
// part, which hands it to the game as the phone's activity does); then
// startGame() (Classes/GameStart.h). Without a jar, or when the VM does not
// start (logged), every Java call of the game takes its miss path. Call once,
// on the GL thread; stopGame() ends it.
void startGameWithJava(const std::string& jarPath);

}  // namespace host
