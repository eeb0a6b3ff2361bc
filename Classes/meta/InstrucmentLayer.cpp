/*
 * Turns the four buttons of the layout into lamps, prices or plain texts, and carries a tap
 * through to a choice or a purchase. init decides each place's role from the table and the stored
 * state. A price tap runs from onBuyEvt through the confirmation to onBuySuccess, which puts a
 * lamp in the button's place; lamp taps go to onChoiceEvt. litButton_ remembers the lit lamp so
 * that the next choice can put it out, and the lamp image paths are kept for both of these later
 * steps.
 */
#include "meta/InstrucmentLayer.h"

#include <string>

#include "Base/MessageTips.h"
#include "BaseScene.h"
#include "BridgeAd.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "data/MusicOpern.h"
#include "data/PlayerTypes.h"
#include "engine/base/log.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/scale9_sprite.h"
#include "engine/ui/text.h"
#include "meta/ShopLayer.h"

namespace {

const char* const kClassicLayout = "ui_file/CInstrument_Win.csb";
const char* const kFineLayout = "ui_file/Instrument_Win.csb";
constexpr int kTitleText = 168;
// The captions run in step with the places: place 2 shows text 171 in the child tagged 403.
constexpr int kFirstCaptionText = 169;  // 169..172
constexpr int kNotOfferedText = 173;
constexpr int kConfirmText = 118;
// The only type onBuyEvt lets through; a price of another type just clicks when tapped.
constexpr int kSoldForGems = 3;
// The scene type in which the current layer is tried as the top bar when gems are paid.
constexpr int kSceneSelect = 2;
const char* const kNotOfferedFont = "Arial";
constexpr float kNotOfferedFontSize = 26;
constexpr float kGemScale = 0.7f;
constexpr float kGemX = 52;
constexpr float kClassicPriceX = 68;
constexpr float kFinePriceX = 76;

void setText(eng::Node* panel, int tag, int textId) {
    // A missing child or one of another class gives null here, and the layout is left as it is.
    if (auto* text = dynamic_cast<eng::ui::Text*>(panel->getChildByTag(tag))) {
        text->setString(JsonManager::getInstance()->getTextString(textId));
    }
}

}  // namespace

InstrucmentLayer* InstrucmentLayer::create() {
    return eng::createAutoreleased<InstrucmentLayer>(
        [](InstrucmentLayer& win) { return win.init(); });
}

