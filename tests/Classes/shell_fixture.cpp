#include "shell_fixture.h"

#include <cstdlib>
#include <fstream>

#include "BridgeAd.h"
#include "GameApp.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "data/MusicOpern.h"
#include "engine/base/autorelease_pool.h"
#include "engine/base/random.h"
#include "engine/platform/analytics.h"
#include "engine/platform/audio_engine.h"
#include "engine/platform/device.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/texture_cache.h"
#include "support/image_bytes.h"

void ShellFixture::SetUp() {
    DirectorFixture::SetUp();
    director().reset();  // the game runs its own first scene
    director().setRenderer(&renderer());
    previousSink_ = eng::setLogSink([this](const std::string& line) {
        std::lock_guard<std::mutex> lock(logMutex_);
        logLines_.push_back(line);
    });
    if (const char* zone = std::getenv("TZ")) {
        hadTimeZone_ = true;
        previousTimeZone_ = zone;
    }
    setenv("TZ", "UTC0", 1);
    eng::Device::overrideLanguage(eng::Language::English);
    eng::KeyValueStore::setInstance(eng::KeyValueStore::createInMemory());
    eng::random().seed(1);
    eng::Analytics::instance().clearEvents();
    eng::AudioEngine::install(&audio_);
    const std::string fixtures = std::string(TILES_SOURCE_DIR) + "/tests/fixtures/";
    eng::FileUtils::instance().setSearchPaths(
        {images_.path(), fixtures + "shell/", fixtures + "player/rules/"});
    eng::TextureCache::instance().removeAllTextures();
    deleteSingletons();
    BridgeAd::InitBackDialogMutex();
}

void ShellFixture::TearDown() {
    delete GameApp::getInstance();
    director().reset();
    deleteSingletons();
    BridgeAd::InitBackDialogMutex();
    eng::AutoreleasePool::instance().drain();
    eng::TextureCache::instance().removeAllTextures();
    eng::AudioEngine::install(nullptr);
    eng::KeyValueStore::setInstance(nullptr);
    eng::Device::overrideLanguage(std::nullopt);
    if (hadTimeZone_) {
        setenv("TZ", previousTimeZone_.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    eng::setLogSink(previousSink_);
    DirectorFixture::TearDown();
}

void ShellFixture::deleteSingletons() {
    SceneManager::release();
    MusicManager::release();
    MusicOpern::release();
    DataManager::release();
    DekaronDataManager::release();
    JsonManager::destroyInstance();
}

void ShellFixture::writeImage(const std::string& name, unsigned width, unsigned height) {
    const std::vector<uint8_t> bytes = testing_support::pngHeader(width, height);
    std::ofstream(images_.path() + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<std::string> ShellFixture::logLines() const {
    std::lock_guard<std::mutex> lock(logMutex_);
    return logLines_;
}

bool ShellFixture::logged(const std::string& text) const {
    std::lock_guard<std::mutex> lock(logMutex_);
    for (const std::string& line : logLines_) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void ShellFixture::clearLog() {
    std::lock_guard<std::mutex> lock(logMutex_);
    logLines_.clear();
}
