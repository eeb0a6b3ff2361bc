#pragma once

namespace eng {
class Node;
}
class ShopHp;

// The one way into a classic game, shared by every screen that starts one
// (the song lists, the pause window's restart, the result screen's replay and
// next song). Only the hearts are compared here; the play screen takes them at
// the first tap. GL thread only.
namespace ClassicGameStart {

// The heart shop's tag, on whichever node the starter opens it.
constexpr int TAG_SHOP_HP = 103;

// Whether the current hearts (refilled first) reach the cost of a game
// (Initialize.json 126).
bool hasHeartsForGame();

// Adds a heart shop to `parent` under TAG_SHOP_HP at z-order 0, unless one is
// already there. The new shop, or null when one was there, `parent` is null
// or the shop could not be built.
ShopHp* openHeartShop(eng::Node* parent);

// Replaces the running scene by a new play screen that moves in from the top
// (0.3 s). The play screen takes the rows MusicOpern holds. False, logged,
// when no play screen could be built; the running scene then stays.
bool enterPlayScreen();

// A chosen catalogue song: with enough hearts the game-start sound, the song
// as the game to start, the classic game type, its score parsed and the play
// screen; otherwise the heart shop on the current screen layer. True when the
// play screen is on its way.
bool startClassicGame(int configureId);

}  // namespace ClassicGameStart
