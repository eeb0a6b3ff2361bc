#pragma once

#include <string>

#include "Base/BaseWin.h"
#include "engine/ui/widget.h"

namespace eng::ui {
class Button;
}

// The settings window of the song-selection screen, which adds it under tag
// 10001: the interface-style switch, the sound switch, a rate button and OK.
//
// Every change is stored, or applied to the audio engine, before its handler
// returns; there is no apply step. Switching the style also clears the kept
// scroll positions of both song lists and replaces the running scene with the
// title screen built in the new style, so the window leaves with its scene.
// The window opens without a scale-in; its close button, OK and a touch that
// ends outside the panel close it. A layout control that is missing is logged
// and left out; a missing layout, panel or close button fails init.
class SettingLayer : public BaseWin {
  public:
    static constexpr int TAG_PANEL = 801;
    static constexpr int TAG_STYLE_SWITCH = 777;
    static constexpr int TAG_CLASSIC_TEXT = 401;  // children of the style switch
    static constexpr int TAG_FINE_TEXT = 402;
    static constexpr int TAG_SOUND_SWITCH = 701;
    static constexpr int TAG_RATE = 702;
    static constexpr int TAG_OK = 704;
    static constexpr int kRateText = 122;  // Text.json
    static constexpr float kStyleSwitchZoom = 0.1f;

    // Null (after deleting it) when init fails.
    static SettingLayer* create();
    bool init() override;

    // Button listeners; each acts when the touch ends.
    // Flips the stored style, shows it on the switch, sends both song lists
    // back to their start and slides the new title screen in from the left.
    void onChangeStyleEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // Flips the stored sound switch and mutes or restores both volumes; the
    // click plays at the volume before the switch.
    void onMusicSwitch(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // Opens the store page to rate the game.
    void onGradeEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // Closes the window with its closing animation.
    void onStartEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    // "style_classic_ui/" when the window was built in the classic style, else
    // "ui/": the folder of the switch and button pictures.
    const std::string& getPictureFolder() const { return folder_; }

  private:
    eng::ui::Button* buttonIn(int tag) const;
    void bind(int tag, void (SettingLayer::*listener)(eng::Ref*, eng::ui::Widget::TouchEventType));
    void showStyle();
    void showSoundOn(bool on);
    void translate();

    std::string folder_;
};
