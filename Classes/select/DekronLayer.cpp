#include "select/DekronLayer.h"

#include <cstdint>
#include <cstdio>

#include "Base/CListView.h"
#include "BaseScene.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronCycle.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "data/PlayerTypes.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout/layout_reader.h"
#include "engine/ui/text.h"
#include "meta/RewardExplain.h"
#include "over/RewardWin.h"
#include "select/HandSpeedLayer.h"
#include "select/SelectScene.h"
#include "select/StarChallengeLayer.h"
#include "select/ZeroErrorLayer.h"

namespace {

constexpr int kHandSpeed = static_cast<int>(GameType::HandSpeed);
constexpr int kZeroError = static_cast<int>(GameType::ZeroError);
constexpr int kStarChallenge = static_cast<int>(GameType::StarChallenge);

constexpr int kTextOpen = 137;
constexpr int kTextWaiting = 138;
constexpr int kTextClosed = 139;
constexpr int kTextNeedsLevel = 140;
constexpr int kTextSpeedRecord = 146;
constexpr int kTextZeroErrorRecord = 147;
constexpr int kTextStarRecord = 157;

const std::string kCountKey = "DekronLayer::updateTime";

// Smaller windows keep the list clear of the top and tab bars.
struct ListPlace {
    float height;
    float y;
};
ListPlace listPlaceFor(float windowHeight) {
    if (windowHeight == 1024) {
        return {766, 138};
    }
    if (windowHeight == 960) {
        return {745, DekronLayer::kListY};
    }
    return {DekronLayer::kListHeight, DekronLayer::kListY};
}

// Button titles of the layouts, which are English.
struct ChineseTitle {
    int tag;
    const char* title;
};
constexpr ChineseTitle kChineseTitles[] = {
    {DekronLayer::TAG_CHALLENGE, "挑战"},
    {DekronLayer::TAG_EXPLAIN, "奖励"},
};
constexpr const char* kChineseCollect = "领取";

const std::string& text(int id) {
    return JsonManager::getInstance()->getTextString(id);
}

std::string clockText(float seconds) {
    const int64_t whole = seconds > 0 ? static_cast<int64_t>(seconds) : 0;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", static_cast<int>(whole / 3600),
                  static_cast<int>(whole / 60 % 60), static_cast<int>(whole % 60));
    return buffer;
}

eng::ui::Text* textChild(eng::Node* block, int tag) {
    return block ? dynamic_cast<eng::ui::Text*>(block->getChildByTag(tag)) : nullptr;
}

eng::ui::Widget* widgetChild(eng::Node* block, int tag) {
    return block ? dynamic_cast<eng::ui::Widget*>(block->getChildByTag(tag)) : nullptr;
}

void showButton(eng::ui::Widget* button, bool shown) {
    if (button != nullptr) {
        button->setVisible(shown);
        button->setTouchEnabled(shown);
    }
}

void showStatus(eng::Node* block, bool shown, const std::string& message = {}) {
    if (eng::ui::Text* status = textChild(block, DekronLayer::TAG_STATUS)) {
        status->setVisible(shown);
        if (shown) {
            status->setString(message);
        }
    }
}

}  // namespace

DekronLayer* DekronLayer::create() {
    return eng::createAutoreleased<DekronLayer>([](DekronLayer& layer) { return layer.init(); });
}

DekronLayer::~DekronLayer() {
    DekaronDataManager* dekaron = DekaronDataManager::getInstance();
    if (dekaron->getDekaronLayer() == this) {
        dekaron->setDekaronLayer(nullptr);
    }
    if (eng::Scene* running = eng::Director::getInstance()->getRunningScene()) {
        running->removeChildByTag(TAG_MESSAGE_TIPS);
    }
}

