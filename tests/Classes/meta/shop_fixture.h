#pragma once

// Shared by the shop suites: the real director headless, an in-memory store,
// English unless a test switches, the shipped tables and generated art behind
// a scratch folder searched first (tests write their own tables there), every
// log line caught. The game's singletons start and end deleted; so does the
// global tick, which a test starts to take up the Java double's reports.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GameSingletons.h"
#include "GlobalSchedule.h"
#include "SceneManager.h"
#include "engine/backend/headless/headless_environment.h"
#include "engine/platform/analytics.h"
#include "engine/platform/device.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/scene.h"
#include "support/director_fixture.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

class ShopFixture : public testing_support::DirectorFixture {
  protected:
    static constexpr float W = 640;

    void SetUp() override {
        DirectorFixture::SetUp();
        eng::HeadlessEnvironment::Options options;
        options.store = eng::KeyValueStore::createInMemory();
        options.recordingAudio = true;  // no sound device in the suite
        options.language = eng::Language::English;
        std::vector<std::string> paths = eng::FileUtils::instance().defaultSearchPaths();
        paths.insert(paths.begin(), dir_.path());
        options.searchPaths = std::move(paths);
        options.emptyTextureCache = true;
        environment_.emplace(std::move(options));
        releaseGameSingletons();
        eng::Analytics::instance().clearEvents();
    }
    void TearDown() override {
        runScene(eng::Scene::create());  // no screen left that reads the data
        releaseGameSingletons();
        environment_.reset();
        DirectorFixture::TearDown();
    }

    // The device language; the game's data is read afresh in it.
    void useChinese(bool chinese) {
        runScene(eng::Scene::create());
        eng::Device::overrideLanguage(chinese ? eng::Language::Chinese : eng::Language::English);
        releaseGameSingletons();
    }
    void writeFile(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = dir_.path() + relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // Builds the screen of `key` through scene switching and runs it; its
    // main layer, the current screen layer, is returned (null when none).
    eng::Layer* openScreen(SceneManager::SceneKey key) {
        eng::Scene* built = SceneManager::getInstance()->getScene(key, false);
        runScene(built != nullptr ? built : eng::Scene::create());
        return SceneManager::getInstance()->getCurSceneLayer();
    }
    // The global tick, as the application starts it.
    void startTick() { GlobalSchedule::getInstance()->start(1.0f / 60, 0); }

    static eng::Vec2 windowPoint(const eng::Node* node, eng::Vec2 local = {}) {
        return node->convertToWorldSpace(local);
    }
    // A tap at the middle of a node's box.
    void tapOn(const eng::Node* node) {
        const eng::Size size = node->getContentSize();
        tap(windowPoint(node, eng::Vec2(size.width / 2, size.height / 2)));
        stepFrame();
    }
    bool logged(const std::string& part) const { return logs.logged(part); }

    testing_support::LogCapture logs;

  private:
    testing_support::TempDir dir_;
    std::optional<eng::HeadlessEnvironment> environment_;
};
