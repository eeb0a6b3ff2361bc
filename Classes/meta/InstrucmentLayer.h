#pragma once

#include <string>

#include "Base/BaseWin.h"
#include "engine/ui/widget.h"

namespace eng::ui {
class Button;
}

// The instrument window: four places, paired in ascending id with the rows of
// Musical_Instruments.json. A free or bought instrument shows a lamp, lit for
// the chosen one; tapping an unlit lamp chooses that instrument, stores it and
// reloads the note sounds at once (the click that follows already sounds with
// it). An unbought instrument with a price shows its gem price: with enough
// gems a confirmation buys it (it is not chosen: its new lamp is), else the
// gem shop opens over the window. A place without an offered instrument, or
// without a row at all, shows text 173 instead of a button.
//
// The window never touches the free trial's state; buying an instrument here
// only takes it out of the trial candidates. It closes from its close button,
// its OK button or a tap outside its panel. The song-selection screen's more
// menu adds it under TAG_SELECT_POPUP.
class InstrucmentLayer : public BaseWin {
  public:
    // The layout's panel, and its direct children the window fills.
    static constexpr int TAG_PANEL = 801;
    static constexpr int TAG_TITLE_TEXT = 501;
    static constexpr int TAG_FIRST_CAPTION = 401;  // 401..404
    static constexpr int TAG_FIRST_BUTTON = 701;   // 701..704, then OK
    static constexpr int TAG_OK_BUTTON = 705;
    static constexpr int kPlaces = 4;

    static constexpr const char* kGemImage = "image/Sp_QL_HuoBi01.png";
    static constexpr const char* kFineLitLamp = "image/Sp_QL_YQdeng02.png";
    static constexpr const char* kFineUnlitLamp = "image/Sp_QL_YQdeng01.png";
    static constexpr const char* kClassicLitLamp = "style_classic_res/Sp_QL_YQdeng02.png";
    static constexpr const char* kClassicUnlitLamp = "style_classic_res/Sp_QL_YQdeng01.png";
    static constexpr const char* kEnglishOkImage = "ui/Bt_QL_ok.png";

    // Null (after deleting it) when init fails (the layout is missing).
    static InstrucmentLayer* create();
    bool init() override;

    // A lamp: on touch end chooses `instrumentId` unless it is chosen already.
    void onChoiceEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type, int instrumentId);
    // A price: on touch end the click, then the confirmation or, with too few
    // gems, the gem shop. Only an instrument sold for gems (type 3) is sold.
    void onBuyEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type, int instrumentId);
    // The confirmation's OK: `sender`, the price button, gives way to an
    // unlit lamp; the gems are paid (an instrument bought already costs
    // nothing) and the purchase stored.
    void onBuySuccess(eng::Ref* sender, int instrumentId, int price);

    // The button of the chosen instrument; null when none is lit.
    eng::ui::Button* getLitButton() const { return litButton_; }

  private:
    // A place whose instrument is not on offer: text 173 where `button` was.
    void showNotOffered(eng::ui::Button* button);
    void showPrice(eng::ui::Button* button, int price, int instrumentId);
    void bindChoice(eng::ui::Widget* button, int instrumentId);

    eng::ui::Button* litButton_ = nullptr;  // in the panel
    std::string litLamp_;
    std::string unlitLamp_;
};
