/*
 * Shows a dialog over the running scene that asks whether to leave the game, with three buttons
 * and, when a file name is given, an advertising picture that opens a link. addTip is the way in:
 * it toggles a dialog already there or creates one, and init then builds the whole node tree and
 * places it from the measured sizes. The listeners capture the dialog and pass touches on to its
 * event methods. Closing and the picture's entrance run through one-shot timers, and the tags on
 * the scene and the frame are how later calls find these nodes again.
 */
#include "DialogueTipForAndroid.h"

#include <array>
#include <functional>

#include "BridgeAd.h"
#include "engine/action/composite_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/director.h"
#include "engine/platform/device.h"
#include "engine/platform/file_utils.h"
#include "engine/scene/label.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"

namespace {

const char* const kButtonImage = "android_backbutton.png";
const char* const kFrameImage = "android_kuang.png";
const char* const kFont = "Arial";
constexpr float kTitleFontSize = 60;
constexpr float kButtonFontSize = 35;
constexpr float kPictureScale = 0.81f;
constexpr float kFrameRaise = 40;
constexpr int kButtonLabelZOrder = 3;
const eng::Color4B kButtonTextColor(19, 93, 215, 255);

const std::array<eng::Color3B, 5> kAccentColors = {{
    {65, 166, 244},
    {244, 208, 65},
    {169, 65, 244},
    {244, 65, 125},
    {106, 244, 65},
}};

// The numbers only mark progress: the last one in the log shows how far init came. They rise
// unevenly and are not a count of steps.
void logStage(int stage) {
    eng::log("DialogueTipForAndroid::init %d", stage);
}

eng::ui::ImageView* createButton(
    const std::function<void(eng::Ref*, eng::ui::Widget::TouchEventType)>& listener) {
    eng::ui::ImageView* button = eng::ui::ImageView::create(kButtonImage);
    button->setColor(eng::Color3B(255, 255, 255));
    button->setTouchEnabled(true);
    button->addTouchEventListener(listener);
    return button;
}

// Centres the label in the button's own coordinates but does not attach it; the caller must add it
// to the same button it passed in.
eng::Label* createButtonLabel(const std::string& text, eng::Node* button) {
    eng::Label* label = eng::Label::createWithSystemFont(text, kFont, kButtonFontSize);
    label->setTextColor(kButtonTextColor);
    const eng::Size size = button->getContentSize();
    label->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    return label;
}

}  // namespace

// Returns the dialog only when this call created it. Null also covers the toggle of an existing
// dialog, so it does not mean that nothing is on screen.
DialogueTipForAndroid* DialogueTipForAndroid::addTip(const std::string& adImageFile,
                                                     const std::string& adLink) {
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* running = director->getRunningScene();
    // During a scene change the dialog would be attached to the scene that is about to go, so the
    // request is dropped.
    if (director->isSceneChangePending() || running == nullptr) {
        eng::log("DialogueTipForAndroid in replacing");
        return nullptr;
    }
    if (eng::Node* shown = running->getChildByTag(TAG_EXIT_DIALOG)) {
        // A second call hides the dialog and a third shows it again. It stays in the scene
        // meanwhile with its first picture and link; the new arguments are ignored.
        shown->setVisible(!shown->isVisible());
        return nullptr;
    }
    eng::log("DialogueTipForAndroid Create");
    DialogueTipForAndroid* dialog = eng::createAutoreleased<DialogueTipForAndroid>(
        [&](DialogueTipForAndroid& tip) { return tip.init(adImageFile, adLink); });
    // Null here means that init returned false; nothing is added to the scene then.
    if (dialog != nullptr) {
        // The same number serves as drawing order and as tag; the lookup above relies on the tag.
        running->addChild(dialog, TAG_EXIT_DIALOG, TAG_EXIT_DIALOG);
    }
    return dialog;
}