bool DekronLayer::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    winSize_ = eng::Director::getInstance()->getWinSize();
    style_ = DataManager::getInstance()->getStyle();
    const char* file = style_ == STYLE_CLASSIC ? kClassicLayoutFile : kLayoutFile;
    root_ = eng::ui::LayoutReader::createNode(file);
    if (root_ == nullptr) {
        return false;  // the reader logged the file
    }

    const ListPlace place = listPlaceFor(winSize_.height);
    listHeight_ = place.height;
    listView_ = CListView::create();
    listView_->setDirection(eng::ui::ScrollView::Direction::Vertical);
    listView_->setBounceEnabled(true);
    listView_->setContentSize(eng::Size(winSize_.width, listHeight_));
    listView_->setPosition(eng::Vec2(0, place.y));
    addChild(listView_);

    const eng::Size layoutSize = root_->getContentSize();
    eng::ui::Layout* panel = eng::ui::Layout::create();
    panel->setContentSize(layoutSize);
    panel->setPosition(eng::Vec2(layoutSize.width / 2, layoutSize.height / 2));
    root_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    root_->setPosition(eng::Vec2(winSize_.width / 2, layoutSize.height / 2));
    panel->addChild(root_);
    listView_->pushBackCustomItem(panel);

    createDekaronMode();
    DekaronDataManager::getInstance()->setDekaronLayer(this);
    return true;
}

void DekronLayer::onEnter() {
    eng::Layer::onEnter();
    openPendingWindow();
}

eng::Node* DekronLayer::getBlock(int mode) const {
    return root_ ? root_->getChildByTag(mode) : nullptr;
}

const DataTimeList* DekronLayer::getTimeList(int mode) const {
    auto found = timeLists_.find(mode);
    return found == timeLists_.end() ? nullptr : &found->second;
}

float DekronLayer::getTimeWithID(int mode) const {
    const DataTimeList* list = getTimeList(mode);
    return list ? list->remaining : 0;
}

std::string DekronLayer::getOffString(int mode) const {
    eng::ui::Text* state = textChild(getBlock(mode), TAG_STATE);
    return getTimeList(mode) && state ? state->getString() : std::string();
}

bool DekronLayer::isLocked(int mode) const {
    const DataDekaronMode* row = JsonManager::getInstance()->getDekaronModeWithID(mode);
    return row != nullptr && playerLevel_ < row->level;
}

void DekronLayer::createDekaronMode() {
    DataManager* data = DataManager::getInstance();
    playerLevel_ = data->getPlayerLevel();
    const int now = data->getCurSystemTime();
    for (int mode : {kHandSpeed, kZeroError, kStarChallenge}) {
        eng::Node* block = getBlock(mode);
        const DataDekaronMode* row = JsonManager::getInstance()->getDekaronModeWithID(mode);
        if (row == nullptr) {
            eng::log("DekronLayer: no DekaronMode.json row %d; its block is hidden", mode);
            if (block != nullptr) {
                block->setVisible(false);
            }
            continue;
        }
        if (block == nullptr) {
            eng::log("DekronLayer: the layout has no block %d", mode);
            continue;
        }
        fillBlock(mode, *row, now);
    }
    schedule([this](float dt) { updateTime(dt); }, 1.0f, kCountKey);
}

DataTimeList DekronLayer::phaseAt(const DataDekaronMode& row, int now, bool firstDrawing,
                                  bool* inCycle) const {
    DataTimeList list;
    list.mode = row.ID;
    list.circle = row.circle;
    list.interval = row.interval;
    list.state = STATE_CLOSED;
    const DekaronCycle cycle = dekaronCycleAt(row, now);
    *inCycle = cycle.exists;
    if (!cycle.exists) {
        // Closed until begin_time; a mode without a positive circle never opens.
        const bool waitsForBegin = row.circle > 0 && now < row.begin_time;
        list.remaining = waitsForBegin ? static_cast<float>(int64_t{row.begin_time} - now) : 0;
        return list;
    }
    const int intoCycle = cycle.elapsed;
    const bool open = firstDrawing ? intoCycle <= row.interval : intoCycle < row.interval;
    list.cycleStart = cycle.start;
    list.state = open ? STATE_OPEN : STATE_CLOSED;
    list.remaining = static_cast<float>(open ? row.interval - intoCycle : row.circle - intoCycle);
    return list;
}

