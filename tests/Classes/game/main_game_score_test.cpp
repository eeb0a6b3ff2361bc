/*
 * Feeds hits, misses and plain points straight into the play screen and checks score, combo and
 * the feedback shown. The fixture writes a song, sets the style and builds the screen; the tests
 * then call comboManager and scoreManager and read the results from the screen and its HUD. No
 * tile is tapped, so the counting is tested apart from the scrolling field. Score and combo pile
 * up on one screen, so a test either builds a new one or counts on from the combo reached.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/PlayerTypes.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture.h"
#include "engine/ui/armature/armature.h"
#include "engine/ui/armature/armature_animation.h"
#include "game/MainGame.h"
#include "game/MainGameUi.h"
#include "play_fixture.h"

namespace {

class MainGameScoreTest : public PlayFixture {
  protected:
    // The id passed to startChallenge must match the competitiveId written here, and the style has
    // to be set before the screen is built from it.
    MainGame* start(int style, GameType type = GameType::Classic) {
        TestSong song;
        song.competitiveId = 3001;
        song.competitiveType = static_cast<int>(type);
        writeSongs({song});
        setStyle(style);
        return type == GameType::Classic ? startClassic() : startChallenge(type, {3001});
    }
    static void hits(MainGame* play, int count) {
        for (int i = 0; i < count; ++i)
            play->comboManager(true);
    }
    // The play screen's own sprites showing `picture`.
    static std::vector<eng::Sprite*> spritesOf(const MainGame* play, const std::string& picture) {
        std::vector<eng::Sprite*> found;
        for (eng::Node* child : play->getChildren()) {
            auto* sprite = dynamic_cast<eng::Sprite*>(child);
            if (sprite && sprite->getTexture() && sprite->getTexture()->getPath() == picture)
                found.push_back(sprite);
        }
        return found;
    }
    // Looks at direct children, so the score label inside the HUD is not taken for a combo number.
    static std::vector<eng::Label*> labelsOf(const MainGame* play) {
        std::vector<eng::Label*> found;
        for (eng::Node* child : play->getChildren())
            if (auto* label = dynamic_cast<eng::Label*>(child))
                found.push_back(label);
        return found;
    }
};

// One point a hit below a combo of 10, two from the 10th on, plus the bonus
// of each milestone (the shipped Initialize rows 106..113: 10, 20 ... 80).
TEST_F(MainGameScoreTest, HitsScoreByComboWithMilestoneBonuses) {
    struct Case {
        int hits;
        int score;
    };
    // Nine hits give 9 and the 10th adds 2, so 11. At 99 it is 9 + 90 * 2 = 189; the 100th adds 2
    // and the bonus of 10, so 201. By 800 the eight bonuses sum to 360: 9 + 791 * 2 + 360 = 1951.
    // The next hundred adds just 200.
    const Case cases[] = {
        {9, 9}, {10, 11}, {99, 189}, {100, 201}, {200, 421}, {800, 1951}, {900, 2151},
    };
    for (int style : {STYLE_CLASSIC, STYLE_FINE}) {
        MainGame* play = start(style);
        ASSERT_NE(play, nullptr);
        int done = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(style) + " after " + std::to_string(c.hits));
            // The cases hold running totals for one screen, so the difference is played and the
            // cases must stay in rising order: from 10 to 99 it is 89 hits.
            hits(play, c.hits - done);
            done = c.hits;
            EXPECT_EQ(play->getCombo(), c.hits);
            EXPECT_EQ(play->getScore(), c.score);
            EXPECT_EQ(play->getGameUi()->getScoreLabel()->getString(), std::to_string(c.score));
        }
    }
}

TEST_F(MainGameScoreTest, AMissCostsTheRunAndTwoPointsNeverBelowZero) {
    struct Case {
        int hitsBefore;
        int score;
    };
    // Twelve hits score 9 + 3 * 2 = 15 and the miss takes 2, leaving 13. From 0 or 1 point the
    // score stops at 0.
    const Case cases[] = {{0, 0}, {1, 0}, {2, 0}, {5, 3}, {12, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hitsBefore);
        MainGame* play = start(STYLE_CLASSIC);
        ASSERT_NE(play, nullptr);
        hits(play, c.hitsBefore);
        play->comboManager(false);
        EXPECT_EQ(play->getCombo(), 0);
        EXPECT_EQ(play->getScore(), c.score);
    }
}

TEST_F(MainGameScoreTest, PlainPointsAddToTheScoreOnly) {
    MainGame* play = start(STYLE_FINE);
    ASSERT_NE(play, nullptr);
    hits(play, 4);
    // Four hits are worth 4, so 3 plain points make 7, while the combo stays at 4.
    play->scoreManager(3);
    EXPECT_EQ(play->getScore(), 7);
    EXPECT_EQ(play->getCombo(), 4);
    EXPECT_EQ(play->getGameUi()->getScoreLabel()->getString(), "7");
}

TEST_F(MainGameScoreTest, HandSpeedCountsNothing) {
    MainGame* play = start(STYLE_FINE, GameType::HandSpeed);
    ASSERT_NE(play, nullptr);
    // Counted before the hits, so a combo number or banner added to the screen would show as a
    // difference.
    const size_t children = play->getChildrenCount();
    hits(play, 100);
    play->comboManager(false);
    play->scoreManager(5);
    EXPECT_EQ(play->getScore(), 0);
    EXPECT_EQ(play->getCombo(), 0);
    EXPECT_EQ(play->getChildrenCount(), children);
}

TEST_F(MainGameScoreTest, ChallengesCountLikeClassic) {
    for (GameType type : {GameType::ZeroError, GameType::StarChallenge}) {
        SCOPED_TRACE(static_cast<int>(type));
        MainGame* play = start(STYLE_CLASSIC, type);
        ASSERT_NE(play, nullptr);
        // Ten hits give 9 + 2 = 11 and the plain point makes 12.
        hits(play, 10);
        play->scoreManager(1);
        EXPECT_EQ(play->getScore(), 12);
    }
}

TEST_F(MainGameScoreTest, FineStyleShowsTheComboNumberAndOneBanner) {
    MainGame* play = start(STYLE_FINE);
    ASSERT_NE(play, nullptr);
    hits(play, 2);
    EXPECT_TRUE(labelsOf(play).empty());
    EXPECT_TRUE(spritesOf(play, "png/Sp_QL_Great.png").empty());

    // The third hit in a row is the first to show anything: the combo number with the Great
    // picture above it.
    hits(play, 1);
    ASSERT_EQ(labelsOf(play).size(), 1u);
    const eng::Label* number = labelsOf(play).front();
    EXPECT_EQ(number->getString(), "3");
    EXPECT_EQ(number->getPosition(), eng::Vec2(W / 2, 3 * H / 5 + 120));
    EXPECT_FLOAT_EQ(number->getScale(), 0.8f);
    // No frame has run since the hit, so the fade-in is still at its start.
    EXPECT_EQ(number->getOpacity(), 0);
    EXPECT_EQ(number->getLocalZOrder(), 9);
    ASSERT_EQ(spritesOf(play, "png/Sp_QL_Great.png").size(), 1u);
    const eng::Sprite* great = spritesOf(play, "png/Sp_QL_Great.png").front();
    EXPECT_EQ(great->getPosition(), eng::Vec2(W / 2, 3 * H / 5 + 230));
    EXPECT_EQ(great->getLocalZOrder(), 9);

    // The number rises 30 while it fades in, then fades out and stays.
    stepSeconds(1.0f);
    ASSERT_EQ(labelsOf(play).size(), 1u);
    EXPECT_FLOAT_EQ(labelsOf(play).front()->getPositionY(), 3 * H / 5 + 150);
    EXPECT_EQ(labelsOf(play).front()->getOpacity(), 0);

    hits(play, 7);
    EXPECT_EQ(labelsOf(play).size(), 1u);
    EXPECT_EQ(labelsOf(play).front()->getString(), "10");
    EXPECT_TRUE(spritesOf(play, "png/Sp_QL_Great.png").empty());
    EXPECT_EQ(spritesOf(play, "png/Sp_QL_Perfect.png").size(), 1u);

    // A miss takes number and banner away at once; no frame is stepped before the check.
    play->comboManager(false);
    EXPECT_TRUE(labelsOf(play).empty());
    EXPECT_TRUE(spritesOf(play, "png/Sp_QL_Perfect.png").empty());
}

TEST_F(MainGameScoreTest, FineStyleMilestoneBannerRisesAndGoes) {
    struct Case {
        int combo;
        const char* picture;
    };
    const Case cases[] = {{100, "png/Sp_QL_Good.png"},
                          {200, "png/Sp_QL_VeryGood.png"},
                          {300, "png/Sp_QL_Awesome.png"},
                          {800, "png/Sp_QL_Awesome.png"}};
    MainGame* play = start(STYLE_FINE);
    ASSERT_NE(play, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combo);
        // Stops one hit short of the milestone to pin the banner to the exact hit. For 800 after
        // 300 this plays 499 hits and passes 400 to 700; their banners must go first, because 300
        // and 800 share a picture.
        hits(play, c.combo - play->getCombo() - 1);
        stepSeconds(3.3f);  // the banners of the milestones passed have gone
        EXPECT_TRUE(spritesOf(play, c.picture).empty());
        hits(play, 1);
        ASSERT_EQ(spritesOf(play, c.picture).size(), 1u);
        const eng::Sprite* banner = spritesOf(play, c.picture).front();
        EXPECT_EQ(banner->getPosition(), eng::Vec2(W / 2, H / 2 + 50));
        EXPECT_FLOAT_EQ(banner->getScale(), 0.7f);
        EXPECT_EQ(banner->getLocalZOrder(), 9);
        // Scale 0.2 s, wait 1 s, rise and fade 2 s, then gone.
        stepSeconds(3.1f);
        // The sequence lasts 3.2 s: at 3.1 s the banner is still there at its final scale, and at
        // 3.3 s it has been removed.
        ASSERT_EQ(spritesOf(play, c.picture).size(), 1u);
        EXPECT_FLOAT_EQ(spritesOf(play, c.picture).front()->getScale(), 1.3f);
        stepSeconds(0.2f);
        EXPECT_TRUE(spritesOf(play, c.picture).empty());
    }
    hits(play, 100);  // 900: no milestone
    EXPECT_TRUE(spritesOf(play, "png/Sp_QL_Awesome.png").empty());
}

TEST_F(MainGameScoreTest, ClassicStyleLeavesTheShowToTheHud) {
    MainGame* play = start(STYLE_CLASSIC);
    ASSERT_NE(play, nullptr);
    // In classic style the milestones play on the HUD's judge armature, so the play screen gains
    // no child; each further 100 hits switch the movement.
    const size_t children = play->getChildrenCount();
    hits(play, 100);
    EXPECT_EQ(play->getChildrenCount(), children);
    eng::ui::Armature* judge = play->getGameUi()->getJudgeArmature();
    ASSERT_NE(judge, nullptr);
    EXPECT_EQ(judge->getAnimation()->getCurrentMovementID(), "good");
    hits(play, 100);
    EXPECT_EQ(judge->getAnimation()->getCurrentMovementID(), "verygood");
    hits(play, 100);
    EXPECT_EQ(judge->getAnimation()->getCurrentMovementID(), "awesome");
}

}  // namespace
