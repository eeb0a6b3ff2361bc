/*
 * Fills a result screen from one stored record and lets retry start whichever stage the ladder
 * stands at when the button is touched. init picks one of two builders by style, and both read the
 * same record and route the button to onStartGameEvt. That handler takes nothing from the record:
 * it asks DekaronDataManager again, so the caption and the stage started come from separate reads.
 */
#include "over/StarChallengeOver.h"

#include <string>
#include <vector>

#include "Base/MessageTips.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "data/PlayerTypes.h"
#include "engine/base/log.h"
#include "engine/ui/button.h"
#include "select/ChallengeStart.h"

namespace {

constexpr int kMode = static_cast<int>(GameType::StarChallenge);
constexpr int kTextBest = 114;
constexpr int kTextLadderDone = 156;
constexpr int kTextCycleStars = 157;
constexpr int kTextTryAgain = 161;
constexpr int kTextNextStage = 162;

std::string cycleStarsLine() {
    return JsonManager::getInstance()->getTextString(kTextCycleStars) + " " +
           std::to_string(DekaronDataManager::getInstance()->getStarChallenegeTotalStar());
}

}  // namespace

StarChallengeOver* StarChallengeOver::create() {
    return eng::createAutoreleased<StarChallengeOver>(
        [](StarChallengeOver& layer) { return layer.init(); });
}

bool StarChallengeOver::init() {
    if (!BaseOver::init())
        return false;
    showWinType_ = kMode;
    if (style_ == STYLE_CLASSIC)
        CWbody();
    else
        Wbody();
    return true;
}

void StarChallengeOver::Wbody() {
    // Without the layout nothing is filled in and retryButton_ stays null, yet init still
    // succeeds.
    if (!initWidget(kLayoutFile))
        return;
    const StarOverData record = DekaronDataManager::getInstance()->getStarOverData();
    const JsonManager* tables = JsonManager::getInstance();
    showFineNewBest(record.isNewBest);
    // A song without a name leaves the layout's own text in place.
    const std::string name = challengeSongName(record.competitiveId);
    if (!name.empty())
        setLayoutText(TAG_SONG_NAME, name);
    setLayoutText(TAG_BEST_SCORE,
                  tables->getTextString(kTextBest) + std::to_string(record.bestScore));
    setLayoutText(TAG_SCORE, std::to_string(record.score));
    createStar(record.stars);
    setLayoutText(TAG_CYCLE_STARS, cycleStarsLine());
    createReminder();
    retryButton_ = dynamic_cast<eng::ui::Button*>(layoutRoot_->getChildByTag(TAG_RETRY));
    if (retryButton_ != nullptr) {
        // Three stars give the next-stage caption, two the try-again one. This is wording only;
        // the stage itself is chosen on touch.
        retryButton_->setTitleText(
            tables->getTextString(record.stars >= kStarsToMoveOn ? kTextNextStage : kTextTryAgain));
        retryButton_->addTouchEventListener(
            [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                onStartGameEvt(sender, type);
            });
    }
    turnShine();
}

void StarChallengeOver::CWbody() {
    const StarOverData record = DekaronDataManager::getInstance()->getStarOverData();
    retryButton_ = addClassicChallengeBody(
        record.score, record.bestScore, record.isNewBest, record.stars, cycleStarsLine(),
        [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            onStartGameEvt(sender, type);
        });
}

// The checks run from the mode to the stage: period over, ladder finished, stage missing from the
// ladder. Only a touch that passes them all plays the button sound and starts a game.
void StarChallengeOver::onStartGameEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::Ended)
        return;
    MusicManager::getInstance()->playGameStart();
    if (refuseRetryWhenPeriodOver(kMode))
        return;
    DekaronDataManager* dekaron = DekaronDataManager::getInstance();
    const int stage = dekaron->getCurStarChallengeID();
    // Stages count from 0, so 9 is the tenth and 10 means the ladder is done.
    if (stage >= kStages) {
        MessageTips::create(JsonManager::getInstance()->getTextString(kTextLadderDone), "",
                            [this] { back(); });
        return;
    }
    const std::vector<int>& ladder = dekaron->getAllDekaronID();
    // Guards the index lookup below when the ladder holds fewer entries than kStages. The log
    // counts stages from 1.
    if (stage < 0 || static_cast<size_t>(stage) >= ladder.size()) {
        eng::log("StarChallengeOver: the ladder has no stage %d; no game starts", stage + 1);
        return;
    }
    MusicManager::getInstance()->playButton();
    ChallengeStart::startStarChallenge(stage, dekaron->getCompetitiveIDWithIndex(stage));
}