bool DialogueTipForAndroid::init(const std::string& adImageFile, const std::string& adLink) {
    logStage(80);
    if (!eng::Layer::init()) {
        return false;
    }
    winSize_ = eng::Director::getInstance()->getWinSize();
    title_ = "EXIT THE GAME?";
    yesText_ = "YES";
    noText_ = "NO";
    moreText_ = "MORE";
    // The draw is 1 to 5 and the index 0 to 4, so a 5 picks the last colour. A change to the
    // number of colours must change this range too.
    accentColor_ = kAccentColors[static_cast<std::size_t>(eng::random().intInRange(1, 5) - 1)];
    adLink_ = adLink;
    adImageFile_ = adImageFile;
    logStage(91);

    // The backdrop swallows every touch under the dialog.
    eng::ui::Layout* backdrop = eng::ui::Layout::create();
    backdrop->setContentSize(winSize_);
    backdrop->setBackgroundColorType(eng::ui::Layout::BackgroundColorType::Solid);
    backdrop->setBackgroundColor(eng::Color3B(0, 0, 0));
    backdrop->setBackgroundColorOpacity(200);
    backdrop->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    backdrop->setTouchEnabled(true);
    addChild(backdrop);
    logStage(106);

    eng::ui::ImageView* picture = nullptr;
    if (!adImageFile.empty()) {
        eng::log("file is exist");
        picture =
            eng::ui::ImageView::create(eng::FileUtils::instance().getWritablePath() + adImageFile);
        if (picture->getFile().empty()) {
            picture = nullptr;  // not loaded: the dialog without a picture
        } else {
            picture->setTouchEnabled(true);
            picture->addTouchEventListener(
                [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                    event_touchPic(sender, type);
                });
        }
    }
    logStage(117);

    eng::ui::Layout* bar = eng::ui::Layout::create();
    bar->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    addChild(bar);
    logStage(124);
    eng::ui::ImageView* yes = createButton(
        [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { event_OK(sender, type); });
    bar->addChild(yes);
    logStage(148);
    eng::ui::ImageView* no =
        createButton([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            event_Cancel(sender, type);
        });
    bar->addChild(no);
    logStage(151);
    eng::ui::ImageView* more =
        createButton([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            event_More(sender, type);
        });
    bar->addChild(more);
    logStage(153);

    // The three buttons share one image, so the size of this one stands for all.
    const eng::Size buttonSize = yes->getContentSize();
    bar->setContentSize(eng::Size(winSize_.width, buttonSize.height));
    // Positions inside the bar, which is as wide as the window. With a width of 720, buttons 200
    // wide and a gap of 10, the centres would lie at 150, 360 and 570.
    const float barCentreX = winSize_.width / 2;
    const float barCentreY = buttonSize.height / 2;
    no->setPosition(eng::Vec2(barCentreX, barCentreY));
    yes->setPosition(eng::Vec2(barCentreX - buttonSize.width - kButtonGap, barCentreY));
    more->setPosition(eng::Vec2(barCentreX + buttonSize.width + kButtonGap, barCentreY));
    logStage(156);

    eng::Label* title = eng::Label::createWithSystemFont(title_, kFont, kTitleFontSize);
    title->setTextColor(eng::Color4B(255, 255, 255, 255));
    addChild(title);
    logStage(158);
    yes->addChild(createButtonLabel(yesText_, yes), kButtonLabelZOrder);
    logStage(160);
    no->addChild(createButtonLabel(noText_, no), kButtonLabelZOrder);
    logStage(162);
    more->addChild(createButtonLabel(moreText_, more));
    logStage(165);

    const float titleHeight = title->getContentSize().height;
    const float barHeight = bar->getContentSize().height;
    logStage(167);
    // Title and buttons 20 above and below the centre; a picture moves them.
    const eng::Vec2 titleCentre(winSize_.width / 2,
                                winSize_.height / 2 + titleHeight / 2 + kTextGap);
    // With a window 1280 high and a bar of 80 the centre is 640 - 40 - 20 = 580, which puts the
    // bar's upper edge at 620.
    const eng::Vec2 barCentre(winSize_.width / 2, winSize_.height / 2 - barHeight / 2 - kTextGap);
    title->setPosition(titleCentre);
    logStage(169);
    bar->setPosition(barCentre);
    logStage(171);
    logStage(173);
    if (picture != nullptr) {
        eng::ui::ImageView* frame = eng::ui::ImageView::create(kFrameImage);
        frame->setPosition(eng::Vec2(winSize_.width / 2, winSize_.height / 2 + kFrameRaise));
        frame->setColor(accentColor_);
        const eng::Size frameSize = frame->getContentSize();
        picture->setPosition(eng::Vec2(frameSize.width / 2, frameSize.height / 2));
        picture->setScale(kPictureScale);
        // Order -1 puts the picture behind the frame's own image, so the frame covers its edges.
        // As a child it also follows the frame's scaling in picOutAct.
        frame->addChild(picture, -1);
        frame->setTag(TAG_AD_FRAME);
        addChild(frame);
        logStage(178);
        const float frameY = frame->getPositionY();
        // The title sits directly on the frame and the bar keeps its gap below. With a window 1280
        // high, a frame of 400, a title of 60 and a bar of 80, the frame is centred at 680, the
        // title at 910 and the bar at 420.
        title->setPosition(
            eng::Vec2(winSize_.width / 2, frameY + frameSize.height / 2 + titleHeight / 2));
        bar->setPosition(eng::Vec2(winSize_.width / 2,
                                   frameY - frameSize.height / 2 - barHeight / 2 - kTextGap));
        logStage(185);
        // Hidden until picOutAct runs; the title and the buttons already leave room for it, so
        // nothing shifts when it appears.
        frame->setVisible(false);
        scheduleOnce([this](float dt) { picOutAct(dt); }, kDelayedSeconds,
                     "DialogueTipForAndroid::picOutAct");
        logStage(198);
    }
    // The backdrop's anchor is its middle, so the window's centre makes it cover the whole window.
    backdrop->setPosition(eng::Vec2(winSize_.width / 2, winSize_.height / 2));
    logStage(208);
    return true;
}

void DialogueTipForAndroid::event_OK(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    // Acts only when the touch ends on the button, so a cancelled touch does not quit the game.
    if (type == eng::ui::Widget::TouchEventType::Ended) {
        eng::Director::getInstance()->end();
    }
}

void DialogueTipForAndroid::event_Cancel(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type == eng::ui::Widget::TouchEventType::Ended) {
        // Removal waits for a timer because the touch is still being delivered to a child of this
        // dialog; removing it here could destroy the button and the running listener.
        scheduleOnce([this](float dt) { removedialogue(dt); }, kDelayedSeconds,
                     "DialogueTipForAndroid::removedialogue");
    }
}

