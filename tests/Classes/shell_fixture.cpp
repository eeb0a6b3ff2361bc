/*
 * Gives each shell test a freshly built headless environment around the real director. SetUp
 * starts from the base fixture, empties the director and then installs an environment described by
 * one Options value; TearDown walks back through the same layers in the opposite order. The two
 * helpers feed files to the running test, one by writing into the temp folder and the other by
 * changing the live search path list.
 */
#include "shell_fixture.h"

#include <algorithm>
#include <cstddef>
#include <fstream>

#include "GameSingletons.h"
#include "engine/platform/analytics.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/key_value_store.h"
#include "support/image_bytes.h"

void ShellFixture::SetUp() {
    DirectorFixture::SetUp();
    director().reset();  // the game runs its own first scene
    director().setRenderer(&renderer());
    const std::string fixtures = std::string(TILES_SOURCE_DIR) + "/tests/fixtures/";
    eng::HeadlessEnvironment::Options options;
    options.store = eng::KeyValueStore::createInMemory();
    options.recordingAudio = true;
    options.language = eng::Language::English;
    options.seed = 1;
    options.searchPaths = {images_.path(), fixtures + "shell/", fixtures + "player/rules/"};
    options.emptyTextureCache = true;
    environment_.emplace(std::move(options));
    eng::Analytics::instance().clearEvents();
    releaseGameSingletons();
}

// Singletons and scenes go while the environment still exists, and the base fixture goes last
// because the others were built on top of it.
void ShellFixture::TearDown() {
    releaseGameSingletons();
    director().reset();
    environment_.reset();
    DirectorFixture::TearDown();
}

void ShellFixture::searchFixtureFolder(const std::string& folder, size_t position) {
    std::vector<std::string> paths = eng::FileUtils::instance().getSearchPaths();
    // Clamping keeps the iterator within range: with three paths, position 9 appends at index 3.
    paths.insert(paths.begin() + std::ptrdiff_t(std::min(position, paths.size())),
                 std::string(TILES_SOURCE_DIR) + "/tests/fixtures/" + folder + "/");
    eng::FileUtils::instance().setSearchPaths(paths);
}

void ShellFixture::writeImage(const std::string& name, unsigned width, unsigned height) {
    const std::vector<uint8_t> bytes = testing_support::pngHeader(width, height);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the test goes on to load it.
    std::ofstream(images_.path() + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
