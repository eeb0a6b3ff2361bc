/*
 * Checks the play screen's background in its two styles, first standing alone and then inside a
 * running MainGame. The classic style stacks three stage pictures and two bubble animations and
 * changes them by opacity; the fine style tints one stretched colour picture below bubbles and a
 * half-tone. In both, infoColorBg() sets the starting state and each changeBgColor() is one speed
 * step. The style must be set before the background is created, and the tests then step time to
 * see the fades finish.
 */
#include "game/GameBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/PlayerTypes.h"
#include "engine/platform/file_utils.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture.h"
#include "engine/ui/armature/armature.h"
#include "game/MainGame.h"
#include "play_fixture.h"

namespace {

// The opacities of the three stages and the two bubble armatures.
struct ClassicLook {
    // Opacities run from 0, invisible, to 255, fully shown.
    int stage0, stage1, stage2, bubbles, bubbles2;
};

// The first bone's texture tells which export an armature was built from, which its name alone may
// not. The armature needs at least one bone.
std::string boneTexture(const eng::ui::Armature* armature) {
    return armature->getArmatureData().bones.front().texture;
}

class GameBaseTest : public PlayFixture {
  protected:
    // A background of `style`, in the running scene.
    GameBase* build(int style) {
        // Has to come before create(), because the background picks its pictures by the style in
        // force at that moment.
        setStyle(style);
        GameBase* background = GameBase::create();
        scene()->addChild(background, -1);
        return background;
    }

    // For the classic style with all pictures loaded only: it reads three stages and both bubble
    // armatures without testing for null.
    static ClassicLook look(const GameBase* background) {
        const std::vector<eng::Sprite*>& stages = background->getStageSprites();
        return {stages[0]->getOpacity(), stages[1]->getOpacity(), stages[2]->getOpacity(),
                background->getBubbles()->getOpacity(), background->getBubbles2()->getOpacity()};
    }

    // Compares part by part, so a failure names the stage or bubbles that differ.
    static void expectLook(const GameBase* background, const ClassicLook& expected) {
        const ClassicLook actual = look(background);
        EXPECT_EQ(actual.stage0, expected.stage0);
        EXPECT_EQ(actual.stage1, expected.stage1);
        EXPECT_EQ(actual.stage2, expected.stage2);
        EXPECT_EQ(actual.bubbles, expected.bubbles);
        EXPECT_EQ(actual.bubbles2, expected.bubbles2);
    }
};

TEST_F(GameBaseTest, ClassicStacksThreeStagesAndHiddenBubbles) {
    GameBase* background = build(STYLE_CLASSIC);

    EXPECT_EQ(background->getColorSprite(), nullptr);
    const std::vector<eng::Sprite*>& stages = background->getStageSprites();
    ASSERT_EQ(stages.size(), 3u);
    const char* pictures[] = {"style_classic_res/Sp_QLBg03.png", "style_classic_res/Sp_QLBg04.png",
                              "style_classic_res/Sp_QLBg05.png"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(stages[i], nullptr);
        EXPECT_EQ(stages[i]->getTexture()->getPath(), pictures[i]);
        EXPECT_EQ(stages[i]->getPosition(), eng::Vec2(W / 2, H / 2));
        // All stages share one order, so only their position among the children decides which is
        // drawn on top.
        EXPECT_EQ(stages[i]->getLocalZOrder(), 0);
        EXPECT_EQ(stages[i]->getParent(), background);
    }
    // Later stages are drawn over earlier ones.
    const std::vector<eng::Node*>& children = background->getChildren();
    EXPECT_LT(std::find(children.begin(), children.end(), stages[0]),
              std::find(children.begin(), children.end(), stages[2]));

    for (eng::ui::Armature* bubbles : {background->getBubbles(), background->getBubbles2()}) {
        ASSERT_NE(bubbles, nullptr);
        EXPECT_EQ(bubbles->getPosition(), eng::Vec2(W / 2, H / 2));
        EXPECT_EQ(bubbles->getOpacity(), 0);
        // The bubbles already play while invisible, so raising their opacity is enough to show
        // them in motion.
        EXPECT_TRUE(bubbles->getAnimation()->isPlaying());
    }
    EXPECT_EQ(background->getBubbles()->getArmatureName(), "paopao");
    EXPECT_EQ(boneTexture(background->getBubbles()), "Animation/paopao_bubble.png");
    EXPECT_EQ(background->getBubbles2()->getArmatureName(), "paopao2");
    // Only the lowest stage is visible before the first speed step.
    expectLook(background, {255, 0, 0, 0, 0});
}

TEST_F(GameBaseTest, ClassicGameWithoutSpeedStepShowsStageZeroOnly) {
    GameBase* background = build(STYLE_CLASSIC);
    background->infoColorBg(eng::Color3B(10, 20, 30));
    stepSeconds(10);

    // infoColorBg() alone brings the index to 1, and ten seconds without a step move neither it
    // nor any opacity.
    EXPECT_EQ(background->getStageIndex(), 1);
    EXPECT_TRUE(background->getStageSprites()[0]->isVisible());
    expectLook(background, {255, 0, 0, 0, 0});
}

TEST_F(GameBaseTest, ClassicStagesChangeAtTheFirstTwoOfFiveSpeedStepsOnly) {
    GameBase* background = build(STYLE_CLASSIC);
    background->infoColorBg(eng::Color3B(10, 20, 30));

    // The expected look after each step. The lower stages stay opaque underneath; the later ones
    // simply cover them. From the third step on nothing changes any more.
    const ClassicLook afterStep[] = {
        {255, 255, 0, 255, 0},    // stage 1 and the first bubbles
        {255, 255, 255, 0, 255},  // stage 2; the second bubbles take over
        {255, 255, 255, 0, 255}, {255, 255, 255, 0, 255}, {255, 255, 255, 0, 255},
    };
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE(step);
        background->changeBgColor(eng::Color3B(200, 100, 50));
        if (step == 0) {
            stepSeconds(1.5f);  // halfway through the 3 s fade
            // Half of 255 is about 127, and the wide limits allow for frame rounding while still
            // excluding a jump to either end.
            EXPECT_GT(look(background).stage1, 90);
            EXPECT_LT(look(background).stage1, 165);
        }
        // Longer than the 3 s fade, so each step is compared in its final state and no fade runs
        // into the next.
        stepSeconds(4);
        expectLook(background, afterStep[step]);
    }
    // The index keeps counting after the looks stop changing: 1 from infoColorBg() plus five
    // steps.
    EXPECT_EQ(background->getStageIndex(), 6);
}

