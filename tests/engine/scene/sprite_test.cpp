/*
 * Checks that sprites take their size from image files and share textures through the texture
 * cache, and that colour layers get the right size. The tests write image headers into the
 * fixture's resource folder, create sprites from those paths and then compare sizes, texture
 * pointers and log lines. Ownership is the common thread: the cache and each sprite hold their own
 * references, so a texture leaves memory when the last of them lets go.
 */
#include "engine/scene/sprite.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/file_utils.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/texture.h"
#include "engine/scene/texture_cache.h"
#include "support/image_bytes.h"
#include "support/widget_fixture.h"

namespace {

// Sprites read images from the fixture's temp resource folder; the cache starts empty.
class SpriteTest : public testing_support::WidgetFixture {
  protected:
    // Any bytes under `name` in the resource folder (writeImage writes PNGs).
    void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(eng::FileUtils::instance().getResourceRoot() + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
};

TEST_F(SpriteTest, TakesItsSizeFromTheImageFile) {
    writeImage("tile.png", 160, 284);
    writeBytes("photo.jpg", testing_support::jpegHeader(50, 40));
    eng::Sprite* png = eng::Sprite::create("tile.png");
    eng::Sprite* jpg = eng::Sprite::create("photo.jpg");
    ASSERT_NE(png, nullptr);
    ASSERT_NE(jpg, nullptr);
    EXPECT_EQ(png->getContentSize(), eng::Size(160, 284));
    EXPECT_EQ(jpg->getContentSize(), eng::Size(50, 40));
    // The anchor is the middle of the sprite, unlike the layers below, whose box starts at their
    // position.
    EXPECT_EQ(png->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
}

TEST_F(SpriteTest, MissingOrBrokenImageGivesNullAndNamesThePath) {
    // This file exists but its bytes form no image header, so it fails while being decoded,
    // whereas absent.png fails while being found.
    writeBytes("broken.png", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
    EXPECT_EQ(eng::Sprite::create("absent.png"), nullptr);
    EXPECT_EQ(eng::Sprite::create("broken.png"), nullptr);
    EXPECT_TRUE(logged("absent.png"));
    EXPECT_TRUE(logged("broken.png"));
}

TEST_F(SpriteTest, TextureSwapKeepsChildrenAndFollowsTheNewSize) {
    writeImage("small.png", 10, 10);
    writeImage("big.png", 100, 50);
    eng::Sprite* sprite = eng::Sprite::create("small.png");
    ASSERT_NE(sprite, nullptr);
    eng::Node* child = eng::Node::create();
    // The last argument is the tag, by which the child is looked up after the swap.
    sprite->addChild(child, 0, 5);
    sprite->setPosition(30, 40);
    ASSERT_TRUE(sprite->setTexture("big.png"));
    EXPECT_EQ(sprite->getChildByTag(5), child);
    EXPECT_EQ(sprite->getContentSize(), eng::Size(100, 50));
    EXPECT_EQ(sprite->getPosition(), eng::Vec2(30, 40));
    // A failed swap returns false and leaves the previous texture showing.
    EXPECT_FALSE(sprite->setTexture("absent.png"));
    EXPECT_EQ(sprite->getTexture()->getPath(), "big.png");
}

TEST_F(SpriteTest, CacheLoadsEachPathOnceUntilRemoved) {
    writeImage("tile.png", 8, 8);
    eng::Texture* first = eng::TextureCache::instance().addImage("tile.png");
    // The same pointer comes back, so two users of a path share one texture.
    EXPECT_EQ(eng::TextureCache::instance().addImage("tile.png"), first);
    eng::Sprite* sprite = eng::Sprite::create("tile.png");
    EXPECT_EQ(sprite->getTexture(), first);

    // Reload updates the texture in place, so existing sprites see the change.
    writeImage("tile.png", 16, 4);
    // The Texture object stays the same and its size goes from 8 to 16 pixels wide. A new object
    // would leave the sprite with the old image.
    EXPECT_TRUE(eng::TextureCache::instance().reloadTexture("tile.png"));
    EXPECT_EQ(first->getPixelsWide(), 16);

    eng::TextureCache::instance().removeTextureForKey("tile.png");
    EXPECT_EQ(eng::TextureCache::instance().getTextureForKey("tile.png"), nullptr);
    EXPECT_EQ(sprite->getTexture(), first) << "the sprite keeps its own reference";
}

TEST_F(SpriteTest, UnusedTexturesAreDroppedAndShownOnesKept) {
    writeImage("shown.png", 8, 8);
    writeImage("unused.png", 8, 8);
    eng::TextureCache& cache = eng::TextureCache::instance();
    eng::Sprite* sprite = eng::Sprite::create("shown.png");
    // The scene keeps the sprite, and through it the texture, alive across the frame step that
    // empties the pool.
    scene()->addChild(sprite);
    ASSERT_NE(cache.addImage("unused.png"), nullptr);
    stepFrame();  // the pool lets go of the new texture

    // After that step the cache holds the last reference to unused.png, which is what marks it as
    // unused; shown.png still has the sprite's.
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getTextureForKey("unused.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("shown.png"), sprite->getTexture());
}

TEST_F(SpriteTest, ColourLayerIsFullWindowUnlessSized) {
    eng::LayerColor* full = eng::LayerColor::create({10, 20, 30, 128});
    eng::LayerColor* sized = eng::LayerColor::create({255, 0, 0, 255}, 100, 50);
    // 640x1136 is the size of the test window.
    EXPECT_EQ(full->getContentSize(), eng::Size(640, 1136));
    EXPECT_EQ(full->getColor4B(), eng::Color4B(10, 20, 30, 128));
    EXPECT_EQ(sized->getContentSize(), eng::Size(100, 50));
    sized->setPosition(5, 5);
    EXPECT_EQ(sized->getBoundingBox(), eng::Rect(5, 5, 100, 50));
}

}  // namespace
