/*
 * Builds the title screen, starts its demo song shortly afterwards and leads the player on to the
 * song list, the first song or the daily tasks. init() prepares the shared managers, then calls
 * the body builder of the stored style, which passes its buttons to bindStartButton() and
 * bindTaskButton(). demoAllowed_ links a start tap with the delayed demo start, which gives up
 * once the flag is cleared. Demo notes reach the classic body through a listener, while the fine
 * body polls for them in update().
 */
#include "select/StartScene.h"

#include "Base/CircleTips.h"
#include "BridgeAd.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "data/MusicOpern.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/scene/transition.h"
#include "engine/ui/armature/armature_data_manager.h"
#include "meta/DailyCheckLayer.h"
#include "meta/TaskLayer.h"
#include "select/RowSprite.h"
#include "select/StoreProductString.h"

namespace {

constexpr float kDemoStartDelay = 1.0f / 60;
const char* const kDemoStartKey = "StartScene::onDelayPlayMusic";
// The badge sits on the upper right part of its button.
constexpr float kBadgePlace = 0.8f;

}  // namespace

StartScene* StartScene::create() {
    return eng::createAutoreleased<StartScene>([](StartScene& layer) { return layer.init(); });
}

eng::Scene* StartScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (StartScene* layer = create()) {
        scene->addChild(layer);
    }
    return scene;
}

StartScene::~StartScene() {
    eng::ui::ArmatureDataManager::instance().removeArmatureFileInfo(kArmatureFile);
}

bool StartScene::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    // Read before a body is built: both bodies and the style choice take sizes or positions from
    // it.
    winSize_ = eng::Director::getInstance()->getWinSize();
    const JsonManager* tables = JsonManager::getInstance();
    BridgeAd::GoogleItemInit(buildStoreProductString(tables->getJewelshop(),
                                                     tables->getLimitPackage(), storePublicKey()));
    DataManager* data = DataManager::getInstance();
    // Comes before the body, because bindTaskButton() asks about the finished tasks while the body
    // is being built, and before the sign-in check below.
    data->updateCurDayData();
    // The demo songs are parsed as classic songs.
    DekaronDataManager::getInstance()->setGameType(GameType::Classic);
    MusicManager::getInstance()->updateCoverMusicData();

    style_ = data->getStyle();
    if (style_ == STYLE_CLASSIC) {
        CWbody();
    } else {
        // setRowSprite() acts only when the tile's flip differs from this value.
        lastDemoToggle_ = false;
        Wbody();
        infoRow();
    }
    scheduleOnce([this](float dt) { onDelayPlayMusic(dt); }, kDemoStartDelay, kDemoStartKey);

    if (!data->isCurDaySignIn()) {
        if (DailyCheckLayer* signIn = DailyCheckLayer::create()) {
            addChild(signIn, 0);
        }
    }
    // Added after the sign-in window, so it lies above it.
    if (!data->isFinishNewbieGuide() && data->isShowNewbieGuide() && data->getPlayerLevel() <= 1) {
        // chooseStyle() clears the show flag before it builds the next title, so that screen does
        // not ask again.
        createNewbieGuide();
    }
    return true;
}

void StartScene::onEnter() {
    eng::Layer::onEnter();
    eng::log("StartScene: the title screen is shown");
}

// The classic style is told of demo notes through the listener. The fine style passes none and
// starts update() instead, so no frame update runs before the demo or in the classic style.
void StartScene::onDelayPlayMusic(float) {
    if (!demoAllowed_) {
        return;
    }
    if (style_ == STYLE_CLASSIC) {
        MusicManager::getInstance()->setMusicId(this, [this] { onMusicListener(); });
        return;
    }
    MusicManager::getInstance()->setMusicId(this, {});
    scheduleUpdate();
}

void StartScene::update(float) {
    setRowSprite();
}

void StartScene::bindStartButton(eng::ui::Widget* button) {
    if (button == nullptr) {
        eng::log("StartScene: the title has no start button");
        return;
    }
    button->setTouchEnabled(true);
    button->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
        onStartEvt(sender, type);
    });
}