TEST_F(GameBaseTest, FineStyleLaysTheHalfToneOverTheStretchedColourAndBubbles) {
    GameBase* background = build(STYLE_FINE);

    // The classic parts are absent here, so the stage list is empty and there is no second bubble
    // armature.
    EXPECT_TRUE(background->getStageSprites().empty());
    EXPECT_EQ(background->getBubbles2(), nullptr);
    eng::Sprite* colour = background->getColorSprite();
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->getTexture()->getPath(), "png/Sp_QLBg_chunse.png");
    EXPECT_EQ(colour->getLocalZOrder(), -10);
    EXPECT_EQ(colour->getPosition(), eng::Vec2(W / 2, H / 2));

    eng::Sprite* halfTone = nullptr;
    // The half-tone is recognised by its texture path. The initialiser in the condition lets the
    // cast be tested for null before the path is read.
    for (eng::Node* child : background->getChildren())
        if (auto* sprite = dynamic_cast<eng::Sprite*>(child);
            sprite && sprite->getTexture()->getPath() == "png/Sp_QLBg_bantou.png")
            halfTone = sprite;
    ASSERT_NE(halfTone, nullptr);
    // With orders -10, 0 and 1, the colour lies at the bottom, the bubbles above it and the
    // half-tone on top.
    EXPECT_EQ(halfTone->getLocalZOrder(), 1);
    // The scale equals the half-tone's size itself, so a colour picture one unit wide and high
    // would cover exactly the same area.
    EXPECT_EQ(colour->getScaleX(), halfTone->getContentSize().width);
    EXPECT_EQ(colour->getScaleY(), halfTone->getContentSize().height);

    eng::ui::Armature* bubbles = background->getBubbles();
    ASSERT_NE(bubbles, nullptr);
    EXPECT_EQ(bubbles->getLocalZOrder(), 0);
    EXPECT_EQ(bubbles->getOpacity(), 255);
    EXPECT_EQ(boneTexture(bubbles), "image/paopao_bubble.png");
    EXPECT_TRUE(bubbles->getAnimation()->isPlaying());
}

