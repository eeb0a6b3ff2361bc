/*
 * Sets up one play of a song and steps its field frame by frame. init finds the song, computes the
 * speeds, builds the layers and the first rows, then connects touches and the frame update. Once
 * started and not paused, update lowers tileLayer by speed * kStep, holds the column lines still,
 * adds rows above, runs the judgement of falling rows and drops holders that have left the field.
 * Rows hang in tileLayer, while pendingRows keeps its own references to the pending ones.
 */
#include "game/MainGame.h"

#include <algorithm>
#include <memory>

#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicOpern.h"
#include "data/PlayerTypes.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/scene/draw_node.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture_cache.h"
#include "engine/ui/armature/armature_data_manager.h"
#include "game/GameBase.h"
#include "game/MainGameUi.h"
#include "game/TileBase.h"
#include "game/Tiles.h"

namespace {

constexpr float kStep = 1.0f / 60;  // the field's fixed frame step, seconds
constexpr float kDesignHeight = 1136;

// The start tile is a normal tile whatever the score's first row is: its first
// segment's notes, the row's gap code, no double, big or hidden flag.
TileRow startTileRow(const TileRow& firstRow) {
    // A copy, so that the flags changed below do not alter the row stored with the song. The row
    // must not be empty, as front() and back() are read untested.
    auto segment = std::make_shared<structStandardTile>(*firstRow.front());
    segment->isDoubleRow = false;
    segment->isBigTile = false;
    segment->isHidden = false;
    segment->isRowEnd = true;
    segment->spaceCode = firstRow.back()->spaceCode;
    return TileRow{segment};
}

// The items that DataManager reports as in use. ITEM_EXP_BONUS is listed too, although
// applyItemEffects changes nothing for it.
std::vector<int> armedItems() {
    std::vector<int> armed;
    for (int itemId : {ITEM_SLOW_DOWN, ITEM_EXP_BONUS, ITEM_IGNORE_MISS})
        if (DataManager::getInstance()->isUsingItemWithItemID(itemId))
            armed.push_back(itemId);
    return armed;
}

}  // namespace

std::map<int, eng::Touch>& activeTouches() {
    static std::map<int, eng::Touch> touches;
    return touches;
}

MainGame* MainGame::create() {
    return eng::createAutoreleased<MainGame>([](MainGame& layer) { return layer.init(); });
}

eng::Scene* MainGame::scene(const GameType&) {
    eng::Scene* scene = eng::Scene::create();
    // When the play screen cannot be made, the scene is still returned, without a child.
    if (MainGame* layer = MainGame::create())
        scene->addChild(layer);
    return scene;
}

// This also runs for a layer whose init failed, so it must not rely on anything that init builds.
MainGame::~MainGame() {
    pendingRows.clear();
    eng::ui::ArmatureDataManager& armatures = eng::ui::ArmatureDataManager::instance();
    armatures.removeArmatureFileInfo("style_classic_res/guangxiao.ExportJson");
    armatures.removeArmatureFileInfo("style_classic_res/combo.ExportJson");
}