bool InstrucmentLayer::init() {
    if (!BaseWin::init()) {
        return false;
    }
    const bool classic = style_ == STYLE_CLASSIC;
    const char* layout = classic ? kClassicLayout : kFineLayout;
    eng::Node* panel = addClosableLayoutPanel(layout, TAG_PANEL);
    if (panel == nullptr) {
        return false;
    }
    // Stored before the loop below uses them; onChoiceEvt and onBuySuccess need them again long
    // after init.
    litLamp_ = classic ? kClassicLitLamp : kFineLitLamp;
    unlitLamp_ = classic ? kClassicUnlitLamp : kFineUnlitLamp;

    setText(panel, TAG_TITLE_TEXT, kTitleText);
    for (int place = 0; place < kPlaces; ++place) {
        setText(panel, TAG_FIRST_CAPTION + place, kFirstCaptionText + place);
    }

    DataManager* data = DataManager::getInstance();
    const auto& rows = JsonManager::getInstance()->getInstrument();  // ascending id
    auto row = rows.begin();
    for (int place = 0; place < kPlaces; ++place) {
        auto* button =
            dynamic_cast<eng::ui::Button*>(panel->getChildByTag(TAG_FIRST_BUTTON + place));
        // The row is used up before the button is checked, so a missing button does not shift the
        // later places. With ids 1, 2, 3 and no button 702, button 703 still gets id 3. Once the
        // rows run out the place has no instrument.
        const DataInstrument* instrument = row != rows.end() ? (row++)->second : nullptr;
        if (button == nullptr) {
            eng::log("InstrucmentLayer: layout %s has no button %d", layout,
                     TAG_FIRST_BUTTON + place);
            continue;
        }
        // Comes before the test for the chosen instrument: one that is chosen but not on offer
        // shows the text, and litButton_ stays null.
        if (instrument == nullptr || instrument->available == 0) {
            showNotOffered(button);
            continue;
        }
        const int id = instrument->ID;
        const int price = static_cast<int>(instrument->price);
        // Tested before price and purchase, so the chosen instrument shows a lit lamp even when it
        // has a price and is not bought.
        if (id == data->getInstrument()) {
            // The lamp takes its texture's own size; otherwise it would be stretched to the size
            // the layout gives the button.
            button->setScale9Enabled(false);
            button->ignoreContentAdaptWithSize(true);
            button->loadTextureNormal(litLamp_);
            litButton_ = button;
            bindChoice(button, id);
        } else if (instrument->price == 0 || data->isBuyInstrument(id)) {
            button->setScale9Enabled(false);
            button->ignoreContentAdaptWithSize(true);
            button->loadTextureNormal(unlitLamp_);
            bindChoice(button, id);
        } else {
            showPrice(button, price, id);
        }
    }

    if (auto* ok = dynamic_cast<eng::ui::Button*>(panel->getChildByTag(TAG_OK_BUTTON))) {
        // The image is swapped only in the fine style and for a language other than Chinese;
        // otherwise the layout's own image stays.
        if (!classic && !data->isChinese()) {
            ok->loadTextureNormal(kEnglishOkImage);
        }
        ok->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            if (type == eng::ui::Widget::TouchEventType::Ended) {
                MusicManager::getInstance()->playButton();
                createCloseAni();
            }
        });
    }
    createClose();
    createBeginAni();

    addOutsideTapClose();
    return true;
}

void InstrucmentLayer::showNotOffered(eng::ui::Button* button) {
    // The parent and the position are taken from the button before it is removed, since removal
    // may destroy it.
    eng::Node* parent = button->getParent();
    eng::Label* label = eng::Label::createWithSystemFont(
        JsonManager::getInstance()->getTextString(kNotOfferedText), kNotOfferedFont,
        kNotOfferedFontSize);
    if (label != nullptr) {
        label->setColor(eng::Color3B(255, 165, 255));
        label->setPosition(button->getPosition());
        parent->addChild(label);
    }
    button->removeFromParent();
}

void InstrucmentLayer::showPrice(eng::ui::Button* button, int price, int instrumentId) {
    const float middle = button->getContentSize().height / 2;
    if (eng::Sprite* gem = eng::Sprite::create(kGemImage)) {
        gem->setScale(kGemScale);
        // The gem hangs on the normal-state image rather than on the button, and so follows that
        // image.
        gem->setPosition(eng::Vec2(kGemX, middle));
        button->getRendererNormal()->addChild(gem);
    }
    if (eng::Label* title = button->getTitleLabel()) {
        // Anchored at its left edge, the number grows to the right: 5 and 500 start at the same x,
        // clear of the gem.
        title->setAnchorPoint(eng::Vec2(0, 0.5f));
        title->setPosition(
            eng::Vec2(style_ == STYLE_CLASSIC ? kClassicPriceX : kFinePriceX, middle));
    }
    button->setTitleText(std::to_string(price));
    // Only the id is captured; onBuyEvt looks the row up again when the tap comes.
    button->addTouchEventListener(
        [this, instrumentId](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            onBuyEvt(sender, type, instrumentId);
        });
}

void InstrucmentLayer::bindChoice(eng::ui::Widget* button, int instrumentId) {
    // onChoiceEvt casts the sender to a Button unchecked, so only Buttons may be bound here
    // although the parameter is a Widget.
    button->addTouchEventListener(
        [this, instrumentId](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            onChoiceEvt(sender, type, instrumentId);
        });
}

