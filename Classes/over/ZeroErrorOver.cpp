/*
 * Shows the stored record of a finished game and keeps the number of remaining attempts on the
 * retry button. init builds the screen in one of two styles, each setting songIndex_ first because
 * the attempts are looked up by it. A touch on retry goes to onStartGameEvt, which starts the game
 * or opens the shop; the shop calls back into updateNumber, so the button changes without the
 * screen being rebuilt.
 */
#include "over/ZeroErrorOver.h"

#include <cstdio>
#include <string>

#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "data/PlayerTypes.h"
#include "engine/ui/button.h"
#include "engine/ui/scale9_sprite.h"
#include "engine/ui/text.h"
#include "meta/ShopNumber.h"
#include "select/ChallengeStart.h"

namespace {

constexpr int kMode = static_cast<int>(GameType::ZeroError);
constexpr int kTextBest = 114;
constexpr int kTextCompletion = 147;
constexpr int kTextPlay = 155;
constexpr float kBadgeFontSize = 30;
const eng::Vec2 kBadgePosition(137, 28);

// Two decimals and a percent sign after the caption: 87.5 becomes " 87.50%". snprintf cuts
// anything beyond the buffer's 31 characters instead of overrunning it.
std::string completionLine(float percent) {
    char text[32];
    std::snprintf(text, sizeof text, " %.2f%%", percent);
    return JsonManager::getInstance()->getTextString(kTextCompletion) + text;
}

}  // namespace

ZeroErrorOver* ZeroErrorOver::create() {
    return eng::createAutoreleased<ZeroErrorOver>(
        [](ZeroErrorOver& layer) { return layer.init(); });
}

bool ZeroErrorOver::init() {
    if (!BaseOver::init())
        return false;
    showWinType_ = kMode;
    if (style_ == STYLE_CLASSIC)
        CWbody();
    else
        Wbody();
    return true;
}

void ZeroErrorOver::Wbody() {
    // A layout that fails to load leaves the body empty and retryButton_ null, while init still
    // returns true.
    if (!initWidget(kLayoutFile))
        return;
    const ZeroOverData record = DekaronDataManager::getInstance()->getZeroOverData();
    songIndex_ = record.songIndex;
    showFineNewBest(record.isNewBest);
    setLayoutText(TAG_COMPLETION, completionLine(record.percent));
    const std::string name = challengeSongName(record.competitiveId);
    if (!name.empty())
        setLayoutText(TAG_SONG_NAME, name);
    setLayoutText(TAG_BEST_SCORE, JsonManager::getInstance()->getTextString(kTextBest) +
                                      std::to_string(record.bestScore));
    setLayoutText(TAG_SCORE, std::to_string(record.score));
    retryButton_ = dynamic_cast<eng::ui::Button*>(layoutRoot_->getChildByTag(TAG_RETRY));
    if (retryButton_ != nullptr) {
        retryButton_->addTouchEventListener(
            [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                onStartGameEvt(sender, type);
            });
    }
    // Must follow both songIndex_ and retryButton_: the first selects the count, the second
    // receives the title.
    updateNumber();
    createStar(record.stars);
    createReminder();
    turnShine();
}

void ZeroErrorOver::CWbody() {
    const ZeroOverData record = DekaronDataManager::getInstance()->getZeroOverData();
    songIndex_ = record.songIndex;
    retryButton_ =
        addClassicChallengeBody(record.score, record.bestScore, record.isNewBest, record.stars,
                                completionLine(record.percent),
                                [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                                    onStartGameEvt(sender, type);
                                });
    eng::ui::Text* badge = eng::ui::Text::create("12", kClassicFont, kBadgeFontSize);
    badge->setPosition(kBadgePosition);
    // The badge hangs on the button's normal picture, not on the button itself, so updateNumber
    // has to look it up through the same renderer.
    retryButton_->getRendererNormal()->addChild(badge, 0, TAG_ATTEMPTS_BADGE);
    attemptsLeft_ = DekaronDataManager::getInstance()->getNumberWithID(songIndex_);
    // The badge is created even with no attempts left, only hidden, so that updateNumber can find
    // it and show it after a purchase.
    badge->setVisible(attemptsLeft_ >= 1);
    badge->setString(std::to_string(attemptsLeft_));
}

void ZeroErrorOver::updateNumber() {
    // Read before the button is tested, so getAttemptsLeft is right even on a screen without a
    // button.
    attemptsLeft_ = DekaronDataManager::getInstance()->getNumberWithID(songIndex_);
    if (retryButton_ == nullptr)
        return;
    if (style_ == STYLE_CLASSIC) {
        // With nothing left the badge is not touched, so one hidden when the screen was built
        // stays hidden.
        if (attemptsLeft_ <= 0)
            return;
        eng::Node* badge = retryButton_->getRendererNormal()->getChildByTag(TAG_ATTEMPTS_BADGE);
        if (auto* text = dynamic_cast<eng::ui::Text*>(badge)) {
            text->setVisible(true);
            text->setString(std::to_string(attemptsLeft_));
        }
        return;
    }
    std::string title = JsonManager::getInstance()->getTextString(kTextPlay);
    if (attemptsLeft_ != 0)
        title += "(" + std::to_string(attemptsLeft_) + ")";
    retryButton_->setTitleText(title);
}

void ZeroErrorOver::onStartGameEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::Ended)
        return;
    MusicManager::getInstance()->playGameStart();
    if (refuseRetryWhenPeriodOver(kMode))
        return;
    DekaronDataManager* dekaron = DekaronDataManager::getInstance();
    const int index = dekaron->getIdx();
    // The count is read afresh here; attemptsLeft_ serves the display and does not decide whether
    // a game starts. The song comes from getIdx, not from songIndex_.
    if (dekaron->getNumberWithID(index) > 0) {
        ChallengeStart::startZeroError(index, dekaron->getCurCompetitiveID());
        return;
    }
    openAttemptsShop();
}

void ZeroErrorOver::openAttemptsShop() {
    // The tag marks an open shop, so touching retry again does not stack a second one.
    if (getChildByTag(TAG_CHALLENGE_WIN) != nullptr)
        return;
    ShopNumber* shop = ShopNumber::create(DekaronDataManager::getInstance()->getIdx());
    if (shop == nullptr)
        return;  // logged by the shop
    // The callback captures this screen, which works because the shop becomes its child on the
    // next line.
    shop->setParentType(true, [this] { updateNumber(); });
    addChild(shop, 0, TAG_CHALLENGE_WIN);
}
