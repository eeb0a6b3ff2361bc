/*
 * Builds the entry screen of one challenge mode and turns taps on its cards into an attempts shop
 * or a game start. create() checks that the mode has a table row, then init() loads the layout,
 * fills the shared labels and fills three cards by position. Two numbers travel together: the card
 * index, which keys attempts, best score and stars, and the song id from the challenge list, which
 * leads through the tables to a song. A start tap stores both in members, and startGame() reads
 * them from there.
 */
#include "select/ZeroErrorLayer.h"

#include <cstdio>
#include <string>
#include <vector>

#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "data/MusicTableRecords.h"
#include "engine/base/log.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "meta/ShopNumber.h"
#include "select/ChallengeStart.h"

namespace {
const char* const kFineLayout = "ui_file/Zero_Error_iph5.csb";
const char* const kClassicLayout = "ui_file/CZero_Error_iph5.csb";

std::string withNumber(const std::string& caption, int value) {
    return caption + " " + std::to_string(value);
}

// The song of a CompetitiveMode.json id, or null.
const DataMusic* songOf(int competitiveId) {
    // Two lookups in a row, so null means that either the competitive row or the music row it
    // points to is absent.
    JsonManager* json = JsonManager::getInstance();
    const DataCompetitive* row = json->getCompetitiveWithID(competitiveId);
    return row != nullptr ? json->getMusicWithID(row->MusicID) : nullptr;
}
}  // namespace

ZeroErrorLayer* ZeroErrorLayer::create() {
    // Checked before anything is allocated, so this failure leaves no screen to delete.
    if (ChallengeStart::modeRow(kMode, "ZeroErrorLayer") == nullptr)
        return nullptr;
    return eng::createAutoreleased<ZeroErrorLayer>(
        [](ZeroErrorLayer& screen) { return screen.init(); });
}

bool ZeroErrorLayer::init() {
    // Has to succeed first: everything below looks up its nodes under root_.
    if (!initFrame(kFineLayout, kClassicLayout))
        return false;
    // The cast also yields null for an absent child, so a layout without this button still loads,
    // just without a handler. The card buttons are treated the same way.
    if (auto* back = dynamic_cast<eng::ui::Widget*>(root_->getChildByTag(TAG_RETURN))) {
        back->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            onReturnEvt(sender, type);
        });
    }
    JsonManager* json = JsonManager::getInstance();
    setText(root_, TAG_STATE, json->getTextString(kStateText));
    showCountdown();  // beside the new label
    showCompletion();
    // Card tags are consecutive from TAG_FIRST_CARD. Each card is judged alone, so one missing
    // song hides its own card and the others are still filled.
    for (int index = 0; index < kSongs; ++index) {
        eng::Node* card = root_->getChildByTag(TAG_FIRST_CARD + index);
        if (card != nullptr && !fillCard(card, index))
            card->setVisible(false);
    }
    updateServiceData(DekaronDataManager::getInstance()->getCurRewardWithID(kMode));
    startFrame();
    return true;
}

void ZeroErrorLayer::showCompletion() {
    DekaronDataManager* dekaron = DekaronDataManager::getInstance();
    const int total = dekaron->getZeroErrorTotalScore();
    // The cast forces a fractional division and the test keeps a zero total from being divided by.
    // A score of 450 out of 1200 gives 37.5, shown as "37.50%" after the caption.
    const float rate =
        total != 0 ? static_cast<float>(dekaron->getTotalScoreWithID(kMode)) / total * 100 : 0.0f;
    char percent[32];
    std::snprintf(percent, sizeof percent, " %.2f%%", rate);
    setText(root_, TAG_COMPLETION,
            JsonManager::getInstance()->getTextString(kCompletionText) + percent);
}

