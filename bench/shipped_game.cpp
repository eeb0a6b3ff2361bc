/*
 * Puts the process-wide state that a game run depends on into a known starting point, builds a
 * classic play scene on top of it, and clears it away afterwards. The state lives in singletons,
 * so nothing is handed from one call to the next: resources are set up first, then the scene is
 * built, and the release comes last.
 */
#include "shipped_game.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "GameSingletons.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/MusicOpern.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/platform/device.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/scene.h"
#include "engine/scene/texture_cache.h"

namespace bench_support {
namespace {

namespace fs = std::filesystem;

constexpr int kCatalogueSong = 1001;

}  // namespace

void useShippedResources() {
    eng::setLogSink([](const std::string&) {});
    eng::Device::overrideLanguage(eng::Language::English);
    eng::KeyValueStore::setInstance(eng::KeyValueStore::createInMemory());
    eng::random().seed(7);
    eng::FileUtils& files = eng::FileUtils::instance();
    std::vector<std::string> paths = {files.getResourceRoot()};
    std::error_code error;
    // On failure canonical returns an empty path, which would leave a path relative to the working
    // directory; testing error first below keeps that from being used.
    fs::path generated =
        fs::canonical("/proc/self/exe", error).parent_path().parent_path() / "generated/Resources";
    if (!error && fs::is_directory(generated, error))
        paths.push_back(generated.string() + "/");
    files.setSearchPaths(paths);
}

void releaseGameData() {
    // The singletons go first, while the store, textures and search paths they may still use are
    // in place.
    releaseGameSingletons();
    eng::TextureCache::instance().removeAllTextures();
    eng::KeyValueStore::setInstance(nullptr);
    eng::Device::overrideLanguage(std::nullopt);
    eng::FileUtils::instance().setSearchPaths({});
}

eng::Scene* classicPlayScene() {
    DekaronDataManager::getInstance()->setGameType(GameType::Classic);
    DataManager::getInstance()->setFinishNewbieGuide(true);
    DataManager::getInstance()->setGameStartData(GameStartData{kCatalogueSong});
    MusicOpern::GetInstance()->infoMusicMap();
    MusicOpern::GetInstance()->analyticalData();
    return SceneManager::getInstance()->getScene(SceneManager::SCENE_GAME, false);
}

}  // namespace bench_support