bool MainGame::init() {
    if (!eng::Layer::init())
        return false;
    // Looked up first because infoGameData and baseSpeed dereference musicData, and for challenges
    // the CompetitiveMode record, without a test of their own.
    musicData = findSongRecord();
    if (!musicData)
        return false;
    // infoScene reads row 0 of the score unconditionally, so an empty score has to stop here.
    if (MusicOpern::GetInstance()->getBigTiles().empty()) {
        eng::log("MainGame: the score of song %d has no rows", musicData->MusicID);
        return false;
    }

    // The background and winSize must be ready before infoGameData, which colours the one and
    // scales the speed by the other.
    background = GameBase::create();
    addChild(background, -1);
    GameProp::GetInstance()->loadData();
    winSize = eng::Director::getInstance()->getWinSize();
    infoGameData();
    style = DataManager::getInstance()->getStyle();

    deviceClass = Tiles::deviceClassForHeight(winSize.height);
    fillHeadPicture = Tiles::picturePath(style, "Bt_QLDianJiA", deviceClass);
    fillBarPicture = Tiles::picturePath(style, "Bt_QLDianJiB", deviceClass);
    tappedPicture = Tiles::picturePath(style, "Bt_QLDianJiC", deviceClass);
    bigDonePicture = Tiles::picturePath(style, "Bt_QLbigB", deviceClass);
    missPicture = Tiles::picturePath(style, "Bt_QLlou", deviceClass);

    pendingRows.clear();
    bannerSprite = nullptr;
    chargeSprite = nullptr;
    comboLabel = nullptr;
    // A finger lifted while no play screen listened must not keep a hold alive.
    activeTouches().clear();

    gameUi = MainGameUi::create();
    addChild(gameUi, 9999);
    tileLayer = eng::Node::create();
    tileLayer->setPosition(0, 0);
    addChild(tileLayer, 1);
    drawDown();
    if (style == STYLE_CLASSIC)
        drawLine(4, 1.0f, 0.85f, 0.85f, 0.85f, 1.0f);
    else
        drawLine(4, 1.0f, 1.0f, 1.0f, 1.0f, 0.59f);
    // The lines were added to tileLayer first, so the rows added from here on follow them in the
    // child list; spawnRow relies on the last child being the newest row.
    infoScene();

    auto* listener = eng::EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [this](const std::vector<eng::Touch*>& touches, eng::Event* event) {
        onTouchesBegan(touches, event);
    };
    listener->onTouchesMoved = [this](const std::vector<eng::Touch*>& touches, eng::Event* event) {
        onTouchesMoved(touches, event);
    };
    listener->onTouchesEnded = [this](const std::vector<eng::Touch*>& touches, eng::Event* event) {
        onTouchesEnded(touches, event);
    };
    // A touch cancelled by the system takes the same path as a lifted finger.
    listener->onTouchesCancelled = listener->onTouchesEnded;
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, this);

    scheduleUpdate();
    return true;
}

// A Classic game goes from the chosen catalogue id through its Configure record to the Music
// record; the other game types take the music id from the current CompetitiveMode record.
const DataMusic* MainGame::findSongRecord() const {
    const JsonManager* tables = JsonManager::getInstance();
    const GameType type = DekaronDataManager::getInstance()->getGameType();
    int musicId = 0;
    if (type == GameType::Classic) {
        const int catalogueId = DataManager::getInstance()->getGameStartData()->configureId;
        const DataConfigure* song = tables->getConfigureWithID(catalogueId);
        if (!song) {
            eng::log("MainGame: no Configure record %d", catalogueId);
            return nullptr;
        }
        musicId = song->MusicID;
    } else {
        const DataCompetitive* song = MusicOpern::GetInstance()->getCurCompetitive();
        if (!song) {
            eng::log("MainGame: no CompetitiveMode record for game type %d",
                     static_cast<int>(type));
            return nullptr;
        }
        musicId = song->MusicID;
    }
    const DataMusic* music = tables->getMusicWithID(musicId);
    if (!music)
        eng::log("MainGame: no Music record %d", musicId);
    return music;
}

float MainGame::baseSpeed() const {
    const float heightScale = winSize.height / kDesignHeight;
    const float songSpeed = static_cast<float>(musicData->Speed);
    const GameType type = DekaronDataManager::getInstance()->getGameType();
    if (type == GameType::Classic)
        return songSpeed * 1000 / 100 * heightScale;
    const float pvp = static_cast<float>(MusicOpern::GetInstance()->getCurCompetitive()->SpeedPVP);
    float speedOfChallenge = pvp * 1000 * (songSpeed / 100) / 100 * heightScale;
    if (type == GameType::ZeroError) {
        const int plays = DekaronDataManager::getInstance()->getCurPlayedZeroErroNumber();
        speedOfChallenge *= 1 - static_cast<float>(std::min(plays, 5)) * 0.02f;
    }
    return speedOfChallenge;
}

