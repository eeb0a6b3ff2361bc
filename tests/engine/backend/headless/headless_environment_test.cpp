/*
 * Builds headless environments and checks that the process-wide services they replace, such as the
 * clock, audio, language, search paths, store, random state and log sink, are in force during the
 * object's life and put back when it is destroyed. Inner braces end that life early so the state
 * afterwards can be compared. One test nests two environments, and the last steps the director's
 * frames on the manual clock.
 */
#include "engine/backend/headless/headless_environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/platform/audio_engine.h"
#include "engine/platform/file_utils.h"
#include "engine/scene/scene.h"
#include "support/log_capture.h"

namespace {

// Leaves the director off, which lets the nesting test use these options inside an environment
// that has one.
eng::HeadlessEnvironment::Options everythingButTheDirector() {
    eng::HeadlessEnvironment::Options options;
    options.manualClock = true;
    options.store = eng::KeyValueStore::createInMemory();
    options.recordingAudio = true;
    options.language = eng::Language::Chinese;
    options.seed = 3;
    options.searchPaths = {"/inner/"};
    options.logSink = [](const std::string&) {};
    return options;
}

TEST(HeadlessEnvironmentTest, InstallsWhatIsAskedAndPutsBackWhatItFound) {
    const eng::Clock* clockBefore = &eng::clock();
    eng::AudioEngine* audioBefore = &eng::AudioEngine::instance();
    // `overrideLanguage` returns the pin it replaces. Clearing it here gives the environment a
    // known state to restore, and the later call both checks that state and puts the original pin
    // back.
    const std::optional<eng::Language> pinBefore = eng::Device::overrideLanguage(std::nullopt);
    eng::FileUtils& files = eng::FileUtils::instance();
    const std::vector<std::string> pathsBefore = files.getSearchPaths();
    // A copy, not a reference, so it keeps the state from before while the global generator moves
    // on.
    eng::Random randomBefore = eng::random();
    {
        eng::HeadlessEnvironment environment(everythingButTheDirector());
        EXPECT_EQ(&eng::clock(), &environment.clock());
        EXPECT_EQ(&eng::AudioEngine::instance(), &environment.audio());
        EXPECT_EQ(eng::Device::getLanguage(), eng::Language::Chinese);
        EXPECT_EQ(files.getSearchPaths(), std::vector<std::string>{"/inner/"});
        eng::KeyValueStore::instance().setIntegerForKey("only_here", 1);
        // Draws a number so that the inner generator has moved on before the state is restored.
        eng::random().lrand48();
    }
    EXPECT_EQ(&eng::clock(), clockBefore);
    EXPECT_EQ(&eng::AudioEngine::instance(), audioBefore);
    EXPECT_EQ(eng::Device::overrideLanguage(pinBefore), std::nullopt);
    // Equal paths aren't enough: the restored state must still count as the default, not as a
    // custom list that happens to match.
    EXPECT_TRUE(files.usesDefaultSearchPaths());
    EXPECT_EQ(files.getSearchPaths(), pathsBefore);
    EXPECT_EQ(eng::random().lrand48(), randomBefore.lrand48()) << "the random state is put back";
}

TEST(HeadlessEnvironmentTest, AnInnerOnePutsBackWhatTheOuterOneInstalled) {
    eng::HeadlessEnvironment::Options outerOptions;
    outerOptions.director = true;
    outerOptions.store = eng::KeyValueStore::createInMemory();
    outerOptions.language = eng::Language::English;
    outerOptions.searchPaths = {"/outer/"};
    eng::HeadlessEnvironment outer(std::move(outerOptions));
    eng::KeyValueStore::instance().setIntegerForKey("outer", 7);
    {
        eng::HeadlessEnvironment inner(everythingButTheDirector());
        // The inner store is a separate, empty one, so the key falls back to the given default of
        // 0.
        EXPECT_EQ(eng::KeyValueStore::instance().getIntegerForKey("outer", 0), 0);
    }
    EXPECT_EQ(&eng::clock(), &outer.clock());
    EXPECT_EQ(eng::Device::getLanguage(), eng::Language::English);
    EXPECT_EQ(eng::FileUtils::instance().getSearchPaths(), std::vector<std::string>{"/outer/"});
    EXPECT_EQ(eng::KeyValueStore::instance().getIntegerForKey("outer", 0), 7);
}

TEST(HeadlessEnvironmentTest, TheLogSinkSeesTheWholeLifeAndIsPutBack) {
    // Created before the environment, so it is the sink the environment finds and must put back.
    testing_support::LogCapture outside;
    std::vector<std::string> seen;
    {
        eng::HeadlessEnvironment::Options options;
        // Captures `seen` by reference, so the vector is declared outside the braces and outlives
        // the environment.
        options.logSink = [&seen](const std::string& line) { seen.push_back(line); };
        eng::HeadlessEnvironment environment(std::move(options));
        eng::log("inside");
    }
    eng::log("after");
    // Exact equality also shows that setting up and tearing down log nothing to the sink, and that
    // "after" no longer reaches it.
    EXPECT_EQ(seen, std::vector<std::string>{"inside"});
    EXPECT_EQ(outside.lines(), std::vector<std::string>{"after"});
}

TEST(HeadlessEnvironmentTest, TheDirectorStepsFramesOnTheManualClock) {
    eng::HeadlessEnvironment::Options options;
    options.director = true;
    eng::HeadlessEnvironment environment(std::move(options));
    eng::Director& director = *eng::Director::getInstance();
    director.runWithScene(eng::Scene::create());
    environment.stepFrame();
    environment.stepFrame(0.5);
    // The first step uses the default 1/60 second and the second its argument, so a clock starting
    // at 0 reads about 0.5167. The frame count rises by one per step, whatever its length.
    EXPECT_DOUBLE_EQ(environment.clock().monotonicSeconds(), 1.0 / 60 + 0.5);
    EXPECT_EQ(director.getTotalFrames(), 2u);
}

}  // namespace
