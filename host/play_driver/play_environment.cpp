/*
 * Builds up and tears down the global state around a headless run. The constructor opens the
 * store, starts the environment and then releases the game's singletons, so that they are rebuilt
 * on the new store. The destructor undoes this in reverse, beginning with the running scene.
 */
#include "host/play_driver/play_environment.h"

#include "GameSingletons.h"
#include "ResourceDecrypt.h"
#include "engine/core/director.h"
#include "engine/platform/file_utils.h"
#include "engine/scene/scene.h"

namespace play_driver {

PlayEnvironment::PlayEnvironment(const Options& options) {
    resource_crypt::installResourceDecryption(eng::FileUtils::instance());
    eng::HeadlessEnvironment::Options environment;
    environment.director = true;
    environment.store = openStore(options);
    environment.recordingAudio = true;
    environment.language = options.language;
    environment.seed = options.seed;
    environment.emptyTextureCache = true;
    environment_.emplace(std::move(environment));
    releaseGameSingletons();
    // The first frame after a start advances by 0; take it here.
    eng::Director::getInstance()->mainLoop();
}

PlayEnvironment::~PlayEnvironment() {
    // The play screen goes first: its destructor still reads the game data.
    eng::Director::getInstance()->replaceScene(eng::Scene::create());
    // The scene swap happens in this frame, so the play screen is destroyed while the game data
    // still exists.
    environment_->stepFrame();
    releaseGameSingletons();
    // Ended by hand, because as a member it would otherwise outlive this body and the writable
    // path would change back first.
    environment_.reset();
    if (movedWritablePath_)
        eng::FileUtils::instance().setWritablePath(eng::FileUtils::writablePathFromEnvironment());
}

std::unique_ptr<eng::KeyValueStore> PlayEnvironment::openStore(const Options& options) {
    if (!options.dataDir.empty()) {
        eng::FileUtils& files = eng::FileUtils::instance();
        movedWritablePath_ = true;
        files.setWritablePath(options.dataDir);
        const std::string path = files.getWritablePath() + "UserDefault.sqlite";
        std::string why;
        if (std::unique_ptr<eng::KeyValueStore> store = eng::KeyValueStore::openFile(path, &why))
            return store;
        // Not fatal: the reason is kept for storeFailure() and control falls through to the store
        // in memory.
        storeFailure_ = path + ": " + why;
    }
    return eng::KeyValueStore::createInMemory();
}

}  // namespace play_driver
