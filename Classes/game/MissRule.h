#pragma once

enum class GameType : int;

// What a miss does: a wrong tap, or a tile that left the field untapped.
enum class MissOutcome {
    Absorbed,     // an ignore-miss charge takes it; the charge is used up
    ComboBroken,  // the combo breaks, the game goes on
    GameLost,     // the combo breaks and the game is lost
};

// The outcome of a miss with `ignoreMissCharges` charges left in a game of
// `type`: a charge absorbs it; without one the combo breaks, and a game that
// is lost at its first miss (lostAtFirstMiss) is lost.
MissOutcome missOutcome(int ignoreMissCharges, GameType type);

// ZeroError and HandSpeed games are lost at the first miss no charge absorbs.
bool lostAtFirstMiss(GameType type);
