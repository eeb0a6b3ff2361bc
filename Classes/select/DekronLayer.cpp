/*
 * Builds the challenge tab inside a scrolling list and keeps it current. init loads the layout,
 * createDekaronMode fills a block per mode and starts a one-second tick, and updateTime recomputes
 * each phase from the clock and redraws the parts that changed. The drawing helpers read
 * timeLists_, so a mode's entry has to be stored before its block is drawn. Button touches and
 * showWinWithType both end in openEntryWindow, the latter by way of pendingWinType_ when the tab
 * is not yet on screen.
 */
#include "select/DekronLayer.h"

#include "Base/CListView.h"
#include "BaseScene.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout/layout_reader.h"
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

const std::string kCountKey = "DekronLayer::updateTime";

// Smaller windows keep the list clear of the top and tab bars.
struct ListPlace {
    float height;
    float y;
};
// The heights are compared exactly, so a window of 1000 gets the default place. At 1024 the list
// ends at 138 + 766 = 904, which leaves 120 above it; at 960 it ends at 115 + 745 = 860, which
// leaves 100.
ListPlace listPlaceFor(float windowHeight) {
    if (windowHeight == 1024) {
        return {766, 138};
    }
    if (windowHeight == 960) {
        return {745, DekronLayer::kListY};
    }
    return {DekronLayer::kListHeight, DekronLayer::kListY};
}

}  // namespace

DekronLayer* DekronLayer::create() {
    return eng::createAutoreleased<DekronLayer>([](DekronLayer& layer) { return layer.init(); });
}

DekronLayer::~DekronLayer() {
    DekaronDataManager* dekaron = DekaronDataManager::getInstance();
    // Another tab may have registered itself before this one is destroyed; its registration must
    // survive, so only this tab's own pointer is cleared.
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

    // The list takes the layout as one item, wrapped in a panel of the layout's size. Inside it
    // the root is centred on half the window width, not half the panel width: a 640 wide layout in
    // a 768 wide window gets x = 384 instead of 320.
    const eng::Size layoutSize = root_->getContentSize();
    eng::ui::Layout* panel = eng::ui::Layout::create();
    panel->setContentSize(layoutSize);
    panel->setPosition(eng::Vec2(layoutSize.width / 2, layoutSize.height / 2));
    root_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    root_->setPosition(eng::Vec2(winSize_.width / 2, layoutSize.height / 2));
    panel->addChild(root_);
    listView_->pushBackCustomItem(panel);

    createDekaronMode();
    // Registered last, so a tab whose layout could not be loaded is never handed to the entry
    // screens, and those that ask for a countdown find the blocks already filled.
    DekaronDataManager::getInstance()->setDekaronLayer(this);
    return true;
}

void DekronLayer::onEnter() {
    eng::Layer::onEnter();
    // A parked window waits for this moment because popupParent climbs from the tab's parents,
    // which are in place once the tab enters.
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

void DekronLayer::createDekaronMode() {
    DataManager* data = DataManager::getInstance();
    playerLevel_ = data->getPlayerLevel();
    const int now = data->getCurSystemTime();
    // The mode number is also the tag of its block in the layout. A mode that lacks its row or its
    // block gets no entry in timeLists_, so the tick passes it over and getTimeWithID answers 0
    // for it.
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

void DekronLayer::updateTime(float) {
    const int now = DataManager::getInstance()->getCurSystemTime();
    // The blocks' redraws never add or remove a mode, so the walk survives them.
    for (auto& [mode, list] : timeLists_) {
        const DataDekaronMode* row = JsonManager::getInstance()->getDekaronModeWithID(mode);
        // phaseAt never returns state 0, so that value marks an entry that was created but not
        // filled.
        if (list.state == 0 || row == nullptr) {
            continue;
        }
        bool inCycle = false;
        const DataTimeList next = phaseAt(*row, now, false, &inCycle);
        // The state alone would miss a cycle change when the mode is open for the whole cycle:
        // with circle and interval both 86400 it goes from open to open, and only cycleStart moves
        // on by 86400.
        const bool newCycle = inCycle && next.cycleStart != list.cycleStart;
        const bool changed = newCycle || next.state != list.state;
        // Stored before the redraws below, since they read the phase from timeLists_ and not from
        // `next`.
        list = next;
        if (newCycle) {
            // The data manager has to move to the new cycle first: showRecord and showButtons ask
            // it for the record and the reward.
            DekaronDataManager::getInstance()->updateDekaronData(mode, next.cycleStart);
        }
        if (changed) {
            showState(mode);
            placeCountdownBesideState(mode);
            showRecord(mode);
            showButtons(mode);
        }
        // The countdown changes every second, while the texts and buttons above are touched only
        // on a change of state or cycle.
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
        // The claim is cleared only after the box exists. The tag lets the test above turn away a
        // second box while this one is on the layer.
        dekaron->setGetRewardStatus(mode, false);
        box->setTag(TAG_CHALLENGE_WIN);
        scene->addChild(box);
    } else {
        // The amount is read before the claim is cleared, so clearing cannot influence what is
        // paid.
        const int reward = dekaron->getCurRewardWithID(mode);
        dekaron->setGetRewardStatus(mode, false);
        // A BaseScene receives the amount through updateHonorNumber. For another layer, or none at
        // all, the cast gives null and the amount goes straight to DataManager, so the reward is
        // not lost.
        if (auto* withBar = dynamic_cast<BaseScene*>(scene)) {
            withBar->updateHonorNumber(reward);
        } else {
            DataManager::getInstance()->addGold(reward);  // the gem purse
        }
    }
    showWaiting(mode);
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
    // An open window with this tag on the layer keeps the reward tables from being put over it.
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
    // There is room for one request only: a second call before the tab enters replaces the first,
    // and just the later window opens.
    pendingWinType_ = type;
    if (isRunning()) {
        openPendingWindow();
    }
}

void DekronLayer::openPendingWindow() {
    const int type = pendingWinType_;
    // Cleared before the window is opened, so a request is tried once. If no window can be opened,
    // the next onEnter does not try again.
    pendingWinType_ = 0;
    if (type != 0) {
        openEntryWindow(type);
    }
}

eng::Node* DekronLayer::popupParent() const {
    // The screen that holds this tab is preferred over the current one, which may differ while
    // scenes change. The current scene layer is asked only when no SelectScene is found among the
    // parents, for instance when the tab is not attached yet.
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
    // Tested before the current id is set, so a second tap leaves the manager on the mode whose
    // window is already open.
    if (parent->getChildByTag(TAG_CHALLENGE_WIN) != nullptr) {
        return;
    }
    DekaronDataManager* dekaron = DekaronDataManager::getInstance();
    eng::Node* window = nullptr;
    switch (mode) {
        case kHandSpeed:
            // The mode's id is set before create() in each case, so whatever the window asks the
            // manager while it is being built already refers to this mode.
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
    // When a window could not be built nothing is tagged or added, and the button can be tapped
    // again.
    if (window != nullptr) {
        window->setTag(TAG_CHALLENGE_WIN);
        parent->addChild(window);
    }
}
