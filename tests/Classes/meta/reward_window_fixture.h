#pragma once

// Shared by the gift and level-up window suites: the result-screen fixture
// (real director headless, shipped tables and art, recorded sounds, caught
// log) with a scratch folder searched first, where a test puts its own
// tables and armatures.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/over/over_fixture.h"
#include "GameSingletons.h"
#include "engine/platform/file_utils.h"
#include "engine/scene/scene.h"
#include "support/temp_dir.h"

class RewardWindowFixture : public OverFixture {
  protected:
    void SetUp() override {
        OverFixture::SetUp();
        std::vector<std::string> paths = eng::FileUtils::instance().defaultSearchPaths();
        paths.insert(paths.begin(), scratch_.path());
        eng::FileUtils::instance().setSearchPaths(paths);
    }

    // `text` under `relative`, found before the shipped file; the game's data
    // is read afresh at its next use.
    void writeFile(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = scratch_.path() + relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        runScene(eng::Scene::create());  // no screen left that reads the data
        releaseGameSingletons();
    }

  private:
    testing_support::TempDir scratch_;
};