void MainGame::infoGameData() {
    paused = false;
    slowFactor = 1.0f;
    unslowedSpeed = baseSpeed();
    // Number 1 belongs to the start tile, which infoScene builds.
    lastRowNumber = 1;
    heldRowNumber = scoreRowIndex = tappedInRow = tappedRowNumber = combo = score = rowsAdded = 0;
    ignoreMissCharges = 0;
    missGrace = 0;
    rowsInSong = static_cast<int>(MusicOpern::GetInstance()->getBigTiles().size());
    started = false;
    speedStepsFired = colourIt = 0;
    handSpeedListExhausted = false;
    // Comes after unslowedSpeed and speedStepsFired are set, since speed and targetSpeed are
    // derived from them.
    applyItemEffects(armedItems());
    background->infoColorBg(musicData->backgroundColor);
}

void MainGame::applyItemEffects(const std::vector<int>& items) {
    const GameType type = DekaronDataManager::getInstance()->getGameType();
    const JsonManager* tables = JsonManager::getInstance();
    const auto given = [&items](int itemId) {
        return std::find(items.begin(), items.end(), itemId) != items.end();
    };

    // The factor is rebuilt from 1 and the speed from unslowedSpeed, so a second call replaces the
    // earlier effect instead of adding to it. An item Value of 20 gives 0.8 and turns 800 px/s
    // into 640.
    slowFactor = 1.0f;
    if ((type == GameType::Classic || type == GameType::StarChallenge) && given(ITEM_SLOW_DOWN)) {
        if (const DataItem* item = tables->getItemID(ITEM_SLOW_DOWN))
            slowFactor = 1 - static_cast<float>(item->Value) * 0.01f;
        else
            eng::log("MainGame: no Item record %d; no slow-down", ITEM_SLOW_DOWN);
    }
    speed = unslowedSpeed * slowFactor;
    // speedStepsFired is a count, so the latest step has index count - 1. Before the first step
    // the target equals the speed and update does not accelerate.
    targetSpeed = speedStepsFired > 0 ? stepTargetSpeed(speedStepsFired - 1) : speed;

    // Cleared first, so that a ZeroError game, an item not given or a missing record leaves no
    // charge.
    ignoreMissCharges = 0;
    if (type != GameType::ZeroError && given(ITEM_IGNORE_MISS)) {
        if (const DataItem* item = tables->getItemID(ITEM_IGNORE_MISS))
            ignoreMissCharges = item->Value;
        else
            eng::log("MainGame: no Item record %d; no miss forgiven", ITEM_IGNORE_MISS);
    }
}

void MainGame::infoScene() {
    const TileRow& firstRow = MusicOpern::GetInstance()->getBigTiles().at(scoreRowIndex);
    Tiles* tile = Tiles::create();
    tile->infoTiles2(startTileRow(firstRow));
    tile->column = 1;
    tile->setPosition(winSize.width / 8, 0);
    tile->setTag(TAG_START_TILE);

    // The classic play picture has one size, the design window's, for every device.
    const int playPictureClass =
        style == STYLE_CLASSIC ? Tiles::deviceClassForHeight(kDesignHeight) : deviceClass;
    if (eng::Sprite* play =
            eng::Sprite::create(Tiles::picturePath(style, "Bt_QLPlay", playPictureClass))) {
        play->setPosition(0, winSize.height / 8);
        tile->addChild(play);
    }

    TileBase* holder = TileBase::create();
    holder->setPosition(0, winSize.height / 4);
    holder->addChild(tile);
    holder->rowNumber = lastRowNumber;
    holder->setTag(lastRowNumber);
    tileLayer->addChild(holder);
    // The reference held here keeps the holder valid even after it is removed from tileLayer.
    pendingRows.emplace_back(holder);

    // Rows are laid ahead now because spawnRow calls addTiles at most once per frame, and only
    // while the game runs.
    for (int i = 0; i < 5; ++i)
        addTiles();
}

void MainGame::drawLine(int count, float width, float r, float g, float b, float a) {
    lineLayer = eng::Node::create();
    lineLayer->setPosition(0, 0);
    const eng::Color4F colour(r, g, b, a);
    for (int i = 0; i < count; ++i) {
        // The lines stand on the left edges of the columns: for 4 lines in a 640 wide window at x
        // 0, 160, 320 and 480, with none on the right edge.
        const float x = winSize.width / static_cast<float>(count) * static_cast<float>(i);
        eng::DrawNode* line = eng::DrawNode::create();
        line->drawSegment(eng::Vec2(x, 0), eng::Vec2(x, winSize.height), width, colour);
        lineLayer->addChild(line);
    }
    tileLayer->addChild(lineLayer);
}

