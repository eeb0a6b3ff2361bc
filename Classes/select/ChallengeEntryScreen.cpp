/*
 * Shared frame of the challenge entry screens: it loads the layout for the style, fills in the
 * mode's texts, slides in and out, and keeps a countdown running. initFrame must succeed before
 * startFrame, which moves root_ and starts the updates once a second. The remaining time comes
 * from the challenge tab held by DekaronDataManager; while there is none, the texts keep their
 * last content. cycleStart_, noted in startFrame, later tells refuseWhenPeriodOver whether the
 * period the screen was opened in has ended.
 */
#include "select/ChallengeEntryScreen.h"

#include "Base/MessageTips.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicTableRecords.h"
#include "data/PlayerTypes.h"
#include "engine/action/composite_actions.h"
#include "engine/action/ease_actions.h"
#include "engine/action/instant_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/scene/sprite.h"
#include "engine/ui/layout/layout_reader.h"
#include "engine/ui/text.h"
#include "select/ChallengeStart.h"
#include "select/DekronLayer.h"

namespace {
const std::string kUpdateKey = "ChallengeEntryScreen::updateTime";
const char* const kFineTitlePrefix = "Icon/";
const char* const kClassicTitlePrefix = "style_classic_res/";
const char* const kFineLitStar = "image/Sp_QL_Xingxing03.png";
const char* const kClassicLitStar = "style_classic_res/Sp_QL_Xingxing03.png";
}  // namespace

// Null for a missing parent, a missing child or a child that is not a text, so setText skips a
// label the layout lacks.
eng::ui::Text* ChallengeEntryScreen::textIn(eng::Node* parent, int tag) {
    return parent != nullptr ? dynamic_cast<eng::ui::Text*>(parent->getChildByTag(tag)) : nullptr;
}

void ChallengeEntryScreen::setText(eng::Node* parent, int tag, const std::string& text) {
    if (eng::ui::Text* label = textIn(parent, tag))
        label->setString(text);
}

const DataDekaronMode* ChallengeEntryScreen::mode() const {
    return JsonManager::getInstance()->getDekaronModeWithID(mode_);
}

bool ChallengeEntryScreen::initFrame(const char* fineLayout, const char* classicLayout) {
    if (!eng::Layer::init())
        return false;
    const DataDekaronMode* record = mode();
    if (record == nullptr)
        return false;  // create() checked and logged
    winSize_ = eng::Director::getInstance()->getWinSize();
    style_ = DataManager::getInstance()->getStyle();
    const char* layout = style_ == STYLE_CLASSIC ? classicLayout : fineLayout;
    root_ = eng::ui::LayoutReader::createNode(layout);
    if (root_ == nullptr)
        return false;  // the reader logged the path
    // With a centred anchor, half the size as position puts the lower left corner at the origin: a
    // root of 640 by 960 stands at (320, 480).
    root_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    const eng::Size size = root_->getContentSize();
    root_->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    addChild(root_);

    // Other languages keep the title picture that is already in the layout.
    if (DataManager::getInstance()->isChinese()) {
        if (auto* title = dynamic_cast<eng::Sprite*>(root_->getChildByTag(TAG_TITLE)))
            title->setTexture((style_ == STYLE_CLASSIC ? kClassicTitlePrefix : kFineTitlePrefix) +
                              record->icon);
    }
    stateText_ = textIn(root_, TAG_STATE);
    countdownText_ = textIn(root_, TAG_COUNTDOWN);
    // These two are required, since showCountdown and updateTime use them without a test. The rule
    // and caption texts may be missing.
    if (stateText_ == nullptr || countdownText_ == nullptr) {
        eng::log("ChallengeEntryScreen: layout %s lacks the texts %d and %d", layout, TAG_STATE,
                 TAG_COUNTDOWN);
        return false;
    }
    // Cleared first, so that without a tab the countdown is blank and does not show the layout's
    // sample text.
    countdownText_->setString("");
    showCountdown();
    const std::string* rules[] = {&record->explain, &record->explain2, &record->explain3,
                                  &record->explain4};
    // The four rule texts must carry consecutive tags from TAG_FIRST_RULE on, in the order of the
    // record's explain fields.
    for (int i = 0; i < 4; ++i)
        setText(root_, TAG_FIRST_RULE + i, *rules[i]);
    setText(root_, TAG_REWARD_CAPTION,
            JsonManager::getInstance()->getTextString(kRewardCaptionText));
    return true;
}

void ChallengeEntryScreen::showCountdown() {
    if (DekronLayer* tab = DekaronDataManager::getInstance()->getDekaronLayer())
        countdownText_->setString(ChallengeStart::formatCountdown(tab->getTimeWithID(mode_)));
    // Follows the state text's current width, so the state must be set before this runs, as
    // updateTime does. It is placed even when no tab supplied a new time.
    countdownText_->setPositionX(stateText_->getPositionX() + stateText_->getContentSize().width +
                                 kCountdownGap);
}

void ChallengeEntryScreen::startFrame() {
    cycleStart_ = DekaronDataManager::getInstance()->getDekaronStartTimeWithID(mode_);
    const eng::Size size = root_->getContentSize();
    // Starts exactly one height above its resting place: a root 960 high moves from 1440 down to
    // 480. The position is set before the action so that the slide begins there.
    root_->setPositionY(size.height * 1.5f);
    root_->runAction(eng::EaseCircleIn::create(
        eng::MoveTo::create(kSlideSeconds, eng::Vec2(root_->getPositionX(), size.height * 0.5f))));
    schedule([this](float dt) { updateTime(dt); }, 1.0f, kUpdateKey);
}

void ChallengeEntryScreen::updateTime(float) {
    DekronLayer* tab = DekaronDataManager::getInstance()->getDekaronLayer();
    if (tab == nullptr)
        return;
    stateText_->setString(tab->getOffString(mode_));
    showCountdown();
}

// True means the message is up and the caller must not start a game. Its OK slides the screen out
// through onEndCallBack.
bool ChallengeEntryScreen::refuseWhenPeriodOver() {
    if (!ChallengeStart::isPeriodOver(modeRecord(), cycleStart_))
        return false;
    MessageTips::create(JsonManager::getInstance()->getTextString(ChallengeStart::kPeriodOverText),
                        "", [this] { onEndCallBack(); });
    return true;
}

void ChallengeEntryScreen::onEndCallBack() {
    const eng::Size size = root_->getContentSize();
    // The way in, reversed. close is the last step of the sequence, because it removes the screen
    // and root_ with it.
    root_->runAction(eng::Sequence::create(
        {eng::EaseCircleIn::create(eng::MoveTo::create(
             kSlideSeconds, eng::Vec2(root_->getPositionX(), size.height * 1.5f))),
         eng::CallFunc::create([this] { close(); })}));
}

void ChallengeEntryScreen::close() {
    removeFromParentAndCleanup(true);
}

// Lights stars from the first tag upwards and stops at kStars, whatever the count. The rest keep
// their present picture, so a lower count on a second call does not put any out. holder must not
// be null.
void ChallengeEntryScreen::lightStars(eng::Node* holder, int count) const {
    const char* lit = style_ == STYLE_CLASSIC ? kClassicLitStar : kFineLitStar;
    for (int i = 0; i < count && i < kStars; ++i) {
        if (auto* star = dynamic_cast<eng::Sprite*>(holder->getChildByTag(TAG_FIRST_STAR + i)))
            star->setTexture(lit);
    }
}
