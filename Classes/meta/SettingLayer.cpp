/*
 * Fills a settings panel from the stored style and sound state and wires its four buttons. init
 * settles the picture folder first, then paints the current state, translates if needed and binds
 * the listeners, each step finding its control by tag through buttonIn. The listeners act on the
 * end of a touch: the two switches write the new state to DataManager and redraw themselves with
 * the same show methods init used. A style change goes further and swaps the whole scene.
 */
#include "meta/SettingLayer.h"

#include "BridgeAd.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "data/PlayerTypes.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/scene/transition.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace {

const char* const kFineLayout = "ui_file/Set_Win.csb";
const char* const kClassicLayout = "ui_file/CSet_Win.csb";
const char* const kFineFolder = "ui/";
const char* const kClassicFolder = "style_classic_ui/";
const char* const kClassicChosen = "Sp_QL_FG01.png";
const char* const kFineChosen = "Sp_QL_FG02.png";
// The switch shows what a tap turns the sound into.
const char* const kSoundIsOff = "Sp_QLon.png";
const char* const kSoundIsOn = "Sp_QLoff.png";
const char* const kEnglishOk = "Bt_QL_ok.png";
const eng::Color4B kChosenColor(255, 255, 255, 255);
const eng::Color4B kOtherColor(130, 128, 128, 255);

// A child that is missing or not a text is passed over silently, unlike the buttons, whose absence
// buttonIn logs.
void paint(eng::Node* parent, int tag, const eng::Color4B& color) {
    if (auto* text = dynamic_cast<eng::ui::Text*>(parent->getChildByTag(tag))) {
        text->setTextColor(color);
    }
}

void rename(eng::Node* parent, int tag, const char* name) {
    if (auto* text = dynamic_cast<eng::ui::Text*>(parent->getChildByTag(tag))) {
        text->setString(name);
    }
}

}  // namespace

SettingLayer* SettingLayer::create() {
    return eng::createAutoreleased<SettingLayer>([](SettingLayer& win) { return win.init(); });
}

bool SettingLayer::init() {
    if (!BaseWin::init()) {
        return false;
    }
    const bool classic = style_ == STYLE_CLASSIC;
    const char* layout = classic ? kClassicLayout : kFineLayout;
    // Must be set before showStyle, showSoundOn and translate, which all prefix their picture
    // names with it.
    folder_ = classic ? kClassicFolder : kFineFolder;
    eng::Node* panel = addClosableLayoutPanel(layout, TAG_PANEL);
    if (panel == nullptr) {
        return false;
    }
    if (eng::ui::Button* styleSwitch = buttonIn(TAG_STYLE_SWITCH)) {
        styleSwitch->setZoomScale(kStyleSwitchZoom);
    }
    showStyle();
    // The stored flag is read here as music stopped, hence the negation to get the on state.
    showSoundOn(!DataManager::getInstance()->isStopMusic());
    if (eng::ui::Button* rate = buttonIn(TAG_RATE)) {
        rate->setTitleText(JsonManager::getInstance()->getTextString(kRateText));
    }
    if (!DataManager::getInstance()->isChinese()) {
        translate();
    }
    bind(TAG_STYLE_SWITCH, &SettingLayer::onChangeStyleEvt);
    bind(TAG_SOUND_SWITCH, &SettingLayer::onMusicSwitch);
    bind(TAG_RATE, &SettingLayer::onGradeEvt);
    bind(TAG_OK, &SettingLayer::onStartEvt);
    createClose();
    addOutsideTapClose();
    return true;
}

// Looks the control up afresh on each call instead of caching it, so a missing button is logged
// once per use: the style switch, for instance, is asked for by init, showStyle and bind.
eng::ui::Button* SettingLayer::buttonIn(int tag) const {
    auto* button = dynamic_cast<eng::ui::Button*>(root_->getChildByTag(tag));
    if (button == nullptr) {
        eng::log("SettingLayer: the panel has no button %d", tag);
    }
    return button;
}