// Builds classic, fine and classic again in one test, so armature data left from one style would
// show up as the wrong texture in the next.
TEST_F(GameBaseTest, BubblesFollowTheStyleWhateverWasRegisteredBefore) {
    build(STYLE_CLASSIC);
    EXPECT_EQ(boneTexture(build(STYLE_FINE)->getBubbles()), "image/paopao_bubble.png");
    EXPECT_EQ(boneTexture(build(STYLE_CLASSIC)->getBubbles()), "Animation/paopao_bubble.png");
}

TEST_F(GameBaseTest, FineColourIsSetAtOnceAndTintedOverEightSecondsAtAStep) {
    GameBase* background = build(STYLE_FINE);
    const eng::Color3B first(10, 20, 30), next(210, 120, 230);

    background->infoColorBg(first);
    EXPECT_EQ(background->getColorSprite()->getColor(), first);

    background->changeBgColor(next);
    stepSeconds(4);
    const eng::Color3B halfway = background->getColorSprite()->getColor();
    EXPECT_NE(halfway, first);
    EXPECT_NE(halfway, next);
    // Red goes from 10 to 210, so after 4 of 8 seconds it should be near 110. Green and blue are
    // covered only by the two inequality checks.
    EXPECT_NEAR(halfway.r, 110, 8);
    // The small surplus takes the total to 8.05 s, just past the end of the tint.
    stepSeconds(4.05f);
    EXPECT_EQ(background->getColorSprite()->getColor(), next);
    // Stage changes belong to the classic style.
    background->bgType(1);
    EXPECT_TRUE(background->getStageSprites().empty());
}

TEST_F(GameBaseTest, MissingPicturesAreLoggedAndLeftOut) {
    eng::FileUtils& files = eng::FileUtils::instance();
    // Keeps only the first search path, so none of the pictures or animations can be found.
    files.setSearchPaths({files.getSearchPaths().front()});  // the empty scratch folder

    GameBase* background = build(STYLE_CLASSIC);
    // Failed stages stay in the list as null entries, which keeps the positions 0 to 2 meaningful.
    ASSERT_EQ(background->getStageSprites().size(), 3u);
    for (eng::Sprite* stage : background->getStageSprites())
        EXPECT_EQ(stage, nullptr);
    EXPECT_EQ(background->getBubbles(), nullptr);
    EXPECT_TRUE(logged("style_classic_res/Sp_QLBg04.png"));
    EXPECT_TRUE(logged("Animation/paopao.ExportJson"));
    background->infoColorBg(eng::Color3B(1, 2, 3));
    // Both stage changes must cope with the null stages and missing bubbles, and the index still
    // advances: 1 + 2 = 3.
    background->changeBgColor(eng::Color3B(1, 2, 3));
    background->changeBgColor(eng::Color3B(1, 2, 3));
    EXPECT_EQ(background->getStageIndex(), 3);

    EXPECT_EQ(build(STYLE_FINE)->getColorSprite(), nullptr);
    EXPECT_TRUE(logged("png/Sp_QLBg_chunse.png"));
}

TEST_F(GameBaseTest, PlayScreenShowsTheSongsFirstColourAtOnce) {
    TestSong song;
    song.background = "(40,80,120)";
    writeSongs({song});
    setStyle(STYLE_FINE);
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);

    GameBase* background = play->getBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getParent(), play);
    EXPECT_EQ(background->getLocalZOrder(), -1);
    ASSERT_NE(background->getColorSprite(), nullptr);
    // No time is stepped after the start, so the song's colour must have been set directly and not
    // by a tint.
    EXPECT_EQ(background->getColorSprite()->getColor(), eng::Color3B(40, 80, 120));
}

TEST_F(GameBaseTest, PlayScreensFirstSpeedStepTintsToItsColourEightSecondsLater) {
    setStyle(STYLE_FINE);
    TestSong song;
    song.speedUp = "0|110";  // a step at 0 % fires while the screen is built
    song.backgroundUp = "(200,100,50)";
    writeSongs({song});
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);
    eng::Sprite* colour = play->getBackground()->getColorSprite();
    ASSERT_NE(colour, nullptr);

    // The step fires during construction, so the 8 s tint runs from the start: still unfinished at
    // 7.5 s, done at 8.05 s.
    stepSeconds(7.5f);
    EXPECT_NE(colour->getColor(), eng::Color3B(200, 100, 50));
    stepSeconds(0.55f);
    EXPECT_EQ(colour->getColor(), eng::Color3B(200, 100, 50));
}

}  // namespace
