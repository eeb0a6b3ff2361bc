/*
 * Checks how particle systems are read from plist files and how their particles behave over time.
 * The fixture sets up an environment that looks in a temp folder first and in the checked-in
 * fixtures second, so a test can write a file of its own or use a shared one. The loading tests
 * compare the resulting config, blend values and texture, together with the log lines. The
 * behaviour tests put a system in the scene, step frames and compare the particles with values
 * worked out from their age.
 */
#include "engine/scene/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/headless/headless_environment.h"
#include "engine/base/random.h"
#include "engine/scene/texture.h"
#include "engine/scene/texture_cache.h"
#include "support/director_fixture.h"
#include "support/image_bytes.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

using Config = eng::ParticleSystemConfig;

// Particle files come from tests/fixtures/particles/ or are written to a
// temp folder searched first, where the textures are written too.
class ParticleSystemTest : public testing_support::DirectorFixture {
  protected:
    void SetUp() override {
        // The base fixture comes first, as the headless environment is built on top of it;
        // TearDown undoes the two in reverse.
        DirectorFixture::SetUp();
        // Opening an output stream does not create folders, so this one must exist before a test
        // writes below it.
        std::filesystem::create_directories(dir_.path() + "particles");
        eng::HeadlessEnvironment::Options options;
        options.searchPaths = {dir_.path(), std::string(TILES_SOURCE_DIR) + "/tests/fixtures/"};
        options.emptyTextureCache = true;
        environment_.emplace(std::move(options));
        // burst.plist needs this texture. Without it the load would log a missing file, and the
        // check for an empty log would fail.
        writeFile("particles/spark.png", testing_support::pngHeader(32, 32));
    }
    void TearDown() override {
        environment_.reset();
        DirectorFixture::TearDown();
    }
    // The name is appended to the temp path as it stands, so that path has to end in a separator.
    // Binary mode keeps image bytes unchanged, and the temporary stream closes at the end of the
    // statement, so the file is complete before anything reads it.
    void writeFile(const std::string& name, const std::string& text) {
        std::ofstream(dir_.path() + name, std::ios::binary) << text;
    }
    void writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        // Built from a range and not from a C string, so zero bytes inside an image do not cut it
        // short.
        writeFile(name, std::string(bytes.begin(), bytes.end()));
    }
    void writePlist(const std::string& name, const std::string& body) {
        writeFile(name, "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">" + body + "</plist>\n");
    }
    bool logged(const std::string& fragment) const { return logs_.logged(fragment); }
    // One particle that never moves by itself and lives 10 s.
    static Config still() {
        Config c;
        c.maxParticles = 1;
        // The high rate fills the single slot within the first frames, and the cap of one particle
        // holds back the rest. A life of 10 s outlasts the tests that use it, so the same particle
        // is there throughout.
        c.emissionRate = 1000;
        c.life = 10;
        c.angle = 90;
        return c;
    }
    // Seconds since the particle was born (it counts its life down).
    static float age(const eng::ParticleSystem::Particle& p) { return 10 - p.timeToLive; }

    testing_support::TempDir dir_;
    testing_support::LogCapture logs_;

  private:
    std::optional<eng::HeadlessEnvironment> environment_;
};

