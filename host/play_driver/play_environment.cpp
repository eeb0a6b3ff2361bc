#include "host/play_driver/play_environment.h"

#include "ResourceDecrypt.h"
#include "engine/base/autorelease_pool.h"
#include "engine/base/random.h"
#include "engine/core/director.h"
#include "engine/platform/audio_engine.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/scene.h"
#include "engine/scene/texture_cache.h"
#include "game/MainGame.h"
#include "host/play_driver/game_singletons.h"

namespace play_driver {

PlayEnvironment::PlayEnvironment(const Options& options)
    : session_(std::make_unique<eng::HeadlessSession>()) {
    eng::FileUtils& files = eng::FileUtils::instance();
    resource_crypt::installResourceDecryption(files);
    std::unique_ptr<eng::KeyValueStore> store;
    if (!options.dataDir.empty()) {
        movedWritablePath_ = true;
        files.setWritablePath(options.dataDir);
        const std::string path = files.getWritablePath() + "UserDefault.sqlite";
        std::string why;
        store = eng::KeyValueStore::openFile(path, &why);
        if (!store)
            storeFailure_ = path + ": " + why;
    }
    eng::KeyValueStore::setInstance(store ? std::move(store)
                                          : eng::KeyValueStore::createInMemory());
    if (options.language)
        eng::Device::overrideLanguage(options.language);
    eng::random().seed(options.seed);
    eng::AudioEngine::install(&audio_);
    activeTouches().clear();
    releaseGameData();
    // The first frame after a start advances by 0; take it here.
    session_->director().mainLoop();
}

PlayEnvironment::~PlayEnvironment() {
    // The play screen goes first: its destructor still reads the game data.
    eng::Director& director = session_->director();
    director.replaceScene(eng::Scene::create());
    session_->stepFrame();
    releaseGameData();
    activeTouches().clear();
    eng::TextureCache::instance().removeAllTextures();
    session_.reset();
    eng::AutoreleasePool::instance().drain();
    eng::AudioEngine::install(nullptr);
    eng::KeyValueStore::setInstance(nullptr);
    eng::Device::overrideLanguage(std::nullopt);
    if (movedWritablePath_)
        eng::FileUtils::instance().setWritablePath(eng::FileUtils::writablePathFromEnvironment());
}

}  // namespace play_driver