void DekronLayer::fillBlock(int mode, const DataDekaronMode& row, int now) {
    eng::Node* block = getBlock(mode);
    bool inCycle = false;
    timeLists_[mode] = phaseAt(row, now, true, &inCycle);
    if (inCycle) {
        DekaronDataManager::getInstance()->updateDekaronData(mode, timeLists_[mode].cycleStart);
    }
    if (DataManager::getInstance()->isChinese()) {
        const char* prefix = style_ == STYLE_CLASSIC ? "style_classic_res/" : "Icon/";
        if (auto* title = dynamic_cast<eng::Sprite*>(block->getChildByTag(TAG_TITLE))) {
            title->setTexture(prefix + row.icon);
        }
        for (const ChineseTitle& entry : kChineseTitles) {
            if (auto* button = dynamic_cast<eng::ui::Button*>(block->getChildByTag(entry.tag))) {
                button->setTitleText(entry.title);
            }
        }
        if (eng::ui::Text* label =
                textChild(block->getChildByTag(TAG_COLLECT), TAG_COLLECT_LABEL)) {
            label->setString(kChineseCollect);
        }
    }
    showState(mode);
    if (style_ == STYLE_CLASSIC) {
        placeCountdownBesideState(mode);
    }
    showCountdown(mode);
    showRecord(mode);
    bindButton(block, TAG_CHALLENGE, &DekronLayer::onChallengeEvt, mode);
    bindButton(block, TAG_COLLECT, &DekronLayer::onGetRewardEvt, mode);
    bindButton(block, TAG_EXPLAIN, &DekronLayer::onRewardEvt, mode);
    showButtons(mode);
}

void DekronLayer::bindButton(eng::Node* block, int tag,
                             void (DekronLayer::*handler)(eng::Ref*,
                                                          eng::ui::Widget::TouchEventType, int),
                             int mode) {
    eng::ui::Widget* button = widgetChild(block, tag);
    if (button == nullptr) {
        eng::log("DekronLayer: block %d has no button %d", mode, tag);
        return;
    }
    button->addTouchEventListener(
        [this, handler, mode](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            (this->*handler)(sender, type, mode);
        });
}

void DekronLayer::showState(int mode) {
    if (eng::ui::Text* state = textChild(getBlock(mode), TAG_STATE)) {
        state->setString(text(timeLists_[mode].state == STATE_OPEN ? kTextOpen : kTextClosed));
    }
}

void DekronLayer::placeCountdownBesideState(int mode) {
    eng::Node* block = getBlock(mode);
    eng::ui::Text* state = textChild(block, TAG_STATE);
    eng::ui::Text* countdown = textChild(block, TAG_COUNTDOWN);
    if (state != nullptr && countdown != nullptr) {
        countdown->setPositionX(state->getPositionX() + state->getContentSize().width +
                                kCountdownGap);
    }
}

void DekronLayer::showCountdown(int mode) {
    if (eng::ui::Text* countdown = textChild(getBlock(mode), TAG_COUNTDOWN)) {
        countdown->setString(clockText(timeLists_[mode].remaining));
    }
}

void DekronLayer::showRecord(int mode) {
    eng::ui::Text* record = textChild(getBlock(mode), TAG_RECORD);
    if (record == nullptr) {
        return;
    }
    DekaronDataManager* dekaron = DekaronDataManager::getInstance();
    char line[256];
    switch (mode) {
        case kHandSpeed:
            std::snprintf(line, sizeof line, "%s %.2f/s", text(kTextSpeedRecord).c_str(),
                          dekaron->getTotalScoreWithID(mode) / 100.0);
            break;
        case kZeroError: {
            // After a restart the cycle's songs (and so their total) are known
            // only once restored from the store.
            if (dekaron->getZeroErrorTotalScore() == 0) {
                dekaron->initRandZeroErroID();
            }
            const int total = dekaron->getZeroErrorTotalScore();
            const double rate =
                total == 0 ? 0.0 : dekaron->getTotalScoreWithID(mode) * 100.0 / total;
            std::snprintf(line, sizeof line, "%s %.2f%%", text(kTextZeroErrorRecord).c_str(), rate);
            break;
        }
        default:
            std::snprintf(line, sizeof line, "%s %d", text(kTextStarRecord).c_str(),
                          dekaron->getStarChallenegeTotalStar());
            break;
    }
    record->setString(line);
}

