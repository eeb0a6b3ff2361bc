/*
 * Sets up the world the result-screen tests run in and gives them helpers to finish a game, build
 * the screen, tap it and read the sounds it played. SetUp puts the temp folder and the headless
 * environment in place before it releases the singletons, and TearDown takes things down from the
 * screen outwards. The helpers write to the same singletons the screen reads, so game data must be
 * set before showResults.
 */
#include "over_fixture.h"

#include <gtest/gtest.h>

#include "Classes/bridge_double.h"
#include "GameSingletons.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicTableRecords.h"
#include "engine/platform/device.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/scene.h"
#include "over/BaseOver.h"

void OverFixture::SetUp() {
    DirectorFixture::SetUp();
    ASSERT_FALSE(dir_.path().empty());
    eng::FileUtils& files = eng::FileUtils::instance();
    previousWritable_ = files.getWritablePath();
    files.setWritablePath(dir_.path());
    eng::HeadlessEnvironment::Options options;
    options.store = eng::KeyValueStore::createInMemory();
    options.recordingAudio = true;
    options.language = eng::Language::English;
    options.seed = 7;
    options.searchPaths = eng::FileUtils::instance().defaultSearchPaths();
    options.emptyTextureCache = true;
    environment_.emplace(std::move(options));
    // Released only after the environment exists, so singletons made from here on meet the
    // in-memory store and the chosen language.
    releaseGameSingletons();
    ASSERT_TRUE(bridge_double::start());
    // Drops the calls recorded so far, so a test's first takeJavaCalls holds only later ones.
    bridge_double::takeCalls();
    // The day has begun, as at start-up: the reminder rows' daily reset then
    // clears nothing a test counted.
    DataManager::getInstance()->updateCurDayData();
}

void OverFixture::TearDown() {
    runScene(eng::Scene::create());  // no screen left that reads the data
    releaseGameSingletons();
    environment_.reset();
    eng::FileUtils::instance().setWritablePath(previousWritable_);
    bridge_double::takeCalls();
    DirectorFixture::TearDown();
}

void OverFixture::useChinese(bool chinese) {
    // The old screen goes first, because it reads the data that is released below.
    runScene(eng::Scene::create());
    eng::Device::overrideLanguage(chinese ? eng::Language::Chinese : eng::Language::English);
    releaseGameSingletons();
}

void OverFixture::setStyle(int style) {
    DataManager::getInstance()->setStyle(style);
}

void OverFixture::finishClassicGame(int configureId, int score, int best) {
    DataManager* data = DataManager::getInstance();
    DekaronDataManager::getInstance()->setGameType(GameType::Classic);
    // The old best goes in before the score, because the score is judged against it. It is stored
    // under kSongMusic, whatever configureId is.
    data->saveBestScore(kSongMusic, best);
    data->setGameStartData(GameStartData{configureId});
    data->setGameOverData(GameOverData{score});
    // A newcomer's first game raises the level; only the level-up test wants its window.
    data->setUpGrade(false);
}

void OverFixture::placeInCycle(GameType mode, int intoCycle) {
    const DataDekaronMode* row =
        JsonManager::getInstance()->getDekaronModeWithID(static_cast<int>(mode));
    ASSERT_NE(row, nullptr);
    DataManager* data = DataManager::getInstance();
    // The game's local time runs a fixed offset from the wall clock. Say the wall reads 1200 and
    // local time 1250, so offset is 50. With begin_time 1000 and circle 100, two whole cycles have
    // passed and cycleStart is 1200. For intoCycle 30 the wall is set to 1180, and local time then
    // reads 1230.
    const int offset = data->getCurSystemTime() - int(clock().wallSeconds());
    const int cycles = (data->getCurSystemTime() - row->begin_time) / row->circle;
    const int cycleStart = row->begin_time + cycles * row->circle;
    clock().setWallSeconds(cycleStart + intoCycle - offset);
    DekaronDataManager::getInstance()->setDekaronStartTimeWithID(static_cast<int>(mode),
                                                                 cycleStart);
}

int OverFixture::interval(GameType mode) const {
    // The row is not checked for null, so the mode must be in the table.
    return JsonManager::getInstance()->getDekaronModeWithID(static_cast<int>(mode))->interval;
}

BaseOver* OverFixture::showResults(bool afterGame) {
    eng::Scene* built = SceneManager::getInstance()->getScene(SceneManager::SCENE_OVER, afterGame);
    // When no scene is built, the running scene is left as it was.
    if (built == nullptr)
        return nullptr;
    runScene(built);
    return results();
}

BaseOver* OverFixture::results() const {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    if (running == nullptr || running->getChildren().empty())
        return nullptr;
    // The result screen is expected as the scene's first child; another kind of layer there gives
    // null.
    return dynamic_cast<BaseOver*>(running->getChildren().front());
}

void OverFixture::tapOn(const eng::Node* node) {
    const eng::Size size = node->getContentSize();
    // The middle is taken in the node's own coordinates and then converted to world space. The
    // node is not touched after the tap, which may replace its screen.
    tap(node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2)));
    stepFrame();
}

std::vector<std::string> OverFixture::takeEffects() {
    std::vector<std::string> paths;
    const auto calls = environment_->audio().callsOf(eng::RecordingAudio::Kind::PlayEffect);
    // The recording is left whole and effectsTaken_ marks how far it was read: with 3 taken and 5
    // recorded, the last 2 are returned.
    for (size_t i = effectsTaken_; i < calls.size(); ++i)
        paths.push_back(calls[i].path);
    effectsTaken_ = calls.size();
    return paths;
}

size_t OverFixture::countEffect(const std::vector<std::string>& effects,
                                const std::string& path) const {
    size_t count = 0;
    for (const std::string& effect : effects)
        count += effect == path;
    return count;
}

std::vector<std::string> OverFixture::takeJavaCalls() {
    return bridge_double::takeCalls();
}

void OverFixture::setHearts(int hearts) {
    DataManager* data = DataManager::getInstance();
    eng::KeyValueStore::instance().setIntegerForKey("heart_number", hearts);
    data->setHpStartTime(data->getCurSystemTime());
}

std::string OverFixture::writablePath() const {
    return dir_.path();
}