bool ZeroErrorLayer::fillCard(eng::Node* card, int index) {
    DekaronDataManager* dekaron = DekaronDataManager::getInstance();
    const std::vector<int>& songs = dekaron->getAllDekaronID();
    // A list shorter than three songs fails here for the later cards, before the element is read.
    if (static_cast<size_t>(index) >= songs.size()) {
        eng::log("ZeroErrorLayer: no song %d in the challenge list", index);
        return false;
    }
    const int songId = songs[static_cast<size_t>(index)];
    const DataMusic* song = songOf(songId);
    if (song == nullptr) {
        eng::log("ZeroErrorLayer: CompetitiveMode %d names no song", songId);
        return false;
    }
    JsonManager* json = JsonManager::getInstance();
    if (eng::ui::Text* name = textIn(card, TAG_NAME)) {
        // The text is set before the width is read, since the width depends on it. A name 425 wide
        // gets scale 340 / 425 = 0.8 and so fits exactly.
        name->setString(song->Name);
        // A long name shrinks rather than run into the attempts column.
        if (name->getContentSize().width > kNameWidth)
            name->setScale(kNameWidth / name->getContentSize().width);
    }
    setText(card, TAG_ATTEMPTS_CAPTION, json->getTextString(kAttemptsText));
    // Finds the card again through root_ by its tag, so the card must already hang there under
    // TAG_FIRST_CARD + index.
    updateNumber(index);
    setText(card, TAG_BEST,
            withNumber(json->getTextString(kBestText), dekaron->getZeroErrorScoreWithID(index)));
    lightStars(card, dekaron->getZeroErrorStarWithID(index));
    if (auto* add = dynamic_cast<eng::ui::Widget*>(card->getChildByTag(TAG_ADD))) {
        // The index is captured by value because the tap comes long after the filling loop has
        // ended.
        add->addTouchEventListener(
            [this, index](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                onAddNumberEvt(sender, type, index);
            });
    }
    if (auto* start = dynamic_cast<eng::ui::Widget*>(card->getChildByTag(TAG_START))) {
        start->addTouchEventListener(
            [this, songId, index](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                onStartEvt(sender, type, songId, index);
            });
    }
    return true;
}

void ZeroErrorLayer::updateNumber(int index) {
    eng::Node* card = root_->getChildByTag(TAG_FIRST_CARD + index);
    if (card != nullptr)
        setText(card, TAG_ATTEMPTS,
                std::to_string(DekaronDataManager::getInstance()->getNumberWithID(index)));
}

void ZeroErrorLayer::updateServiceData(int value) {
    setText(root_, TAG_REWARD, std::to_string(value));
}

// Acts on release only. While the shop is open the tap is dropped before the click sound.
void ZeroErrorLayer::onAddNumberEvt(eng::Ref*, eng::ui::Widget::TouchEventType type, int index) {
    if (type != eng::ui::Widget::TouchEventType::Ended ||
        getChildByTag(TAG_ATTEMPTS_SHOP) != nullptr)
        return;
    MusicManager::getInstance()->playButton();
    openAttemptsShop(index);
}

// Reached from the add button and from a start without attempts. The test is repeated here because
// the second path doesn't make it. The shop is a child of this layer, not of root_, which is where
// both tests look.
void ZeroErrorLayer::openAttemptsShop(int index) {
    if (getChildByTag(TAG_ATTEMPTS_SHOP) != nullptr)
        return;
    if (ShopNumber* shop = ShopNumber::create(index))
        addChild(shop, 0, TAG_ATTEMPTS_SHOP);
}

void ZeroErrorLayer::onStartEvt(eng::Ref*, eng::ui::Widget::TouchEventType type, int songId,
                                int index) {
    if (type != eng::ui::Widget::TouchEventType::Ended)
        return;
    MusicManager::getInstance()->playButton();
    chosenSong_ = songId;
    chosenIndex_ = index;
    startGame();
}

void ZeroErrorLayer::startGame() {
    // The period is tested before the attempts, so a player is not offered attempts for a
    // challenge that has closed.
    if (refuseWhenPeriodOver())
        return;
    DekaronDataManager* dekaron = DekaronDataManager::getInstance();
    if (dekaron->getNumberWithID(chosenIndex_) <= 0) {
        openAttemptsShop(chosenIndex_);
        return;
    }
    ChallengeStart::startZeroError(chosenIndex_, chosenSong_);
}

// A cancelled touch leaves the screen too, unlike the card buttons, which need a completed tap.
void ZeroErrorLayer::onReturnEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type == eng::ui::Widget::TouchEventType::Ended ||
        type == eng::ui::Widget::TouchEventType::Cancelled)
        onEndCallBack();
}