void StartScene::bindTaskButton(eng::ui::Widget* button) {
    if (button == nullptr) {
        eng::log("StartScene: the title has no task button");
        return;
    }
    button->setTouchEnabled(true);
    button->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
        onGetTaskEvt(sender, type);
    });
    if (!DataManager::getInstance()->isFinishTask()) {
        return;
    }
    if (CircleTips* badge = CircleTips::create(0)) {
        const eng::Size size = button->getContentSize();
        // A button of 100 by 50 puts the badge at (80, 40), measured from the button's lower left
        // corner.
        badge->setPosition(size.width * kBadgePlace, size.height * kBadgePlace);
        // The tag equals TAG_START_BUTTON, which is no clash: the badge is looked up among the
        // task button's children.
        button->addChild(badge, 0, TAG_TASK_BADGE);
    }
}

void StartScene::onStartEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    // Cleared at once, so a tap that comes before the delayed callback keeps the demo from
    // starting.
    demoAllowed_ = false;
    MusicManager* music = MusicManager::getInstance();
    music->stopBackMusic();
    music->playButton();
    DataManager* data = DataManager::getInstance();
    SceneManager* scenes = SceneManager::getInstance();
    if (!data->isFinishNewbieGuide()) {
        // A newcomer plays the first song at once: no song list, no heart check.
        music->playGameStart();
        // The song and the game type are chosen before analyticalData() parses the song and before
        // the play scene is requested.
        data->setGameStartData(GameStartData{kFirstSongId});
        DekaronDataManager::getInstance()->setGameType(GameType::Classic);
        MusicOpern::GetInstance()->analyticalData();
        eng::Scene* play = scenes->getScene(SceneManager::SCENE_GAME, true);
        if (play == nullptr) {
            eng::log("StartScene: the first song could not be started");
            return;
        }
        eng::Director::getInstance()->replaceScene(eng::TransitionScene::create(
            eng::TransitionScene::Kind::MoveInFromTop, eng::TransitionScene::kDefaultDuration,
            play));
        return;
    }
    eng::Scene* songList = scenes->getScene(SceneManager::SCENE_SELECT, true);
    if (songList == nullptr) {
        eng::log("StartScene: the song list could not be built");
        return;
    }
    eng::Director::getInstance()->replaceScene(eng::TransitionScene::create(
        eng::TransitionScene::Kind::SlideInFromRight, eng::TransitionScene::kDefaultDuration,
        songList));
}

void StartScene::onGetTaskEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type == eng::ui::Widget::TouchEventType::Ended) {
        popTaskWin();
    }
}

void StartScene::popTaskWin() {
    // The tag doubles as the lock: a second tap finds the open window and returns before the click
    // sounds.
    if (getChildByTag(TAG_TASK_LAYER) != nullptr) {
        return;
    }
    MusicManager::getInstance()->playButton();
    TaskLayer* tasks = TaskLayer::create();
    if (tasks == nullptr) {
        return;
    }
    tasks->setTag(TAG_TASK_LAYER);
    tasks->setCloseFunction([this] { onTaskCloseListener(); });
    addChild(tasks);
}

void StartScene::onTaskCloseListener() {
    // Null when the fine layout could not be loaded; in the classic style it is this layer itself.
    if (bodyRoot_ == nullptr) {
        return;
    }
    if (eng::Node* taskButton = bodyRoot_->getChildByTag(TAG_TASK_BUTTON)) {
        taskButton->removeChildByTag(TAG_TASK_BADGE);
    }
}

RowSprite* StartScene::getLowerBar(int key) const {
    // find() keeps the map unchanged, where operator[] would insert a null bar for a key that
    // infoRow() left out.
    auto it = lowerRow_.find(key);
    return it == lowerRow_.end() ? nullptr : it->second;
}

RowSprite* StartScene::getUpperBar(int key) const {
    auto it = upperRow_.find(key);
    return it == upperRow_.end() ? nullptr : it->second;
}
