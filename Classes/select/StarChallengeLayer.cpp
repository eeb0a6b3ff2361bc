/*
 * Shows the star challenge as a ladder of stages, with cards for the previous, current and next
 * one, the summed score, the stars and a reward box. create() gives up early when the mode has no
 * row; otherwise init() sets up the frame and Wody fills it. Filling the current card also records
 * its song in chosenSong_. The start button later passes that song on together with currentStage_,
 * so both must be settled before it is bound.
 */
#include "select/StarChallengeLayer.h"

#include <string>
#include <vector>

#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "data/MusicTableRecords.h"
#include "engine/base/log.h"
#include "engine/scene/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "select/ChallengeStart.h"

namespace {
const char* const kFineLayout = "ui_file/Star_Challenge_iph5.csb";
const char* const kClassicLayout = "ui_file/CStar_Challenge_iph5.csb";

std::string withNumber(const std::string& caption, int value) {
    return caption + " " + std::to_string(value);
}
}  // namespace

StarChallengeLayer* StarChallengeLayer::create() {
    if (ChallengeStart::modeRow(kMode, "StarChallengeLayer") == nullptr)
        return nullptr;
    return eng::createAutoreleased<StarChallengeLayer>(
        [](StarChallengeLayer& screen) { return screen.init(); });
}

bool StarChallengeLayer::init() {
    // Wody looks its nodes up under root_, so the frame has to be set up first.
    if (!initFrame(kFineLayout, kClassicLayout))
        return false;
    Wody();
    return true;
}

void StarChallengeLayer::Wody() {
    // A node that is missing or is no widget casts to null, and the screen then simply has no
    // return listener.
    if (auto* back = dynamic_cast<eng::ui::Widget*>(root_->getChildByTag(TAG_RETURN))) {
        back->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            onReturnEvt(sender, type);
        });
    }
    DekaronDataManager* dekaron = DekaronDataManager::getInstance();
    // "challenge_score_103" is never added to; the line sums the stage bests.
    int cycleScore = 0;
    for (int stage = 0; stage < kStages; ++stage)
        cycleScore += dekaron->getStarChallengeScoreWithID(stage);
    setText(root_, TAG_CYCLE_SCORE,
            withNumber(JsonManager::getInstance()->getTextString(kCycleScoreText), cycleScore));
    setText(root_, TAG_STARS, std::to_string(dekaron->getStarChallenegeTotalStar()));
    showRewardBox();

    // Valid values run from 0 to kStages inclusive; kStages itself means that the whole ladder is
    // done. Anything else is treated as a fresh start.
    currentStage_ = dekaron->getCurStarChallengeID();
    if (currentStage_ < 0 || currentStage_ > kStages) {
        eng::log("StarChallengeLayer: stage %d out of the ladder, shown as 0", currentStage_);
        currentStage_ = 0;
    }
    // If kStages were 10, stage 4 would show 3, 4 and 5. A finished ladder, at 10, would show 8
    // and 9 and leave the next card empty.
    const bool allDone = currentStage_ == kStages;
    if (currentStage_ == 0)
        showStage(TAG_PREVIOUS, -1, false);
    else
        showStage(TAG_PREVIOUS, allDone ? kStages - 2 : currentStage_ - 1, true);
    const int current = allDone ? kStages - 1 : currentStage_;
    const bool currentShown = showStage(TAG_CURRENT, current, true);
    // The button works only when the current card found its song and stages remain. A finished
    // ladder still shows its last stage, but with the button disabled.
    bindStart(currentShown && !allDone);
    // At the last stage, or past it, -1 asks for an empty card. The next stage is shown without a
    // record, so its stars and best score read 0.
    showStage(TAG_NEXT, currentStage_ + 1 < kStages ? currentStage_ + 1 : -1, false);
    startFrame();
}

// Shows the box for the current reward beside its caption. The box is a child of the caption, so
// its position is measured from the caption's own corner.
void StarChallengeLayer::showRewardBox() {
    eng::ui::Text* caption = textIn(root_, TAG_REWARD_CAPTION);
    if (caption == nullptr)
        return;
    DekaronDataManager* dekaron = DekaronDataManager::getInstance();
    if (dekaron->getCurRewardWithID(kMode) < 1) {
        caption->setVisible(false);
        return;
    }
    auto* box = dynamic_cast<eng::Sprite*>(caption->getChildByTag(TAG_BOX));
    if (box == nullptr)
        return;
    const DataRewardBox* record =
        JsonManager::getInstance()->getBoxWithID(dekaron->getStarChallengeBoxID());
    if (record == nullptr) {
        eng::log("StarChallengeLayer: no Box.json row %d", dekaron->getStarChallengeBoxID());
        box->setVisible(false);
        return;
    }
    // Set before the position, which depends on the box's width. With a caption 200 wide and a box
    // 60 wide, the centre lies at 230 plus kBoxGap.
    box->setTexture(record->Icon);
    // Beside the caption, whatever its language's width.
    box->setPosition(
        eng::Vec2(caption->getContentSize().width + kBoxGap + box->getContentSize().width / 2,
                  caption->getContentSize().height / 2));
}