void DekronLayer::showButtons(int mode) {
    eng::Node* block = getBlock(mode);
    eng::ui::Widget* challenge = widgetChild(block, TAG_CHALLENGE);
    eng::ui::Widget* collect = widgetChild(block, TAG_COLLECT);
    if (isLocked(mode)) {
        const DataDekaronMode* row = JsonManager::getInstance()->getDekaronModeWithID(mode);
        showStatus(block, true, text(kTextNeedsLevel) + " Lv" + std::to_string(row->level));
        showButton(challenge, false);
        showButton(collect, false);
        return;
    }
    if (timeLists_[mode].state == STATE_OPEN) {
        showStatus(block, false);
        showButton(challenge, true);
        showButton(collect, false);
        return;
    }
    DekaronDataManager* dekaron = DekaronDataManager::getInstance();
    const int reward = dekaron->getCurRewardWithID(mode);
    showButton(challenge, false);
    if (!dekaron->isCanGetReward(mode) || reward <= 0) {
        showStatus(block, true, text(kTextWaiting));
        showButton(collect, false);
        return;
    }
    showStatus(block, false);
    showButton(collect, true);
    if (collect == nullptr) {
        return;
    }
    if (mode == kStarChallenge) {
        auto* box = dynamic_cast<eng::Sprite*>(collect->getChildByTag(TAG_COLLECT_BOX));
        const DataRewardBox* record =
            JsonManager::getInstance()->getBoxWithID(dekaron->getStarChallengeBoxID());
        if (box != nullptr) {
            box->setVisible(record != nullptr && box->setTexture(record->Icon));
        }
    } else if (eng::ui::Text* amount = textChild(collect, TAG_COLLECT_AMOUNT)) {
        amount->setString(std::to_string(reward));
    }
}

void DekronLayer::updateTime(float) {
    const int now = DataManager::getInstance()->getCurSystemTime();
    // The blocks' redraws never add or remove a mode, so the walk survives them.
    for (auto& [mode, list] : timeLists_) {
        const DataDekaronMode* row = JsonManager::getInstance()->getDekaronModeWithID(mode);
        if (list.state == 0 || row == nullptr) {
            continue;
        }
        bool inCycle = false;
        const DataTimeList next = phaseAt(*row, now, false, &inCycle);
        const bool newCycle = inCycle && next.cycleStart != list.cycleStart;
        const bool changed = newCycle || next.state != list.state;
        list = next;
        if (newCycle) {
            DekaronDataManager::getInstance()->updateDekaronData(mode, next.cycleStart);
        }
        if (changed) {
            showState(mode);
            placeCountdownBesideState(mode);
            showRecord(mode);
            showButtons(mode);
        }
        showCountdown(mode);
    }
}

