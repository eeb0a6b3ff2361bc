/*
 * Builds a plain 500 by 400 panel in the middle of the window, with a close button near its top
 * right corner.
 */
#include "meta/StandInWin.h"

#include "engine/ui/button.h"
#include "engine/ui/layout.h"

bool StandInWin::init() {
    if (!BaseWin::init()) {
        return false;
    }
    eng::ui::Layout* panel = eng::ui::Layout::create();
    panel->setContentSize(eng::Size(500, 400));
    panel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    panel->setPosition(eng::Vec2(winSize_.width / 2, winSize_.height / 2));
    panel->setBackgroundColorType(eng::ui::Layout::BackgroundColorType::Solid);
    panel->setBackgroundColor(eng::Color3B(40, 44, 52));
    panel->setTouchEnabled(true);
    eng::ui::Button* closeButton = eng::ui::Button::create("CloseSelected.png");
    closeButton->setTag(TAG_CLOSE_BUTTON);
    closeButton->setPosition(eng::Vec2(470, 370));
    panel->addChild(closeButton);
    addChild(panel);
    setRoot(panel);
    // By now the panel is the root and holds the tagged close button; keep that order, with the
    // opening animation last.
    createClose();
    createBeginAni();
    return true;
}