// Fills one card and returns true only if it shows a song. A negative stage asks for an empty card
// and is not logged, unlike a stage whose song cannot be found.
bool StarChallengeLayer::showStage(int cardTag, int stage, bool withRecord) {
    eng::Node* card = root_->getChildByTag(cardTag);
    if (card == nullptr)
        return false;
    DekaronDataManager* dekaron = DekaronDataManager::getInstance();
    JsonManager* json = JsonManager::getInstance();
    const DataMusic* song = nullptr;
    int songId = 0;
    const std::vector<int>& ladder = dekaron->getAllDekaronID();
    if (stage >= 0) {
        // The ladder holds competition IDs, not music IDs: each leads to a DataCompetitive row,
        // whose MusicID leads to the song. A gap at any step leaves `song` null.
        if (static_cast<size_t>(stage) < ladder.size()) {
            songId = ladder[static_cast<size_t>(stage)];
            const DataCompetitive* row = json->getCompetitiveWithID(songId);
            song = row != nullptr ? json->getMusicWithID(row->MusicID) : nullptr;
        }
        if (song == nullptr)
            eng::log("StarChallengeLayer: stage %d has no song", stage + 1);
    }
    eng::ui::Text* line = textIn(card, TAG_STAGE_LINE);
    // Placeholder and stage line take turns: the placeholder shows without a song, the line with
    // one.
    if (eng::Node* placeholder = card->getChildByTag(TAG_PLACEHOLDER))
        placeholder->setVisible(song == nullptr);
    if (line == nullptr)
        return false;
    line->setVisible(song != nullptr);
    if (song == nullptr)
        return false;
    // Stages count from 0 in the data and from 1 on screen, so stage 0 reads "1" and then the
    // song's name.
    line->setString(std::to_string(stage + 1) + " " + song->Name);
    const int stars = withRecord ? dekaron->getStarChallenegeStarWithID(stage) : 0;
    const int best = withRecord ? dekaron->getStarChallengeScoreWithID(stage) : 0;
    lightStars(line, stars);
    setText(line, TAG_BEST, withNumber(json->getTextString(kBestText), best));
    // Keeps the ladder's competition ID, not the MusicID. Other cards leave it alone, so the next
    // card can be filled afterwards without changing what start will play.
    if (cardTag == TAG_CURRENT)
        chosenSong_ = songId;
    return true;
}

// Sets up the start button inside the current card's stage line. When the stage cannot be started,
// the button is dimmed, takes no touches and gets no listener.
void StarChallengeLayer::bindStart(bool canStart) {
    eng::Node* line = root_->getChildByTag(TAG_CURRENT) != nullptr
                          ? root_->getChildByTag(TAG_CURRENT)->getChildByTag(TAG_STAGE_LINE)
                          : nullptr;
    auto* start =
        line != nullptr ? dynamic_cast<eng::ui::Widget*>(line->getChildByTag(TAG_START)) : nullptr;
    if (start == nullptr)
        return;
    if (!canStart) {
        start->setTouchEnabled(false);
        start->setBright(false);
        return;
    }
    start->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
        onStartEvt(sender, type);
    });
}

void StarChallengeLayer::onStartEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::Ended)
        return;
    MusicManager::getInstance()->playButton();
    startGame();
}

void StarChallengeLayer::startGame() {
    // Checked at the moment of the press, since the screen may have stayed open past the end of
    // the period.
    if (refuseWhenPeriodOver())
        return;
    MusicManager::getInstance()->playButton();
    // The stage goes out counted from 0, together with the ID that showStage stored.
    ChallengeStart::startStarChallenge(currentStage_, chosenSong_);
}

void StarChallengeLayer::onReturnEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    // A cancelled touch also leaves the screen, whereas onStartEvt accepts only a touch that
    // ended.
    if (type != eng::ui::Widget::TouchEventType::Ended &&
        type != eng::ui::Widget::TouchEventType::Cancelled)
        return;
    MusicManager::getInstance()->playButton();
    onEndCallBack();
}