TEST_F(ParticleSystemTest, ReadsTheUsualKeys) {
    eng::ParticleSystem* system = eng::ParticleSystem::create("particles/burst.plist");
    ASSERT_NE(system, nullptr);
    const Config& c = system->getConfig();
    EXPECT_EQ(c.maxParticles, 20);
    EXPECT_FLOAT_EQ(c.duration, 0.1f);
    // 20 particles over a life of 0.5 s give 40 per second.
    EXPECT_FLOAT_EQ(c.emissionRate, 40) << "maxParticles / particleLifespan";
    EXPECT_FLOAT_EQ(c.life, 0.5f);
    EXPECT_FLOAT_EQ(c.lifeVariance, 0.1f);
    EXPECT_FLOAT_EQ(c.angleVariance, 180);
    EXPECT_FLOAT_EQ(c.speed, 120);
    EXPECT_FLOAT_EQ(c.speedVariance, 30);
    EXPECT_EQ(c.gravity, eng::Vec2(0, -200));
    EXPECT_FLOAT_EQ(c.radialAcceleration, 10);
    EXPECT_FLOAT_EQ(c.radialAccelerationVariance, 2);
    EXPECT_FLOAT_EQ(c.tangentialAcceleration, -5);
    EXPECT_FLOAT_EQ(c.tangentialAccelerationVariance, 1);
    EXPECT_EQ(c.sourcePositionVariance, eng::Vec2(4, 6));
    EXPECT_EQ(c.emitterType, Config::EmitterType::kGravity);
    EXPECT_EQ(system->getPositionType(), Config::PositionType::kGrouped);
    EXPECT_EQ(c.startColor, eng::Color4F(1, 0.8f, 0.2f, 1));
    EXPECT_EQ(c.startColorVariance, eng::Color4F(0, 0.1f, 0.1f, 0));
    EXPECT_EQ(c.finishColor, eng::Color4F(1, 0.5f, 0, 0));
    EXPECT_FLOAT_EQ(c.startSize, 24);
    EXPECT_FLOAT_EQ(c.startSizeVariance, 4);
    EXPECT_FLOAT_EQ(c.finishSize, 4);
    EXPECT_FLOAT_EQ(c.startSpinVariance, 90);
    EXPECT_FLOAT_EQ(c.endSpin, 180);
    EXPECT_EQ(system->getBlendSource(), 770);
    EXPECT_EQ(system->getBlendDestination(), 1);
    ASSERT_NE(system->getTexture(), nullptr);
    // The file names the texture relative to its own folder, and the lookup goes through the
    // search paths: the image lies in the temp folder while the plist is a shared fixture.
    EXPECT_EQ(system->getTexture()->getPath(), "particles/spark.png") << "next to the file";
    EXPECT_TRUE(logs_.lines().empty());
}