void DekronLayer::onChallengeEvt(eng::Ref*, eng::ui::Widget::TouchEventType type, int mode) {
    if (type != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    MusicManager::getInstance()->playButton();
    openEntryWindow(mode);
}

void DekronLayer::onGetRewardEvt(eng::Ref*, eng::ui::Widget::TouchEventType type, int mode) {
    if (type != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    MusicManager::getInstance()->playButton();
    DekaronDataManager* dekaron = DekaronDataManager::getInstance();
    eng::Layer* scene = SceneManager::getInstance()->getCurSceneLayer();
    if (mode == kStarChallenge) {
        // The box pays while it is built: a box never built leaves the reward claimable.
        if (scene == nullptr || scene->getChildByTag(TAG_CHALLENGE_WIN) != nullptr) {
            return;
        }
        RewardWin* box = RewardWin::create();
        if (box == nullptr) {
            eng::log("DekronLayer: the reward box could not be built; the reward stays");
            return;
        }
        dekaron->setGetRewardStatus(mode, false);
        box->setTag(TAG_CHALLENGE_WIN);
        scene->addChild(box);
    } else {
        const int reward = dekaron->getCurRewardWithID(mode);
        dekaron->setGetRewardStatus(mode, false);
        if (auto* withBar = dynamic_cast<BaseScene*>(scene)) {
            withBar->updateHonorNumber(reward);
        } else {
            DataManager::getInstance()->addGold(reward);  // the gem purse
        }
    }
    eng::Node* block = getBlock(mode);
    showStatus(block, true, text(kTextWaiting));
    showButton(widgetChild(block, TAG_CHALLENGE), false);
    showButton(widgetChild(block, TAG_COLLECT), false);
    if (rewardListener_) {
        // A copy: the listener may replace itself.
        std::function<void()> listener = rewardListener_;
        listener();
    }
}

void DekronLayer::onRewardEvt(eng::Ref*, eng::ui::Widget::TouchEventType type, int mode) {
    if (type != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    MusicManager::getInstance()->playButton();
    eng::Layer* scene = SceneManager::getInstance()->getCurSceneLayer();
    if (scene == nullptr || scene->getChildByTag(TAG_CHALLENGE_WIN) != nullptr) {
        return;
    }
    eng::Node* explain = nullptr;
    switch (mode) {
        case kHandSpeed:
            explain = RewardExplain::createExplainSpeed();
            break;
        case kZeroError:
            explain = RewardExplain::createExplainError();
            break;
        case kStarChallenge:
            explain = RewardExplain::createExplainStar();
            break;
        default:
            break;
    }
    if (explain != nullptr) {
        scene->addChild(explain);
    }
}

void DekronLayer::showWinWithType(int type) {
    if (type != kZeroError && type != kStarChallenge) {
        return;
    }
    pendingWinType_ = type;
    if (isRunning()) {
        openPendingWindow();
    }
}

void DekronLayer::openPendingWindow() {
    const int type = pendingWinType_;
    pendingWinType_ = 0;
    if (type != 0) {
        openEntryWindow(type);
    }
}

eng::Node* DekronLayer::popupParent() const {
    for (eng::Node* node = getParent(); node != nullptr; node = node->getParent()) {
        if (auto* screen = dynamic_cast<SelectScene*>(node)) {
            return screen->getChildParent();
        }
    }
    auto* screen = dynamic_cast<SelectScene*>(SceneManager::getInstance()->getCurSceneLayer());
    return screen ? screen->getChildParent() : nullptr;
}

void DekronLayer::openEntryWindow(int mode) {
    eng::Node* parent = popupParent();
    if (parent == nullptr) {
        eng::log("DekronLayer: no song-selection screen to open challenge %d on", mode);
        return;
    }
    if (parent->getChildByTag(TAG_CHALLENGE_WIN) != nullptr) {
        return;
    }
    DekaronDataManager* dekaron = DekaronDataManager::getInstance();
    eng::Node* window = nullptr;
    switch (mode) {
        case kHandSpeed:
            dekaron->setCurIDWithType(GameType::HandSpeed);
            window = HandSpeedLayer::create();
            break;
        case kZeroError:
            dekaron->setCurIDWithType(GameType::ZeroError);
            window = ZeroErrorLayer::create();
            break;
        case kStarChallenge:
            dekaron->setCurIDWithType(GameType::StarChallenge);
            window = StarChallengeLayer::create();
            break;
        default:
            return;
    }
    if (window != nullptr) {
        window->setTag(TAG_CHALLENGE_WIN);
        parent->addChild(window);
    }
}