// Wraps the member function in a lambda that holds this window, so the four listeners share one
// signature and a missing button just leaves its listener unattached.
void SettingLayer::bind(int tag, void (SettingLayer::*listener)(eng::Ref*,
                                                                eng::ui::Widget::TouchEventType)) {
    if (eng::ui::Button* button = buttonIn(tag)) {
        button->addTouchEventListener(
            [this, listener](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                (this->*listener)(sender, type);
            });
    }
}

void SettingLayer::translate() {
    if (eng::ui::Button* styleSwitch = buttonIn(TAG_STYLE_SWITCH)) {
        rename(styleSwitch, TAG_CLASSIC_TEXT, "Classic");
        rename(styleSwitch, TAG_FINE_TEXT, "Exquisite");
    }
    if (eng::ui::Button* ok = buttonIn(TAG_OK)) {
        ok->loadTextureNormal(folder_ + kEnglishOk);
    }
}

// Shows style_, not the stored value, so a caller changes style_ first. In the classic style the
// classic text gets the chosen colour and the other text the grey one. folder_ keeps the folder of
// the style the window was built in, so a flip changes the file name but not the folder.
void SettingLayer::showStyle() {
    eng::ui::Button* styleSwitch = buttonIn(TAG_STYLE_SWITCH);
    if (styleSwitch == nullptr) {
        return;
    }
    const bool classic = style_ == STYLE_CLASSIC;
    styleSwitch->loadTextureNormal(folder_ + (classic ? kClassicChosen : kFineChosen));
    paint(styleSwitch, TAG_CLASSIC_TEXT, classic ? kChosenColor : kOtherColor);
    paint(styleSwitch, TAG_FINE_TEXT, classic ? kOtherColor : kChosenColor);
}

void SettingLayer::showSoundOn(bool on) {
    if (eng::ui::Button* soundSwitch = buttonIn(TAG_SOUND_SWITCH)) {
        soundSwitch->loadTextureNormal(folder_ + (on ? kSoundIsOn : kSoundIsOff));
    }
}

void SettingLayer::onChangeStyleEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    MusicManager::getInstance()->playButton();
    DataManager* data = DataManager::getInstance();
    style_ = style_ == STYLE_CLASSIC ? STYLE_FINE : STYLE_CLASSIC;
    // Stored before the title screen is requested below, because that screen is to be built in the
    // new style.
    data->setStyle(style_);
    showStyle();
    data->setFirstScrollCommonMusic(true);
    data->setFirstScrollRaremusic(true);
    // A null result leaves the running scene in place, but the new style and both scroll flags are
    // already stored by then.
    eng::Scene* title = SceneManager::getInstance()->getScene(SceneManager::SCENE_START, true);
    if (title == nullptr) {
        eng::log("SettingLayer: the title screen could not be built; the window stays");
        return;
    }
    eng::Director::getInstance()->replaceScene(
        eng::TransitionScene::create(eng::TransitionScene::Kind::SlideInFromLeft,
                                     eng::TransitionScene::kDefaultDuration, title));
}

void SettingLayer::onMusicSwitch(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    // Comes before the switch is flipped so that the click is still heard when the tap turns the
    // sound off.
    MusicManager::getInstance()->playButton();
    DataManager* data = DataManager::getInstance();
    // Read once and kept, since the stored value changes on the next line while the picture and
    // the audio call both depend on the old one. With the sound on, wasOn is true: false is
    // stored, the off state is shown and offMusic runs.
    const bool wasOn = data->getMusicSwitch();
    data->setMusicSwitch(!wasOn);
    showSoundOn(!wasOn);
    if (wasOn) {
        data->offMusic();
    } else {
        data->onMusic();
    }
}

void SettingLayer::onGradeEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    MusicManager::getInstance()->playButton();
    BridgeAd::rate();
}

void SettingLayer::onStartEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    MusicManager::getInstance()->playButton();
    createCloseAni();
}
