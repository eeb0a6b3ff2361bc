#pragma once

// Shared by the widget-kit suites: the real director headless, an in-memory
// store, English unless told otherwise, the player tables, a temp folder
// searched first (pictures and table overrides) and every log line caught.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/platform/device.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/texture_cache.h"
#include "support/director_fixture.h"
#include "support/image_bytes.h"
#include "support/temp_dir.h"

class KitFixture : public testing_support::DirectorFixture {
  protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        previousSink_ = eng::setLogSink([this](const std::string& line) { logs.push_back(line); });
        eng::Device::overrideLanguage(eng::Language::English);
        eng::KeyValueStore::setInstance(eng::KeyValueStore::createInMemory());
        eng::random().seed(7);
        eng::FileUtils::instance().setSearchPaths(
            {dir_.path(), std::string(TILES_SOURCE_DIR) + "/tests/fixtures/player/rules/"});
        eng::TextureCache::instance().removeAllTextures();
        resetGameData();
    }
    void TearDown() override {
        resetGameData();
        eng::TextureCache::instance().removeAllTextures();
        eng::FileUtils::instance().setSearchPaths({});
        eng::KeyValueStore::setInstance(nullptr);
        eng::Device::overrideLanguage(std::nullopt);
        eng::setLogSink(previousSink_);
        DirectorFixture::TearDown();
    }

    // The device language; the game's data is read afresh in it.
    void useChinese(bool chinese) {
        eng::Device::overrideLanguage(chinese ? eng::Language::Chinese : eng::Language::English);
        resetGameData();
    }
    void writeFile(const std::string& name, const std::string& text) {
        const std::filesystem::path path = dir_.path() + name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A PNG header of that size under `name`.
    void writeImage(const std::string& name, uint32_t width, uint32_t height) {
        const std::vector<uint8_t> bytes = testing_support::pngHeader(width, height);
        writeFile(name, std::string(bytes.begin(), bytes.end()));
    }
    bool logged(const std::string& part) const {
        for (const std::string& line : logs)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    std::vector<std::string> logs;

  private:
    static void resetGameData() {
        DataManager::release();
        JsonManager::destroyInstance();
    }

    testing_support::TempDir dir_;
    eng::LogSink previousSink_;
};
