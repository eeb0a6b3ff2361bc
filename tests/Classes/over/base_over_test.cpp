/*
 * Finishes games with a chosen number of stars, builds the results screen and checks its stars,
 * sounds, shakes, sharing and exits. A test sets the style, finishes the game, calls showResults
 * and then steps time by hand, reading nodes by tag between steps. Sounds and platform calls are
 * recorded, and taking them empties the record, so tests often take and drop them just before the
 * part they measure. Data and scene managers are shared singletons, which is why cases in a loop
 * set the state they depend on again.
 */
#include "over/BaseOver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Base/Shake.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicOpern.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/transition.h"
#include "engine/ui/armature/armature.h"
#include "engine/ui/armature/armature_animation.h"
#include "engine/ui/button.h"
#include "meta/AchievementLayer.h"
#include "over/CommonOver.h"
#include "over_fixture.h"
#include "select/DekronLayer.h"
#include "select/SelectScene.h"
#include "select/StarChallengeLayer.h"
#include "select/ZeroErrorLayer.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const char* const kStarSound = "music/Star.mp3";
const char* const kNewRecordSound = "music/newBest.wav";

// Stars, NEW BEST and the fine style's back button hang under the layout root. The burst, the star
// armature, the share button, the input blocker and the classic back button are children of the
// screen itself, so a lookup by tag must start from the right parent.
class BaseOverTest : public OverFixture {
  protected:
    // Star tags are consecutive, so slot 2 is TAG_FIRST_STAR + 2. The slot must be below
    // kStarSlots.
    eng::Node* star(int slot) {
        return results()->getLayoutRoot()->getChildByTag(BaseOver::TAG_FIRST_STAR + slot);
    }
    std::vector<bool> starsShown() {
        std::vector<bool> shown;
        for (int slot = 0; slot < BaseOver::kStarSlots; ++slot)
            shown.push_back(star(slot)->isVisible());
        return shown;
    }
    // A classic game of `stars` stars (a perfect game makes 5, a new record).
    void finishWithStars(int stars) {
        // Indexed by the star count, 0 to 5: three stars take a score of 130. The assertion below
        // stops the helper if scoring no longer gives that count.
        static const int kScores[] = {0, 60, 100, 130, 160, 189};
        finishClassicGame(kSong, kScores[stars], 0);
        ASSERT_EQ(DataManager::getInstance()->getGameOverData()->stars, stars);
    }
    eng::Node* backButton() {
        return results()->getLayoutRoot()->getChildByTag(BaseOver::TAG_BACK_BUTTON);
    }
};

// One interstitial follows each finished game: not when ads were bought
// away, and not on the rebuild from the achievements (the way there cleared it).
TEST_F(BaseOverTest, TheInterstitialFollowsAFinishedGameOnce) {
    struct Case {
        const char* what;
        bool removedAds;
        bool rebuilt;
        bool shown;
    };
    const Case cases[] = {
        {"after a game", false, false, true},
        {"after a game, ads removed", true, false, false},
        {"rebuilt from the achievements", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set in every case, since the manager keeps the value from the case before.
        DataManager::getInstance()->setRemoveAds(c.removedAds);
        finishWithStars(3);
        ASSERT_NE(showResults(), nullptr);
        if (c.rebuilt) {
            results()->goToAchievements();
            // Half a second is enough for the slide between two scenes to finish.
            stepSeconds(0.5f);
            auto* achievements =
                dynamic_cast<AchievementLayer*>(SceneManager::getInstance()->getCurSceneLayer());
            ASSERT_NE(achievements, nullptr);
            // Drops the call made by the first build, so the count below covers only the rebuilt
            // screen.
            takeJavaCalls();
            achievements->onBackEvt(nullptr, eng::ui::Widget::TouchEventType::Ended);
            stepSeconds(0.5f);
            ASSERT_NE(results(), nullptr);
            EXPECT_FALSE(results()->isOverAni());
        }
        const std::vector<std::string> calls = takeJavaCalls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "showInterstritial()"), c.shown ? 1 : 0);
    }
}

