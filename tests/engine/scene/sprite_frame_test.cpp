/*
 * Checks the path of a named texture rectangle from an atlas .plist into the shared frame cache,
 * and from there onto a sprite. The tests write small files into a temp folder, load an atlas or
 * build a frame by hand, then look frames up by name and compare geometry, texture and log output.
 * The frame cache is a process-wide singleton, so the fixture empties it after each test and sets
 * up a new engine environment for the next. An atlas has to be loaded before its names resolve,
 * and its PNG has to be on disk before that.
 */
#include "engine/scene/sprite_frame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/headless/headless_environment.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame_cache.h"
#include "engine/scene/texture.h"
#include "engine/scene/texture_cache.h"
#include "support/director_fixture.h"
#include "support/image_bytes.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

// Atlases come from tests/fixtures/atlases/; their textures are written to a
// temp folder searched first. Both caches start and end empty.
class SpriteFrameTest : public testing_support::DirectorFixture {
  protected:
    // The base fixture comes up first. The atlases folder must exist before writeFile opens a path
    // inside it, because an ofstream creates files but no directories.
    void SetUp() override {
        DirectorFixture::SetUp();
        std::filesystem::create_directories(dir_.path() + "atlases");
        eng::HeadlessEnvironment::Options options;
        options.searchPaths = {dir_.path(), std::string(TILES_SOURCE_DIR) + "/tests/fixtures/"};
        options.emptyTextureCache = true;
        environment_.emplace(std::move(options));
    }
    void TearDown() override {
        // Frames are dropped while the environment still exists; the rest is then undone in the
        // reverse order of SetUp.
        eng::SpriteFrameCache::instance().removeAllSpriteFrames();
        environment_.reset();
        DirectorFixture::TearDown();
    }
    void writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(dir_.path() + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    bool logged(const std::string& fragment) const { return logs_.logged(fragment); }
    eng::SpriteFrameCache& cache() { return eng::SpriteFrameCache::instance(); }

    testing_support::TempDir dir_;
    testing_support::LogCapture logs_;

  private:
    std::optional<eng::HeadlessEnvironment> environment_;
};

TEST_F(SpriteFrameTest, AtlasFramesKeepRectRotationOffsetAndOriginalSize) {
    writeFile("atlases/tiles.png", testing_support::pngHeader(128, 128));
    ASSERT_TRUE(cache().addSpriteFramesWithFile("atlases/tiles.plist"));
    // run1, run2 and run3 make the three. One bad entry costs its own frame, not the whole load.
    EXPECT_EQ(cache().size(), 3u) << "the frame without a readable rect is skipped";
    EXPECT_TRUE(logged("\"bad.png\""));

    eng::SpriteFrame* plain = cache().getSpriteFrameByName("run1.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getName(), "run1.png");
    EXPECT_EQ(plain->getTexture()->getPath(), "atlases/tiles.png");
    EXPECT_EQ(plain->getRect(), eng::Rect(0, 0, 64, 64));
    EXPECT_FALSE(plain->isRotated());

    eng::SpriteFrame* trimmed = cache().getSpriteFrameByName("run2.png");
    ASSERT_NE(trimmed, nullptr);
    // The atlas holds the 48x60 part left of a 64x64 image. The offset says how far the centre of
    // that part lies from the centre of the full image.
    EXPECT_EQ(trimmed->getRect(), eng::Rect(64, 0, 48, 60));
    EXPECT_EQ(trimmed->getOffset(), eng::Vec2(2, -1));
    EXPECT_EQ(trimmed->getOriginalSize(), eng::Size(64, 64));

    eng::SpriteFrame* rotated = cache().getSpriteFrameByName("run3.png");
    ASSERT_NE(rotated, nullptr);
    EXPECT_TRUE(rotated->isRotated());
    // The rect keeps the upright size, 40x20. The area covered in the texture has the same origin
    // but swapped sides, 20x40, because the image is stored turned by a quarter.
    EXPECT_EQ(rotated->getRect(), eng::Rect(0, 64, 40, 20));
    EXPECT_EQ(rotated->getRectInTexture(), eng::Rect(0, 64, 20, 40));

    EXPECT_EQ(cache().getSpriteFrameByName("run4.png"), nullptr);
}

TEST_F(SpriteFrameTest, UnreadableAtlasAddsNothingAndSaysWhy) {
    writeFile("atlases/broken.plist", {'<', 'p', 'l', 'i', 's', 't', '>'});
    struct Case {
        const char* atlas;
        const char* logFragment;
    };
    // tiles.png is not written, so the texture of tiles.plist is missing.
    for (const Case& c : {Case{"atlases/absent.plist", "atlases/absent.plist"},
                          Case{"atlases/broken.plist", "atlases/broken.plist"},
                          Case{"atlases/tiles.plist", "texture atlases/tiles.png"},
                          Case{"atlases/future.plist", "format 3"}}) {
        // Without this, a message from an earlier case could satisfy the check of a later one.
        logs_.clear();
        EXPECT_FALSE(cache().addSpriteFramesWithFile(c.atlas)) << c.atlas;
        EXPECT_TRUE(logged(c.logFragment)) << c.atlas;
    }
    // The tiles.plist case matters here: its frames are readable, yet none may stay behind when
    // the texture fails to load.
    EXPECT_EQ(cache().size(), 0u);
}

TEST_F(SpriteFrameTest, FramesAddedByHandAreFoundAndRemovedByName) {
    writeFile("strip.png", testing_support::pngHeader(90, 30));
    eng::SpriteFrame* frame = eng::SpriteFrame::create("strip.png", eng::Rect(30, 0, 30, 30));
    ASSERT_NE(frame, nullptr);
    // With no trimming given, the original size is that of the rect.
    EXPECT_EQ(frame->getOriginalSize(), eng::Size(30, 30));
    EXPECT_EQ(eng::SpriteFrame::create("absent.png", eng::Rect(0, 0, 1, 1)), nullptr);

    cache().addSpriteFrame(frame, "middle");
    EXPECT_EQ(cache().getSpriteFrameByName("middle"), frame);
    EXPECT_EQ(frame->getName(), "middle");
    // Removing a name that was never added has to be harmless.
    cache().removeSpriteFrameByName("unknown");
    cache().removeSpriteFrameByName("middle");
    EXPECT_EQ(cache().getSpriteFrameByName("middle"), nullptr);
}

TEST_F(SpriteFrameTest, SpriteShowsATrimmedFrameAtItsOriginalSize) {
    writeFile("atlases/tiles.png", testing_support::pngHeader(128, 128));
    ASSERT_TRUE(cache().addSpriteFramesWithFile("atlases/tiles.plist"));
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName("run2.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getSpriteFrame(), cache().getSpriteFrameByName("run2.png"));
    // Layout uses the untrimmed 64x64, so frames of one animation trimmed by different amounts
    // don't make the sprite change size.
    EXPECT_EQ(sprite->getContentSize(), eng::Size(64, 64));
    EXPECT_EQ(sprite->getTextureRect(), eng::Rect(64, 0, 48, 60));
    // Centred in the original, then moved by the offset (y up).
    EXPECT_EQ(sprite->getDrawRect(), eng::Rect(10, 1, 48, 60));

    eng::Node* child = eng::Node::create();
    sprite->addChild(child);
    // Swapping the frame takes over its rotation and size but must leave the child attached.
    sprite->setSpriteFrame(cache().getSpriteFrameByName("run3.png"));
    EXPECT_TRUE(sprite->isTextureRectRotated());
    EXPECT_EQ(sprite->getContentSize(), eng::Size(40, 20));
    EXPECT_EQ(sprite->getChildren().size(), 1u);

    // A plain rect no longer matches any named frame, so the sprite forgets both the frame and the
    // rotation run3.png had set.
    sprite->setTextureRect(eng::Rect(0, 0, 8, 8));
    EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
    EXPECT_FALSE(sprite->isTextureRectRotated());
    EXPECT_EQ(sprite->getDrawRect(), eng::Rect(0, 0, 8, 8));

    EXPECT_EQ(eng::Sprite::createWithSpriteFrameName("run4.png"), nullptr);
    EXPECT_TRUE(logged("run4.png"));
}

}  // namespace