void MainGame::update(float) {
    if (!started || paused)
        return;
    // Runs on below zero; only a value above zero counts as grace in the hit box.
    missGrace -= kStep;
    // A HandSpeed target climbs by 8 px/s each second, slower than the 10 px/s by which speed may
    // follow it.
    if (DekaronDataManager::getInstance()->getGameType() == GameType::HandSpeed)
        targetSpeed += 8 * kStep;
    // Speed only rises here, by 1/6 px/s per frame, and can overshoot the target by less than one
    // such step. A target below the current speed does not slow the field.
    if (speed < targetSpeed)
        speed += 10 * kStep;
    // Takes the height scale out again, so 800 px/s at height 1136 and 1600 px/s at height 2272
    // both show 8.
    gameUi->setSpeedLab(speed * kDesignHeight / winSize.height / 100);

    const float step = speed * kStep;
    tileLayer->setPositionY(tileLayer->getPositionY() - step);
    // The lines are children of the moving tileLayer, so the opposite offset keeps them in place:
    // at layer y -300 they sit at +300.
    lineLayer->setPositionY(-tileLayer->getPositionY());
    moveStartArea(step);
    spawnRow();
    // Falling rows are judged before dropRowsBelowField may take their holders off the field.
    tilesFall();
    dropRowsBelowField();
    chordTiles(kStep);
}

void MainGame::moveStartArea(float step) {
    if (!startArea)
        return;
    if (startArea->getPositionY() >= -winSize.height / 4) {
        startArea->setPositionY(startArea->getPositionY() - step);
    } else {
        startArea->removeFromParent();
        // Removal may free the node, so the pointer is cleared; the test at the top then ends
        // later calls.
        startArea = nullptr;
    }
}

// A holder may have children of other types, so the cast picks out the first row object; null when
// there is none, as for the line holder.
Tiles* MainGame::firstRowObject(const eng::Node* holder) {
    for (eng::Node* child : holder->getChildren())
        if (auto* tile = dynamic_cast<Tiles*>(child))
            return tile;
    return nullptr;
}

void MainGame::spawnRow() {
    const std::vector<eng::Node*>& children = tileLayer->getChildren();
    // With the line holder last there is no row to measure from, so nothing is added.
    if (children.empty() || children.back() == lineLayer)
        return;
    const eng::Node* newest = children.back();
    const Tiles* tile = firstRowObject(newest);
    if (!tile)
        return;
    const double top = static_cast<double>(tile->convertToWorldSpace(eng::Vec2()).y) +
                       static_cast<double>(tile->rowExtent.y);
    // At height 1136 a row is added while the newest one's top is below 2840, which keeps rows
    // ready up to about 1.5 screens above the visible field.
    if (top < 2.5 * static_cast<double>(winSize.height))
        addTiles();
}

void MainGame::dropRowsBelowField() {
    // A copy: removing a holder changes the child list.
    const std::vector<eng::Node*> children = tileLayer->getChildren();
    for (eng::Node* holder : children) {
        if (holder == lineLayer)
            continue;
        const Tiles* tile = firstRowObject(holder);
        const float height = tile ? tile->rowExtent.y : 0;
        // Compares the row's top, not its bottom, so a tall row stays until all of it is a quarter
        // screen below the window: under -284 at height 1136.
        if (holder->convertToWorldSpace(eng::Vec2()).y + height < -winSize.height / 4)
            holder->removeFromParent();
    }
    const bool fieldEmpty = tileLayer->getChildren().size() == 1;  // the line holder
    // The ended test keeps the empty field from ending the game again in later frames.
    if (handSpeedListExhausted && fieldEmpty && !ended)
        loseChallenge();
}

void MainGame::clearData() {
    eng::TextureCache::instance().removeUnusedTextures();
}

GameProp* GameProp::GetInstance() {
    // Created at the first call and shared from then on; each play screen's init resets its record
    // through loadData.
    static GameProp instance;
    return &instance;
}

void GameProp::loadData() {
    buffer_ = structBuffer{false, true, false, 20};
}