// Fine stars land one per 0.2 s, each with the star sound, a burst raised
// above the screen and a short shake; the screen ends where it started.
TEST_F(BaseOverTest, FineStarsLandOneByOneWithSoundBurstAndShake) {
    setStyle(STYLE_FINE);
    finishWithStars(3);
    ASSERT_NE(showResults(), nullptr);
    // The first star starts with the build and its sound is dropped here. The sound found when a
    // star lands therefore belongs to the next one: one after the first, one after the second,
    // none after the third.
    takeEffects();
    EXPECT_THAT(starsShown(), ElementsAre(true, false, false, false, false))
        << "the first star drops in at once";
    EXPECT_FLOAT_EQ(star(0)->getScale(), 5.0f);
    for (int landed = 1; landed <= 3; ++landed) {
        SCOPED_TRACE(landed);
        int frames = 0;
        // A star falls from scale 5 to exactly 1, which marks the landing. The limit of 30 frames
        // turns a star that never lands into a failure instead of an endless loop. At 60 frames a
        // second, 0.2 s is 12 frames.
        while (star(landed - 1)->getScale() != 1.0f && frames < 30) {
            stepFrame();
            ++frames;
        }
        // 0.2 s, and the frame in which the screen (then each next star) starts.
        EXPECT_GE(frames, 12);
        EXPECT_LE(frames, 13);
        eng::Node* burst = results()->getChildByTag(BaseOver::TAG_STAR_PARTICLE);
        ASSERT_NE(dynamic_cast<eng::ParticleSystem*>(burst), nullptr);
        EXPECT_EQ(burst->getLocalZOrder(), BaseOver::kStarParticleZOrder);
        EXPECT_GT(results()->getNumberOfRunningActions(), 0u) << "the screen shakes";
        const std::vector<std::string> sounds = takeEffects();
        EXPECT_EQ(countEffect(sounds, kStarSound), landed < 3 ? 1u : 0u) << "the next star";
        // The bursts share one tag, so this one has to go before the next landing; otherwise the
        // lookup could find it again and pass without a new burst.
        results()->removeChildByTag(BaseOver::TAG_STAR_PARTICLE);
    }
    EXPECT_THAT(starsShown(), ElementsAre(true, true, true, false, false));
    // Gives the last shake time to end. The position is then compared exactly, so a shake must put
    // back the starting point and not just come close.
    stepSeconds(1.0f);
    EXPECT_EQ(results()->getPosition(), eng::Vec2());
}

