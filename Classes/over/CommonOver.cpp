/*
 * Builds the result screen of a classic game and starts the next game from it. After
 * BaseOver::init() the style picks CWody() or Wbody(); each copies the game-over record into
 * result_ and then wires replay and next through bindStartButton(). When a touch on an open button
 * ends, onStartGameEvt() either starts the game or opens the heart shop. init() also uses up the
 * pending level-up flag.
 */
#include "over/CommonOver.h"

#include <string>

#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "engine/ui/widget.h"
#include "meta/ShopHp.h"
#include "meta/UpGradeLayer.h"
#include "select/ClassicGameStart.h"

namespace {

constexpr int kTextBestScore = 114;
constexpr int kTextRewards = 127;

// The song's name; empty when the catalogue entry or its song has no record.
std::string songName(int configureId) {
    const JsonManager* tables = JsonManager::getInstance();
    const DataConfigure* entry = tables->getConfigureWithID(configureId);
    const DataMusic* music = entry ? tables->getMusicWithID(entry->MusicID) : nullptr;
    return music ? music->Name : std::string();
}

}  // namespace

CommonOver* CommonOver::create() {
    return eng::createAutoreleased<CommonOver>([](CommonOver& layer) { return layer.init(); });
}

bool CommonOver::init() {
    if (!BaseOver::init())
        return false;
    if (style_ == STYLE_CLASSIC)
        CWody();
    else
        Wbody();
    DataManager* data = DataManager::getInstance();
    // Clearing the flag as soon as the window is scheduled keeps a later result screen from
    // announcing the same level again. The window itself is created by the timer, after init() has
    // returned.
    if (data->isUpGrade()) {
        scheduleOnce([this](float dt) { onUpGradeWin(dt); }, kUpGradeDelay, "upGrade");
        data->setUpGrade(false);
    }
    return true;
}

void CommonOver::onUpGradeWin(float) {
    if (UpGradeLayer* window = UpGradeLayer::create())
        addChild(window, kUpGradeZOrder);
}

// A null button is accepted, so Wbody() can pass its casts straight in when the layout lacks a
// child or holds another type there. A button that is not open gets no listener at all, besides
// being dimmed.
void CommonOver::bindStartButton(eng::ui::Widget* button, int configureId, bool open) {
    if (button == nullptr)
        return;
    if (!open) {
        button->setTouchEnabled(false);
        button->setBright(false);
        return;
    }
    button->setTouchEnabled(true);
    // The id is captured by value, so each button keeps the song it was bound to, whatever later
    // happens to result_.
    button->addTouchEventListener(
        [this, configureId](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            onStartGameEvt(sender, type, configureId);
        });
}

void CommonOver::Wbody() {
    // The lines below reach through layoutRoot_, so they must not run when the layout failed.
    // init() ignores this early return and still reports success.
    if (!initWidget(kLayoutFile))
        return;
    const JsonManager* tables = JsonManager::getInstance();
    setLayoutText(TAG_REWARDS_TITLE, tables->getTextString(kTextRewards));
    // This is a copy, so the screen keeps its numbers if the manager's record changes later. It
    // must come before the lines that read result_.
    result_ = *DataManager::getInstance()->getGameOverData();
    showFineNewBest(result_.isNewBest);
    setLayoutText(TAG_SONG_NAME, songName(result_.configureId));
    setLayoutText(TAG_BEST_SCORE,
                  tables->getTextString(kTextBestScore) + std::to_string(result_.bestScore));
    createStar(result_.stars);
    setLayoutText(TAG_SCORE, std::to_string(result_.score));
    setLayoutText(TAG_GOLD, std::to_string(result_.goldReward));
    setLayoutText(TAG_EXPERIENCE, std::to_string(result_.expReward));
    bindStartButton(dynamic_cast<eng::ui::Widget*>(layoutRoot_->getChildByTag(TAG_REPLAY)),
                    result_.configureId, true);
    // The next song is simply the following catalogue id: after song 12 this button starts 13,
    // provided isNextOpen is set.
    bindStartButton(dynamic_cast<eng::ui::Widget*>(layoutRoot_->getChildByTag(TAG_NEXT)),
                    result_.configureId + 1, result_.isNextOpen);
    createReminder();
    turnShine();
}

void CommonOver::onStartGameEvt(eng::Ref*, eng::ui::Widget::TouchEventType type, int configureId) {
    // A touch also reports its beginning and its moves; acting on the end alone makes one tap
    // start one game.
    if (type != eng::ui::Widget::TouchEventType::Ended)
        return;
    MusicManager::getInstance()->playGameStart();
    if (ClassicGameStart::hasHeartsForGame()) {
        ClassicGameStart::startClassicGame(configureId);
        return;
    }
    // The shop pointer may be null, in which case there is nothing to adjust.
    if (ShopHp* shop = ClassicGameStart::openHeartShop(this))
        shop->removeLayoutColor();
}