void InstrucmentLayer::onChoiceEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type,
                                   int instrumentId) {
    if (type != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    DataManager* data = DataManager::getInstance();
    // A tap on the lit lamp ends here, without a click or a reload.
    if (instrumentId == data->getInstrument()) {
        return;
    }
    auto* chosen = static_cast<eng::ui::Button*>(sender);
    chosen->loadTextureNormal(litLamp_);
    // Null when no place showed the chosen instrument, for example because it is not on offer.
    if (litButton_ != nullptr) {
        litButton_->loadTextureNormal(unlitLamp_);
    }
    litButton_ = chosen;

    // The progress bar stays up during the reload. A return added before removeToProgressBar would
    // leave it on the screen.
    BridgeAd::addToProgressBar();
    data->setInstrument(instrumentId);
    MusicOpern::GetInstance()->infoMusicMap();
    MusicManager::getInstance()->playButton();
    BridgeAd::removeToProgressBar();
}

void InstrucmentLayer::onBuyEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type,
                                int instrumentId) {
    if (type != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    MusicManager::getInstance()->playButton();
    const DataInstrument* instrument = JsonManager::getInstance()->getInstrumentWithID(instrumentId);
    if (instrument == nullptr || instrument->type != kSoldForGems) {
        return;
    }
    // Gems equal to the price are enough: at a price of 300, 300 gems lead to the confirmation and
    // 299 to the shop.
    if (DataManager::getInstance()->getHonor() < instrument->price) {
        // The window waits under the shop.
        ShopLayer::openOnShortage(ShopLayer::SHOP_DIAMOND, ShopLayer::TAG_SHOP_LAYER, 0);
        return;
    }
    // The box keeps the window and the button alive for its call-back.
    eng::RefPtr<InstrucmentLayer> window(this);
    eng::RefPtr<eng::Ref> button(sender);
    // Fixed at the tap, so the confirmation charges this amount whatever happens while it is open.
    const int price = static_cast<int>(instrument->price);
    MessageTips::create(
        JsonManager::getInstance()->getTextString(kConfirmText),
        [window, button, instrumentId, price] {
            window->onBuySuccess(button.get(), instrumentId, price);
        },
        nullptr);
}

void InstrucmentLayer::onBuySuccess(eng::Ref* sender, int instrumentId, int price) {
    auto* priceButton = static_cast<eng::ui::Button*>(sender);
    eng::Node* parent = priceButton->getParent();
    // The call-back's reference keeps a replaced button alive but without a parent. Returning here
    // stops a second confirmation from adding another lamp or paying again.
    if (parent == nullptr) {
        return;  // replaced already
    }
    eng::ui::Button* lamp = eng::ui::Button::create(unlitLamp_);
    lamp->setPosition(priceButton->getPosition());
    bindChoice(lamp, instrumentId);
    // The lamp takes over the z-order and the tag, so a search for tags 701 to 704 still finds the
    // place's button.
    parent->addChild(lamp, priceButton->getLocalZOrder(), priceButton->getTag());
    priceButton->removeFromParent();

    DataManager* data = DataManager::getInstance();
    // If the instrument was bought while the box was open, the place still gets its lamp but no
    // gems are taken.
    if (!data->isBuyInstrument(instrumentId)) {
        SceneManager* scenes = SceneManager::getInstance();
        auto* topBar = scenes->getCurSceneType() == kSceneSelect
                           ? dynamic_cast<BaseScene*>(scenes->getCurSceneLayer())
                           : nullptr;
        // One branch or the other runs, so the price is taken once. The cast also gives null when
        // the current layer is not a BaseScene, and the payment then goes straight to the data.
        if (topBar != nullptr) {
            topBar->updateHonorNumber(-price);
        } else {
            data->addGold(-price);
        }
        data->buyInstrument(instrumentId);
    }
    // Stands outside the purchase test, so it also runs for an instrument that was bought already.
    data->removeLockInstrumentWithID(instrumentId);
}
