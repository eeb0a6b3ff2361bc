#pragma once

// Shared by the widget-kit suites: the real director headless, an in-memory
// store, English unless told otherwise, the player tables, a temp folder
// searched first (pictures and table overrides) and every log line caught.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "GameSingletons.h"
#include "data/DataManager.h"
#include "engine/backend/headless/headless_environment.h"
#include "engine/platform/device.h"
#include "engine/platform/key_value_store.h"
#include "support/director_fixture.h"
#include "support/image_bytes.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

class KitFixture : public testing_support::DirectorFixture {
  protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        eng::HeadlessEnvironment::Options options;
        options.store = eng::KeyValueStore::createInMemory();
        options.language = eng::Language::English;
        options.seed = 7;
        options.searchPaths = {dir_.path(),
                               std::string(TILES_SOURCE_DIR) + "/tests/fixtures/player/rules/"};
        options.emptyTextureCache = true;
        environment_.emplace(std::move(options));
        releaseGameSingletons();
    }
    void TearDown() override {
        releaseGameSingletons();
        environment_.reset();
        DirectorFixture::TearDown();
    }

    // The device language; the game's data is read afresh in it.
    void useChinese(bool chinese) {
        eng::Device::overrideLanguage(chinese ? eng::Language::Chinese : eng::Language::English);
        releaseGameSingletons();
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
    bool logged(const std::string& part) const { return logs.logged(part); }

    testing_support::LogCapture logs;

  private:
    testing_support::TempDir dir_;
    std::optional<eng::HeadlessEnvironment> environment_;
};