TEST_F(BaseOverTest, WithoutTheAnimationFlagOnlyTheStarsPastTheCountAreHidden) {
    setStyle(STYLE_FINE);
    struct Case {
        int stars;
        std::vector<bool> shown;
    };
    const Case cases[] = {
        {0, {false, false, false, false, false}},
        {2, {true, true, false, false, false}},
        {5, {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        finishWithStars(c.stars);
        // Without the flag the count alone decides: two stars show slots 0 and 1 at once and leave
        // 2 to 4 hidden, with no drop, sound or burst in the second that follows.
        ASSERT_NE(showResults(false), nullptr);
        takeEffects();
        stepSeconds(1.0f);
        EXPECT_EQ(starsShown(), c.shown);
        EXPECT_EQ(countEffect(takeEffects(), kStarSound), 0u);
        EXPECT_EQ(results()->getChildByTag(BaseOver::TAG_STAR_PARTICLE), nullptr);
    }
}

// The classic armature plays movements 0 .. stars - 1, one star sound each,
// with or without the animation flag; with no star it stands still.
TEST_F(BaseOverTest, ClassicStarArmaturePlaysOneMovementPerStar) {
    setStyle(STYLE_CLASSIC);
    struct Case {
        int stars;
        bool afterGame;
    };
    const Case cases[] = {{0, true}, {3, true}, {5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        finishWithStars(c.stars);
        ASSERT_NE(showResults(c.afterGame), nullptr);
        stepSeconds(0.45f);
        EXPECT_EQ(results()->getChildByTag(BaseOver::TAG_STAR_ARMATURE), nullptr)
            << "the armature comes 0.5 s after the build";
        takeEffects();
        std::vector<std::string> played;
        // 400 frames are more than six seconds, enough for five movements one after another.
        for (int frame = 0; frame < 400; ++frame) {
            stepFrame();
            auto* armature = dynamic_cast<eng::ui::Armature*>(
                results()->getChildByTag(BaseOver::TAG_STAR_ARMATURE));
            // The first few frames fall before the 0.5 s mark, when there is no armature yet.
            if (armature == nullptr)
                continue;
            const std::string& movement = armature->getAnimation()->getCurrentMovementID();
            // Notes a movement only when it changes, so frames showing 0, 0, 1, 1, 2 are kept as
            // 0, 1, 2. An empty id means nothing has played, which leaves the list empty for a
            // game without stars.
            if (!movement.empty() && (played.empty() || played.back() != movement))
                played.push_back(movement);
        }
        ASSERT_NE(results()->getChildByTag(BaseOver::TAG_STAR_ARMATURE), nullptr);
        std::vector<std::string> expected;
        for (int index = 0; index < c.stars; ++index)
            expected.push_back(std::to_string(index));
        EXPECT_EQ(played, expected);
        EXPECT_EQ(countEffect(takeEffects(), kStarSound), size_t(c.stars));
        EXPECT_TRUE(logged("star===============" + std::to_string(c.stars) + "============"));
        EXPECT_EQ(results()->getPosition(), eng::Vec2());
    }
}

// NEW BEST drops in 0.5 s after the build with its sound; the screen shakes
// 0.15 s later and the picture pulses from 0.3 s on. The stars' shakes
// overlap NEW BEST's; the screen ends exactly where it started.
TEST_F(BaseOverTest, NewBestDropsInThenShakesThenPulses) {
    setStyle(STYLE_FINE);
    finishWithStars(5);
    // NEW BEST is looked up below, so the game has to count as a record first.
    ASSERT_TRUE(DataManager::getInstance()->getGameOverData()->isNewBest);
    ASSERT_NE(showResults(), nullptr);
    eng::Node* newBest = results()->getLayoutRoot()->getChildByTag(BaseOver::TAG_NEW_BEST);
    ASSERT_NE(newBest, nullptr);
    takeEffects();
    stepSeconds(0.45f);
    EXPECT_FALSE(newBest->isVisible());
    EXPECT_EQ(countEffect(takeEffects(), kNewRecordSound), 0u);
    // Together with the 0.45 s above this reaches the 0.5 s mark: hidden and silent just before
    // it, visible and heard at it.
    stepSeconds(0.05f);
    EXPECT_TRUE(newBest->isVisible());
    EXPECT_EQ(countEffect(takeEffects(), kNewRecordSound), 1u);
    EXPECT_GT(newBest->getScale(), 1.2f) << "dropping in from far above";

    // Looks for movement over up to three frames, as a single frame could show none. It also moves
    // time on by up to 0.05 s, which the later steps have to allow for.
    auto shaking = [&] {
        for (int frame = 0; frame < 3; ++frame) {
            const eng::Vec2 before = results()->getPosition();
            stepFrame();
            if (results()->getPosition() != before)
                return true;
        }
        return false;
    };
    stepSeconds(0.15f);
    EXPECT_TRUE(shaking());
    // Since the drop began, 0.15 s, one to three frames and this 0.1 s have passed, 0.27 to 0.3 s
    // in all: the picture has landed and the pulse is only about to start.
    stepSeconds(0.1f);
    EXPECT_FLOAT_EQ(newBest->getScale(), 1.0f) << "landed, not pulsing yet";
    stepSeconds(0.1f);
    EXPECT_GT(newBest->getScale(), 1.0f) << "pulsing";
    float largest = 0;
    // The frame of the peak is not known, so the largest scale over 80 frames, about 1.3 s, is
    // kept. The tolerance covers a peak that falls between two frames.
    for (int frame = 0; frame < 80; ++frame) {
        stepFrame();
        largest = std::max(largest, newBest->getScale());
    }
    EXPECT_NEAR(largest, 1.05f, 0.01f);
    stepSeconds(2.0f);
    EXPECT_EQ(results()->getPosition(), eng::Vec2());
}

// Sharing saves the running scene as share.jpg in the writable path and asks
// the platform 0.3 s later, in the device language.
TEST_F(BaseOverTest, ShareSavesTheScreenshotThenSharesIt) {
    struct Case {
        bool chinese;
        const char* button;
        const char* call;
    };
    const Case cases[] = {
        {false, BaseOver::kShareOtherImage, "share(en,0)"},
        {true, BaseOver::kShareWeChatImage, "share(cn,0)"},
    };
    // The screenshot needs a renderer that really draws. The director is given a plain pointer
    // while the test keeps ownership, so the headless renderer must be back in place before this
    // one is destroyed.
    std::unique_ptr<eng::SdlRenderer> renderer = eng::SdlRenderer::createOffscreen(64, 64);
    ASSERT_NE(renderer, nullptr);
    eng::Renderer* headless = director().getRenderer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        useChinese(c.chinese);
        director().setRenderer(headless);
        setStyle(STYLE_FINE);
        finishWithStars(5);
        ASSERT_NE(showResults(), nullptr);
        auto* share =
            dynamic_cast<eng::ui::Button*>(results()->getChildByTag(BaseOver::TAG_SHARE_BUTTON));
        ASSERT_NE(share, nullptr);
        EXPECT_EQ(share->getNormalFile(), c.button);
        // The button needs this time to slide in; the tap below is aimed at its final place.
        stepSeconds(0.2f);
        EXPECT_FLOAT_EQ(share->getBoundingBox().getMaxX(), W) << "slid in from the right edge";
        const std::string path = writablePath() + BaseOver::kShareFile;
        // Removes the picture left by the case before, so that the file found after the tap comes
        // from this tap.
        std::filesystem::remove(path);
        // The finished game has already asked for an interstitial; that call is dropped so the
        // checks below see only the share.
        takeJavaCalls();
        // The drawing renderer is in place just for the tap, in which the picture is saved; the
        // steps before and after run on the headless one.
        director().setRenderer(renderer.get());
        tapOn(share);
        director().setRenderer(headless);
        EXPECT_TRUE(std::filesystem::exists(path));
        EXPECT_TRUE(logged(path));
        // 0.25 s is short of the 0.3 s delay and 0.35 s is past it, so the call has to fall
        // between the two checks.
        stepSeconds(0.25f);
        EXPECT_THAT(takeJavaCalls(), IsEmpty());
        stepSeconds(0.1f);
        EXPECT_THAT(takeJavaCalls(), ElementsAre(c.call));
    }
}

TEST_F(BaseOverTest, AScreenshotThatCannotBeSavedSharesNothing) {
    setStyle(STYLE_CLASSIC);
    finishWithStars(5);
    ASSERT_NE(showResults(), nullptr);
    eng::Node* share = results()->getChildByTag(BaseOver::TAG_SHARE_BUTTON);
    ASSERT_NE(share, nullptr);
    stepSeconds(0.2f);
    takeJavaCalls();
    tapOn(share);  // the headless renderer draws nothing
    // Far beyond the 0.3 s delay, so an empty record means that no share was asked for, not that
    // one is still waiting.
    stepSeconds(1.0f);
    EXPECT_THAT(takeJavaCalls(), IsEmpty());
    EXPECT_TRUE(logged("nothing is shared")) << logs;
    EXPECT_FALSE(std::filesystem::exists(writablePath() + BaseOver::kShareFile));
}

// Back leads to the song list on the remembered tab; the challenge window
// to reopen is named only on the challenge tab, and ZeroError and
// StarChallenge only while their period runs.
TEST_F(BaseOverTest, BackReopensTheOpenModesWindowOnTheRememberedTab) {
    struct Case {
        const char* what;
        GameType game;
        SelectScene::eLayer tab;
        bool periodOver;
        int windowType;  // named to the challenge tab, which opens 102 and 103 only
    };
    const Case cases[] = {
        {"a classic game", GameType::Classic, SelectScene::LAYER_RARE, false, 0},
        {"HandSpeed, period over", GameType::HandSpeed, SelectScene::LAYER_DEKARON, true, 101},
        {"ZeroError, period on", GameType::ZeroError, SelectScene::LAYER_DEKARON, false, 102},
        {"ZeroError, period over", GameType::ZeroError, SelectScene::LAYER_DEKARON, true, 0},
        {"StarChallenge, period over", GameType::StarChallenge, SelectScene::LAYER_DEKARON, true,
         0},
        {"StarChallenge, period on", GameType::StarChallenge, SelectScene::LAYER_DEKARON, false,
         103},
        {"StarChallenge, common tab", GameType::StarChallenge, SelectScene::LAYER_COMMON, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.game != GameType::Classic) {
            // The interval is the length of the running period: 60 past it lies just after the
            // end, 60 alone just after the start.
            const int into = c.periodOver ? interval(c.game) + 60 : 60;
            placeInCycle(c.game, into);
        }
        finishWithStars(1);
        // Each case plays a classic game for its result data. The mode and the tab are set over it
        // afterwards, before the screen is built and back is called.
        DekaronDataManager::getInstance()->setGameType(c.game);
        SceneManager::getInstance()->setSelectSceneType(c.tab);
        ASSERT_NE(showResults(), nullptr);
        results()->onBackEvt(nullptr, eng::ui::Widget::TouchEventType::Ended);
        EXPECT_FALSE(DataManager::getInstance()->isAds());
        // A few frames start the transition without finishing it, so the running scene is still
        // the transition and the list is left of the screen.
        stepFrames(3);
        auto* transition = dynamic_cast<eng::TransitionScene*>(director().getRunningScene());
        ASSERT_NE(transition, nullptr);
        EXPECT_LT(transition->getIncomingScene()->getPositionX(), 0) << "from the left";
        auto* list = dynamic_cast<SelectScene*>(SceneManager::getInstance()->getCurSceneLayer());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getShownLayer(), c.tab);
        // The slide is over now and the list's own scene runs. The window can be looked for under
        // the list.
        stepSeconds(0.5f);
        EXPECT_EQ(director().getRunningScene(), list->getParent());
        const eng::Node* window =
            list->getChildParent()->getChildByTag(DekronLayer::TAG_CHALLENGE_WIN);
        // 101 ends in the last branch together with 0: it is named to the tab, but no window opens
        // for it.
        if (c.windowType == 102)
            EXPECT_NE(dynamic_cast<const ZeroErrorLayer*>(window), nullptr);
        else if (c.windowType == 103)
            EXPECT_NE(dynamic_cast<const StarChallengeLayer*>(window), nullptr);
        else
            EXPECT_EQ(window, nullptr);
        // The list clears the type once it has used it, so the same window is not opened a second
        // time.
        EXPECT_EQ(list->getShowWinType(), 0) << "handed over once";
    }
}

// The panel that back() lays over the screen takes a second tap on back.
TEST_F(BaseOverTest, ASecondBackIsSwallowed) {
    for (int style : {STYLE_FINE, STYLE_CLASSIC}) {
        SCOPED_TRACE(style);
        setStyle(style);
        finishWithStars(2);
        ASSERT_NE(showResults(), nullptr);
        // The two styles keep their back button under different parents and tags.
        eng::Node* back = style == STYLE_FINE
                              ? backButton()
                              : results()->getChildByTag(CommonOver::TAG_CLASSIC_BACK);
        ASSERT_NE(back, nullptr);
        const eng::Size size = back->getContentSize();
        // The button's centre in world coordinates, worked out before the first tap, so that both
        // taps land on the same spot even when the panel covers the button.
        const eng::Vec2 point =
            back->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
        tap(point);
        ASSERT_NE(results()->getChildByTag(BaseOver::TAG_INPUT_BLOCKER), nullptr);
        tap(point);
        EXPECT_EQ(SceneManager::getInstance()->getCurSceneType(), SceneManager::SCENE_SELECT);
        // A second list would have been built from the song list, leaving SCENE_SELECT as the
        // previous scene.
        EXPECT_EQ(SceneManager::getInstance()->getPreSceneType(), SceneManager::SCENE_OVER)
            << "one song list built, not two";
        // Lets the slide end before the next style builds its own screen.
        stepSeconds(0.5f);
    }
}

// The way to the achievements, and back to the same game's results built
// without animation.
TEST_F(BaseOverTest, TheAchievementsSlideInAndLeadBackToTheResults) {
    setStyle(STYLE_FINE);
    finishWithStars(4);
    ASSERT_NE(showResults(), nullptr);
    results()->goToAchievements();
    EXPECT_FALSE(DataManager::getInstance()->isAds());
    EXPECT_NE(results()->getChildByTag(BaseOver::TAG_INPUT_BLOCKER), nullptr);
    // As on the way back, three frames catch the slide under way, but here the new scene comes in
    // from a positive x.
    stepFrames(3);
    auto* transition = dynamic_cast<eng::TransitionScene*>(director().getRunningScene());
    ASSERT_NE(transition, nullptr);
    EXPECT_GT(transition->getIncomingScene()->getPositionX(), 0) << "from the right";
    stepSeconds(0.5f);
    auto* achievements =
        dynamic_cast<AchievementLayer*>(SceneManager::getInstance()->getCurSceneLayer());
    ASSERT_NE(achievements, nullptr);
    achievements->onBackEvt(nullptr, eng::ui::Widget::TouchEventType::Ended);
    stepSeconds(0.5f);
    // This is a newly built screen, not the one left before, so it is looked up again.
    ASSERT_NE(results(), nullptr);
    EXPECT_FALSE(results()->isOverAni());
    // All four stars are out after half a second. Dropped in one per 0.2 s, the fourth would not
    // start before 0.6 s.
    EXPECT_THAT(starsShown(), ElementsAre(true, true, true, true, false));
}

}  // namespace
