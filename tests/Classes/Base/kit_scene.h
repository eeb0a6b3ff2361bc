#pragma once

// A test scene that holds every piece of the game's UI kit at once, each in a
// place of its own on a plain background, so a real renderer can show them
// all in one picture. The top bar runs along the top; under it the four
// full-window pieces (a pop-up window, the older pop-up layer, the exit dialog
// and a message box) stand in a row at a quarter of their size; the small
// pieces share the lower half.

#include "engine/base/color.h"
#include "engine/base/geometry.h"

namespace eng {
class Node;
class Scene;
class Sprite;
namespace ui {
class Layout;
}
}  // namespace eng

class BaseLayer;
class BaseScene;
class BaseWin;
class CListView;
class CircleTips;
class CursorTextField;
class DialogueTipForAndroid;
class ExplainTips;
class FrameAction;
class LabelTo;
class MessageTips;

namespace kit_scene {

// The scene's own colour, behind every piece.
const eng::Color3B kBackground(58, 84, 108);
// After this many seconds of frames every opening animation is over, while
// the shakes, the badge's bounce, the list's scroll, the frame animation and
// the cursor's blink still run (the cursor is fully shown at whole seconds).
constexpr float kSettleSeconds = 1.0f;
// The four full-window pieces are shown at this scale, side by side.
constexpr float kPopUpScale = 0.25f;

// The pieces, all owned by the scene's node tree.
struct KitPieces {
    BaseScene* topBar = nullptr;  // a full-window layer; its bar at the top
    BaseWin* window = nullptr;
    BaseLayer* heartLayer = nullptr;
    DialogueTipForAndroid* exitDialog = nullptr;  // with an ad picture in its frame
    MessageTips* messageBox = nullptr;            // the purchase-success box
    eng::ui::Layout* pageDots = nullptr;
    eng::ui::Layout* pageSegments = nullptr;
    CListView* list = nullptr;    // scrolling, so its indicator shows
    CircleTips* badge = nullptr;  // on a button, with a number
    ExplainTips* itemTips = nullptr;
    ExplainTips* boxTips = nullptr;
    eng::Sprite* shaken = nullptr;         // running a Shake
    eng::Sprite* fallingOff = nullptr;     // running a FallOffShake
    CursorTextField* textField = nullptr;  // with typed text and its cursor
    FrameAction* animation = nullptr;      // looping four frames
    LabelTo* labelTo = nullptr;            // empty by design: it draws nothing
};

// Builds the kit into `scene`, which must be the director's running scene
// (the exit dialog and the message box put themselves there). Needs the
// game's tables, a key-value store (the purses, hearts and experience are set
// here) and the generated art in the search paths. It also copies the logo
// into the writable path as the ad picture the Java part would have fetched,
// and caches the animation's frames under "kit_logo1.png" to "kit_logo4.png";
// the owner clears the sprite-frame cache. Null members mean a piece could
// not be built (its picture is missing, logged by the engine).
KitPieces addKit(eng::Scene* scene);

// Shows `box`, a message box just created on the running scene, in the
// message box's place at kPopUpScale. Nothing for null.
void placeMessageBox(MessageTips* box);

}  // namespace kit_scene
