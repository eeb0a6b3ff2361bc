// The classic reminder rows: two buttons built in code that slide in from
// the left, one after the other, and blink in opposite phase while they
// offer something.
#include "data/DataManager.h"
#include "engine/action/composite_actions.h"
#include "engine/action/ease_actions.h"
#include "engine/action/instant_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/scale9_sprite.h"
#include "engine/ui/text.h"
#include "over/BaseOver.h"

namespace {

constexpr float kContainerHeight = 180;
constexpr float kContainerY = 0.28f;  // of the window height
constexpr float kPressZoom = 0.03f;
constexpr float kTextFontSize = 28;
// From the button's right part to the text's middle: an offer leaves room
// for the picture's gift mark, a row that is done stands nearer the middle.
constexpr float kOfferTextInset = 63;
constexpr float kIdleTextInset = 20;

int baseTag(int row) {
    return row == 1 ? BaseOver::TAG_CLASSIC_FIRST_ROW : BaseOver::TAG_CLASSIC_SECOND_ROW;
}

}  // namespace

// The window's width cancels out once the row is in place. A button 700 wide in a window of 720
// gives 700 - 360 - 63 = 277 from its left edge; that edge ends at x 20, so the text stands at
// 297, which is 63 left of the window's middle for a button of another width too.
float BaseOver::classicOfferTextX(int row) {
    return rowAt(row)->button->getContentSize().width - winSize_.width / 2 - kOfferTextInset;
}

// The same sum with the smaller inset: 20 points left of the window's middle once the row has slid
// in.
float BaseOver::classicIdleTextX(int row) {
    return rowAt(row)->button->getContentSize().width - winSize_.width / 2 - kIdleTextInset;
}

// Builds both rows, lets the shared code choose their offers, and only then moves them out of the
// window and starts the entry. The choice comes first because the pictures of the entering rows
// depend on which of them blink.
void BaseOver::createCommonReminder() {
    eng::ui::Layout* container = eng::ui::Layout::create();
    container->setContentSize(eng::Size(winSize_.width, kContainerHeight));
    container->setPosition(eng::Vec2(0, kContainerY * winSize_.height));
    addChild(container, 0, TAG_CLASSIC_ROWS);

    // Both rows hang on the container's right edge, the first by its top corner and the second by
    // its bottom corner.
    const struct {
        eng::Vec2 anchor;
        eng::Vec2 position;
    } places[] = {
        {eng::Vec2(1, 1), eng::Vec2(winSize_.width, kContainerHeight)},
        {eng::Vec2(1, 0), eng::Vec2(winSize_.width, 0)},
    };
    for (int row : {1, 2}) {
        eng::ui::Button* button = eng::ui::Button::create(kClassicRowImage);
        button->setPressedActionEnabled(true);
        button->setZoomScale(kPressZoom);
        button->setAnchorPoint(places[row - 1].anchor);
        button->setPosition(places[row - 1].position);
        button->setTouchEnabled(false);
        container->addChild(button, 0, baseTag(row));
        // A filler text: an offer or the countdown writes the real line, and a row without either
        // is hidden.
        eng::ui::Text* text = eng::ui::Text::create("123", kClassicFont, kTextFontSize);
        // The button serves as panel and button in one. The row must be stored before the next
        // line, because classicOfferTextX reads the button's width through rowAt. The saved text
        // position stays zero, as classic rows compute theirs.
        rows_[row - 1] = ReminderRow{button, text, button, false, eng::Vec2()};
        text->setPosition(eng::Vec2(classicOfferTextX(row), button->getContentSize().height / 2));
        button->getRendererNormal()->addChild(text);
    }

    DataManager::getInstance()->updateCurDayData();
    vedioRow_ = 0;
    if (!offerOnFirstRow())
        hideRow(1);
    setUpGiftRow();

    for (int row : {1, 2}) {
        ReminderRow& target = rows_[row - 1];
        // The anchor is the right edge, so x 0 puts the whole row just left of the window.
        // createReminderAni then moves it by one window width.
        target.button->setPositionX(0);
        target.button->setOpacity(0);
        if (!target.blinks) {
            target.button->loadTextureNormal(kClassicRowIdleImage);
            target.text->setPositionX(classicIdleTextX(row));
        }
    }
    // Runs whether or not a row blinks now; updateColor skips idle rows, and the gift row can
    // begin to blink later.
    schedule([this](float dt) { updateColor(dt); }, kBlinkInterval, "blink");
    createReminderAni(1);
}

// The fine style keeps just the flag. In the classic style the button's tag also remembers the
// blink phase, so it goes back to the base tag together with the matching picture and the next
// tick starts from a known phase.
void BaseOver::setRowBlinking(int row, bool blinks) {
    ReminderRow& target = *rowAt(row);
    target.blinks = blinks;
    if (style_ != STYLE_CLASSIC)
        return;
    target.button->setTag(baseTag(row));
    target.button->loadTextureNormal(blinks ? kClassicRowImage : kClassicRowIdleImage);
}

// With both rows at their base tags, the first tick gives row 1 the plain picture and row 2 the
// lit one and sets both lit tags. The second tick swaps the pictures and restores the base tags.
void BaseOver::updateColor(float) {
    // The rows light up in turns: the first shows its lit picture while the
    // second shows its plain one, and the other way round.
    const struct {
        int row;
        int litTag;
        const char* imageWhenLit;
        const char* imageWhenPlain;
    } phases[] = {
        {1, TAG_CLASSIC_FIRST_ROW_LIT, kClassicRowImage, kClassicRowLitImage},
        {2, TAG_CLASSIC_SECOND_ROW_LIT, kClassicRowLitImage, kClassicRowImage},
    };
    for (const auto& phase : phases) {
        ReminderRow& target = rows_[phase.row - 1];
        if (!target.blinks)
            continue;
        if (target.button->getTag() == baseTag(phase.row)) {
            target.button->setTag(phase.litTag);
            target.button->loadTextureNormal(phase.imageWhenLit);
        } else {
            target.button->setTag(baseTag(phase.row));
            target.button->loadTextureNormal(phase.imageWhenPlain);
        }
    }
}

// Slides and fades one row in. Row 1 also carries a separate delay that starts row 2, so the
// second entry does not wait for the first slide to end; the call for row 2 starts nothing
// further.
void BaseOver::createReminderAni(int row) {
    eng::ui::Button* button = rows_[row - 1].button;
    button->runAction(eng::Spawn::create({
        eng::EaseSineOut::create(
            eng::MoveBy::create(kRowSlideSeconds, eng::Vec2(winSize_.width, 0))),
        eng::FadeIn::create(kRowFadeSeconds),
    }));
    if (row == 1) {
        button->runAction(eng::Sequence::create({
            eng::DelayTime::create(kSecondClassicRowDelay),
            eng::CallFunc::create([this] { createReminderAni(2); }),
        }));
    }
}