void DialogueTipForAndroid::event_More(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type == eng::ui::Widget::TouchEventType::Ended) {
        // The dialog stays open, so the player can still answer yes or no afterwards.
        BridgeAd::moreGames();
    }
}

void DialogueTipForAndroid::event_touchPic(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    // The picture reacts as soon as it is pressed, while the buttons wait for the release.
    if (type == eng::ui::Widget::TouchEventType::Began) {
        eng::Device::openUrl(adLink_);
    }
}

void DialogueTipForAndroid::removedialogue(float) {
    // The scene's hold on the dialog ends here and the object may be gone afterwards, so no member
    // may be used after this call.
    removeFromParentAndCleanup(true);
}

void DialogueTipForAndroid::picOutAct(float) {
    eng::Node* frame = getChildByTag(TAG_AD_FRAME);
    if (frame == nullptr) {
        return;
    }
    // Shrunk before it is shown; in the other order the frame could appear at full size first.
    frame->setScale(0);
    frame->setVisible(true);
    // Grows from 0 to 1.1 in 0.15 s and settles at 1.0 in another 0.1 s. It has to end at 1.0, the
    // size init used to place the title and the bar.
    frame->runAction(eng::Sequence::create(
        {eng::ScaleTo::create(0.15f, 1.1f), eng::ScaleTo::create(0.1f, 1.0f)}));
}