TEST_F(ParticleSystemTest, MissingKeysFallBackToTheStatedDefaults) {
    eng::ParticleSystem* system = eng::ParticleSystem::create("particles/sparse.plist");
    ASSERT_NE(system, nullptr);
    const Config& c = system->getConfig();
    EXPECT_EQ(c.maxParticles, 50);
    EXPECT_FLOAT_EQ(c.speed, 30) << "a number written as a string";
    EXPECT_EQ(c.duration, Config::kDurationForever);
    EXPECT_FLOAT_EQ(c.emissionRate, 25);
    EXPECT_FLOAT_EQ(c.angle, 90);
    EXPECT_EQ(c.gravity, eng::Vec2());
    EXPECT_EQ(c.startColor, eng::Color4F(1, 1, 1, 1));
    EXPECT_EQ(c.finishColor, eng::Color4F(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(c.startSize, 16);
    // A missing finish size is kept as a marker, as the endless duration is above, so code that
    // reads the config has to test for it before using it as a number.
    EXPECT_EQ(c.finishSize, Config::kSizeOfStart);
    EXPECT_EQ(c.emitterType, Config::EmitterType::kGravity);
    EXPECT_EQ(c.positionType, Config::PositionType::kFree);
    EXPECT_EQ(c.blendSource, 1);
    EXPECT_EQ(c.blendDestination, 771);
    EXPECT_EQ(system->getTexture(), nullptr);
    EXPECT_FALSE(system->isAutoRemoveOnFinish());
    // Absent keys are normal and stay silent; only values that are present but unusable are
    // logged.
    EXPECT_TRUE(logs_.lines().empty());
}

TEST_F(ParticleSystemTest, UnreadableFilesGiveNullAndALogLine) {
    // Well-formed, but its root is an array, so it passes the parser and fails at the later check
    // for a dictionary.
    writePlist("particles/list.plist", "<array><integer>1</integer></array>");
    struct Case {
        const char* file;
        const char* logFragment;
    };
    for (const Case& c : {Case{"particles/broken.plist", "plist particles/broken.plist"},
                          Case{"particles/absent.plist", "plist particles/absent.plist"},
                          Case{"particles/list.plist", "does not hold a dictionary"}}) {
        // Without this, a line left by an earlier case could satisfy the next one.
        logs_.clear();
        EXPECT_EQ(eng::ParticleSystem::create(c.file), nullptr) << c.file;
        EXPECT_TRUE(logged(c.logFragment)) << c.file;
    }
}

TEST_F(ParticleSystemTest, BadValuesAreLoggedAndReplaced) {
    // Each entry is wrong in its own way: below the range, not a number, an unknown choice, above
    // the range, and a file that does not exist. The range errors are pulled to the nearest limit,
    // so -3 becomes 0 and 2 becomes 1, while the others fall back to a default or to no texture.
    writePlist("particles/odd.plist",
               "<dict>"
               "<key>maxParticles</key><integer>-3</integer>"
               "<key>particleLifespan</key><string>long</string>"
               "<key>emitterType</key><integer>7</integer>"
               "<key>startColorRed</key><real>2</real>"
               "<key>textureFileName</key><string>missing.png</string>"
               "</dict>");
    eng::ParticleSystem* system = eng::ParticleSystem::create("particles/odd.plist");
    ASSERT_NE(system, nullptr) << "bad values are not fatal";
    const Config& c = system->getConfig();
    EXPECT_EQ(c.maxParticles, 0);
    EXPECT_FLOAT_EQ(c.life, 1);
    EXPECT_EQ(c.emitterType, Config::EmitterType::kGravity);
    EXPECT_FLOAT_EQ(c.startColor.r, 1);
    EXPECT_EQ(system->getTexture(), nullptr);
    for (const char* fragment : {"maxParticles -3", "particleLifespan is not a number",
                                 "emitterType 7", "startColorRed 2", "missing.png"})
        EXPECT_TRUE(logged(fragment)) << fragment;
}

TEST_F(ParticleSystemTest, FiniteSystemRemovesItselfAfterItsParticlesDie) {
    // The references keep both systems alive after they leave the scene, so their state can still
    // be read. The second never has auto-remove switched on and serves as the comparison.
    eng::RefPtr<eng::ParticleSystem> burst(eng::ParticleSystem::create("particles/burst.plist"));
    eng::RefPtr<eng::ParticleSystem> kept(eng::ParticleSystem::create("particles/burst.plist"));
    ASSERT_TRUE(burst && kept);
    burst->setAutoRemoveOnFinish(true);
    scene()->addChild(burst.get());
    scene()->addChild(kept.get());

    // Half of the 0.1 s emission time: at 40 per second about two particles exist.
    stepSeconds(0.05f);
    EXPECT_TRUE(burst->isActive());
    EXPECT_GT(burst->getParticleCount(), 0u);
    EXPECT_LE(burst->getParticleCount(), 20u);
    // Now at 0.2 s. Emission has ended, but the shortest life is 0.5 - 0.1 = 0.4 s, so particles
    // remain and the system must not leave the scene yet.
    stepSeconds(0.15f);
    EXPECT_FALSE(burst->isActive()) << "its 0.1 s are over";
    EXPECT_GT(burst->getParticleCount(), 0u);
    EXPECT_EQ(burst->getParent(), scene());
    // The longest life is 0.5 + 0.1 s after the last emission.
    stepSeconds(0.55f);
    // The total is 0.75 s, past the latest possible death at 0.1 + 0.6 = 0.7 s.
    EXPECT_EQ(burst->getParticleCount(), 0u);
    EXPECT_EQ(burst->getParent(), nullptr);
    EXPECT_EQ(kept->getParent(), scene()) << "auto-remove is off by default";
    EXPECT_EQ(kept->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, SeededRunsRepeatExactly) {
    auto run = [&] {
        // Seeded before the system is created, so every random draw of the run starts from the
        // same state.
        eng::random().seed(1234);
        eng::ParticleSystem* system = eng::ParticleSystem::create("particles/burst.plist");
        scene()->addChild(system);
        stepFrames(12);
        std::vector<float> trace;
        // The values are copied out before the system is removed. Each one is subject to some
        // variance in burst.plist, so a difference in the random draws would show; green is used
        // because red has no variance.
        for (const auto& p : system->getParticles())
            trace.insert(trace.end(), {p.position.x, p.position.y, p.size, p.color.g, p.rotation});
        // Leaves the scene without this system, so the second run starts under the same conditions
        // as the first.
        system->removeFromParent();
        return trace;
    };
    std::vector<float> first = run();
    // Two empty traces would also compare equal.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(run(), first);
}

TEST_F(ParticleSystemTest, PositionTypeDecidesWhatParticlesFollow) {
    struct Case {
        Config::PositionType type;
        eng::Vec2 afterMoves;  // in the emitter's space
    };
    // The parent moves 30 to the right and the emitter 50 more within it.
    for (Case c : {Case{Config::PositionType::kFree, {-80, 0}},
                   Case{Config::PositionType::kRelative, {-50, 0}},
                   Case{Config::PositionType::kGrouped, {0, 0}}}) {
        // The particle is born at world x 100 + 10 = 110, and the emitter ends at 130 + 60 = 190.
        // A free particle stays where it was and so appears at -80. A relative one is carried
        // along by the parent and lags only the emitter's own 50. A grouped one moves with the
        // emitter and stays at 0.
        eng::Node* parent = eng::Node::create();
        parent->setPosition(100, 100);
        eng::ParticleSystem* system = eng::ParticleSystem::createWithConfig(still());
        system->setPositionType(c.type);
        system->setPosition(10, 10);
        parent->addChild(system);
        scene()->addChild(parent);
        stepFrames(2);
        ASSERT_EQ(system->getParticleCount(), 1u);
        parent->setPosition(130, 100);
        system->setPosition(60, 10);
        // No frame is stepped after the moves, so the positions must be worked out from the
        // current transforms at the time of the call.
        eng::Vec2 shown = system->getParticlePositions().at(0);
        EXPECT_TRUE(shown.fuzzyEquals(c.afterMoves, 1e-3f))
            << int(c.type) << ": (" << shown.x << ", " << shown.y << ")";
        // Takes the emitter out again, so each case starts with only its own in the scene.
        parent->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, ParticlesMoveChangeColourAndSizeOverTheirLife) {
    Config falling = still();
    falling.positionType = Config::PositionType::kGrouped;
    falling.gravity = eng::Vec2(0, -100);
    falling.startSize = 10;
    falling.finishSize = 0;
    falling.finishColor = eng::Color4F(1, 1, 1, 0);
    eng::ParticleSystem* gravity = eng::ParticleSystem::createWithConfig(falling);

    Config circling = still();
    circling.positionType = Config::PositionType::kGrouped;
    circling.emitterType = Config::EmitterType::kRadius;
    circling.angle = 0;
    // Equal radii keep the distance constant, so only the angle changes.
    circling.startRadius = circling.endRadius = 50;
    circling.degreesPerSecond = 90;
    eng::ParticleSystem* radius = eng::ParticleSystem::createWithConfig(circling);

    scene()->addChild(gravity);
    scene()->addChild(radius);
    stepSeconds(1);

    const eng::ParticleSystem::Particle& drop = gravity->getParticles().at(0);
    // Birth falls on a frame, so the age may miss 1 s by about one frame. The checks below use the
    // measured age for that reason.
    EXPECT_NEAR(age(drop), 1, 0.02);
    EXPECT_NEAR(drop.velocity.y, -100 * age(drop), 1e-2);
    // Constant acceleration gives about -50 after 1 s; the loose limit allows for movement in
    // whole frames.
    EXPECT_LT(drop.position.y, -45);
    // The size falls from 10 to 0 in 10 s, one unit per second, and alpha from 1 to 0 in the same
    // time: about 9 and 0.9 here.
    EXPECT_NEAR(drop.size, 10 - age(drop), 1e-3);
    EXPECT_NEAR(drop.color.a, 1 - age(drop) / 10, 1e-4);

    const eng::ParticleSystem::Particle& orbit = radius->getParticles().at(0);
    // 90 degrees per second is a quarter turn, pi / 2, for each second of age. The orbit begins at
    // (-50, 0) and is near (0, -50) after one second.
    const float turned = age(orbit) * 3.14159265f / 2;
    EXPECT_TRUE(orbit.position.fuzzyEquals(
        eng::Vec2(-std::cos(turned) * 50, -std::sin(turned) * 50), 1e-2f))
        << "(" << orbit.position.x << ", " << orbit.position.y << ")";
}

}  // namespace
