/*
 * Drives the song-selection screen through real touches and checks what it shows, what it
 * remembers and what it leaves behind. A case first writes the stored state it is about (style,
 * remembered tab, what's-new markers, rewards), then open() builds the screen from that state, and
 * taps followed by stepped frames move it on. The order matters, because tabs, badges and lists
 * are chosen while the screen is built. Singletons such as the data and scene managers carry state
 * from one pass of a loop to the next, so passes set their values anew and replace the running
 * scene before the following one.
 */
#include "select/SelectScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "Base/CircleTips.h"
#include "Classes/game/play_fixture.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/MusicOpern.h"
#include "data/PlayerTypes.h"
#include "engine/platform/device.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/transition.h"
#include "engine/ui/armature/armature.h"
#include "engine/ui/armature/armature_data_manager.h"
#include "engine/ui/layout/layout_reader_lookup.h"
#include "engine/ui/text.h"
#include "meta/AchievementLayer.h"
#include "meta/InstrucmentLayer.h"
#include "meta/SettingLayer.h"
#include "select/DekronLayer.h"
#include "select/SongListPages.h"
#include "select/StarChallengeLayer.h"
#include "select/StartScene.h"
#include "select/ZeroErrorLayer.h"

namespace {

using Tab = SelectScene::eLayer;

// The song-selection screen on the shipped layouts and tables, built as every
// way into it builds it. The what's-new markers start stored (no dot), so a
// case sets only the dots it is about.
class SelectSceneTest : public PlayFixture {
  protected:
    // The base fixture is set up first, since the lines after it already use the managers and the
    // stored data. A case that needs other values overwrites them before it calls open().
    void SetUp() override {
        PlayFixture::SetUp();
        MusicOpern::GetInstance()->loadingInstrumentWithID(101);  // the button sounds
        setStyle(STYLE_FINE);
        data().setUdateInstrumentversion(SelectScene::kInstrumentVersion);
        data().setUpdateSetVersion(SelectScene::kSettingsVersion);
        // The newcomer's first common list blocks every touch while its padlock opens.
        data().setFinishNewbieGuide(true);
    }

    static DataManager& data() { return *DataManager::getInstance(); }
    static SceneManager& scenes() { return *SceneManager::getInstance(); }

    // Builds a new screen from the current stored state and keeps a pointer to it. The pointer is
    // good only until another scene replaces this one, so nodes fetched earlier must not be used
    // after the next runScene(). It is null if the scene manager's current layer is of another
    // type.
    SelectScene* open() {
        runScene(scenes().getScene(SceneManager::SCENE_SELECT, true));
        screen = dynamic_cast<SelectScene*>(scenes().getCurSceneLayer());
        return screen;
    }
    // The layout's root is the screen's first child.
    eng::Node* root() const { return screen->getChildren().front(); }
    eng::Node* child(int tag) const { return root()->getChildByTag(tag); }
    // Finds the menu's buttons 701 to 704 as direct children of the panel. They can be fetched
    // while the panel is hidden, which lets badges be checked before the menu is opened.
    eng::Node* entry(int tag) const { return child(SelectScene::TAG_MORE_PANEL)->getChildByTag(tag); }
    eng::ui::Armature* armature(int tag) const {
        return dynamic_cast<eng::ui::Armature*>(child(tag));
    }
    static eng::Vec2 centre(const eng::Node* node) {
        return windowPoint(node, eng::Vec2(node->getContentSize().width / 2,
                                           node->getContentSize().height / 2));
    }
    // The extra frame lets the screen act on the finished tap before the caller looks at the
    // result.
    void tapNode(const eng::Node* node) {
        tap(centre(node));
        stepFrame();
    }
    size_t sounds() const { return playedEffects().size(); }
    // The more button, then frames until its movement has ended.
    void openMenu() {
        tapNode(child(SelectScene::TAG_MORE_BUTTON));
        stepSeconds(1);
        // A fatal assertion in a helper leaves only the helper, not the test that called it, so
        // the test goes on after a failure here.
        ASSERT_TRUE(screen->isMoreOpen() && screen->isMoreReady());
    }
    // Counting is needed where a second window would be the mistake: getChildByTag() returns a
    // single node and cannot tell one from two.
    int childrenTagged(const eng::Node* parent, int tag) const {
        int count = 0;
        for (const eng::Node* node : parent->getChildren()) {
            count += node->getTag() == tag ? 1 : 0;
        }
        return count;
    }
    // Casting a null pointer gives null, so a holder without a tagged child and one whose tagged
    // child is of another class both count as having no badge.
    bool hasBadge(const eng::Node* holder) const {
        return dynamic_cast<CircleTips*>(holder->getChildByTag(SelectScene::TAG_BADGE)) != nullptr;
    }
    bool moreBadge() const { return hasBadge(screen->getChildParent()); }
    // The achievement at position 0 has reached its stage's target.
    void makeAchievementClaimable() {
        // The manager is released after the write, so a reference taken before this call must not
        // be used again. The helper data() is safe to call afterwards because it asks for the
        // instance each time.
        data().setSortAchieventPercent(0, 100);
        DataManager::release();
    }

    SelectScene* screen = nullptr;
};

TEST_F(SelectSceneTest, OpensOnTheRememberedTabWithTheListOfTheStyle) {
    struct Case {
        int style;
        int remembered;
        int shown;
        // The lambdas capture nothing and so turn into plain function pointers. Each tests for one
        // list class, which tells the two styles apart where the tab number is the same.
        bool (*isContent)(eng::Node*);
    };
    const Case cases[] = {
        {STYLE_FINE, 0, 1, [](eng::Node* n) { return dynamic_cast<MusicCommon*>(n) != nullptr; }},
        {STYLE_CLASSIC, 0, 1, [](eng::Node* n) { return dynamic_cast<CMusicCommon*>(n) != nullptr; }},
        {STYLE_FINE, 2, 2, [](eng::Node* n) { return dynamic_cast<MusicRare*>(n) != nullptr; }},
        {STYLE_CLASSIC, 2, 2, [](eng::Node* n) { return dynamic_cast<CMusicRare*>(n) != nullptr; }},
        {STYLE_CLASSIC, 3, 3, [](eng::Node* n) { return dynamic_cast<DekronLayer*>(n) != nullptr; }},
    };
    // Indexed by the shown tab less one: tab 2 takes entry 1, x = 265. The row that remembers 0
    // shows tab 1 and so expects 89.
    const float tabX[] = {89, 265, 442};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " tab " << c.remembered);
        setStyle(c.style);
        scenes().setSelectSceneType(static_cast<Tab>(c.remembered));
        ASSERT_NE(open(), nullptr);
        EXPECT_EQ(screen->getShownLayer(), c.shown);
        EXPECT_EQ(scenes().getSelectSceneType(), c.shown) << "0 is remembered as 1";
        ASSERT_NE(screen->getContent(), nullptr);
        EXPECT_TRUE(c.isContent(screen->getContent()));
        EXPECT_EQ(screen->getContent()->getParent(), child(SelectScene::TAG_CONTENT));
        // The first highlight lights up under the tab; the second waits unlit.
        EXPECT_EQ(armature(SelectScene::TAG_HIGHLIGHT)->getPositionX(), tabX[c.shown - 1]);
        EXPECT_EQ(armature(SelectScene::TAG_HIGHLIGHT)->getAnimation()->getCurrentMovementID(),
                  "bianliang");
        EXPECT_EQ(armature(SelectScene::TAG_OTHER_HIGHLIGHT)->getAnimation()->getCurrentMovementID(),
                  "");
    }
}

TEST_F(SelectSceneTest, TheTabShownOnlySoundsAnotherSwapsTheHighlights) {
    open();
    eng::Node* common = screen->getContent();
    size_t before = sounds();
    tapNode(child(SelectScene::TAG_COMMON_TAB));
    EXPECT_EQ(sounds(), before + 1);
    // Comparing pointers proves that the same list object is still in place; a rebuilt list of the
    // same class would pass a mere type check.
    EXPECT_EQ(screen->getContent(), common) << "the list is not rebuilt";
    EXPECT_EQ(armature(SelectScene::TAG_OTHER_HIGHLIGHT)->getAnimation()->getCurrentMovementID(), "");

    tapNode(child(SelectScene::TAG_RARE_TAB));
    EXPECT_NE(dynamic_cast<MusicRare*>(screen->getContent()), nullptr);
    EXPECT_EQ(scenes().getSelectSceneType(), SelectScene::LAYER_RARE);
    eng::ui::Armature* first = armature(SelectScene::TAG_HIGHLIGHT);
    eng::ui::Armature* second = armature(SelectScene::TAG_OTHER_HIGHLIGHT);
    // The unlit highlight moves to the new tab at 265 and lights up, while the first stays at 89
    // and plays its fading movement there. The next change swaps the roles again, so the first
    // jumps from 89 to 442.
    EXPECT_EQ(second->getPositionX(), 265);
    EXPECT_EQ(second->getAnimation()->getCurrentMovementID(), "bianliang");
    EXPECT_EQ(first->getPositionX(), 89);
    EXPECT_EQ(first->getAnimation()->getCurrentMovementID(), "bianan");

    tapNode(child(SelectScene::TAG_CHALLENGE_TAB));
    EXPECT_NE(dynamic_cast<DekronLayer*>(screen->getContent()), nullptr);
    EXPECT_EQ(first->getPositionX(), 442);
    EXPECT_EQ(first->getAnimation()->getCurrentMovementID(), "bianliang");
    EXPECT_EQ(second->getAnimation()->getCurrentMovementID(), "bianan");
    // Counting the children catches an old list left underneath, which the check of getContent()
    // alone would miss.
    EXPECT_EQ(child(SelectScene::TAG_CONTENT)->getChildren().size(), 1u) << "the old list is gone";
}

TEST_F(SelectSceneTest, MoreMenuOpensAndClosesOnlyWhenItsMovementHasEnded) {
    open();
    eng::Node* panel = child(SelectScene::TAG_MORE_PANEL);
    eng::Node* more = child(SelectScene::TAG_MORE_BUTTON);
    EXPECT_FALSE(screen->isMoreOpen());
    EXPECT_TRUE(screen->isMoreReady());
    EXPECT_FALSE(panel->isVisible());

    size_t before = sounds();
    tapNode(more);
    EXPECT_TRUE(screen->isMoreOpen());
    EXPECT_FALSE(screen->isMoreReady());
    EXPECT_FALSE(panel->isVisible()) << "shown only when the movement ends";
    EXPECT_EQ(armature(SelectScene::TAG_MORE_ARMATURE)->getAnimation()->getCurrentMovementID(),
              "tanchu");
    // At double speed the movement takes half its normal time, which is why half a second of
    // stepping is enough further down.
    EXPECT_EQ(armature(SelectScene::TAG_MORE_ARMATURE)->getAnimation()->getSpeedScale(), 2);

    tapNode(more);  // while it moves: the sound only
    // Both taps have sounded, the accepted one and the refused one, hence two more. The state is
    // otherwise as after the first tap, so the refused tap neither reverses nor restarts anything.
    EXPECT_EQ(sounds(), before + 2);
    EXPECT_TRUE(screen->isMoreOpen());
    EXPECT_FALSE(screen->isMoreReady());

    stepSeconds(0.5f);
    EXPECT_TRUE(screen->isMoreReady());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FLOAT_EQ(more->getRotation(), 180);

    tapNode(more);
    EXPECT_FALSE(screen->isMoreOpen());
    EXPECT_FALSE(screen->isMoreReady());
    // Closing is not the mirror of opening: the panel goes at the tap, before the movement runs,
    // but appears only after it when opening. In both directions the menu is not ready in between.
    EXPECT_FALSE(panel->isVisible()) << "hidden at once";
    EXPECT_EQ(armature(SelectScene::TAG_MORE_ARMATURE)->getAnimation()->getCurrentMovementID(),
              "shouhui");
    stepSeconds(0.5f);
    EXPECT_TRUE(screen->isMoreReady());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FLOAT_EQ(more->getRotation(), 0);
}

TEST_F(SelectSceneTest, ATouchEndingOutsideTheMenuClosesIt) {
    open();
    openMenu();
    // Inside the panel, between two entries: the menu stays.
    eng::Node* panel = child(SelectScene::TAG_MORE_PANEL);
    // The point is given in the panel's own coordinates and turned into a window point, so it
    // stays inside the panel wherever the layout puts it.
    tap(windowPoint(panel, eng::Vec2(160, 3)));
    stepFrame();
    EXPECT_TRUE(screen->isMoreOpen());

    tap(eng::Vec2(200, 600));  // on the list
    stepFrame();
    EXPECT_FALSE(screen->isMoreOpen());
    stepSeconds(0.5f);
    EXPECT_TRUE(screen->isMoreReady());

    // A touch ending on a tab button closes the menu and changes the tab.
    openMenu();
    tapNode(child(SelectScene::TAG_RARE_TAB));
    EXPECT_FALSE(screen->isMoreOpen());
    EXPECT_FALSE(child(SelectScene::TAG_MORE_PANEL)->isVisible());
    EXPECT_EQ(screen->getShownLayer(), SelectScene::LAYER_RARE);
    stepSeconds(0.5f);
    // The one touch both closes the menu and picks a tab. A second closing would turn the button
    // by another half circle, so an angle of 0 shows that it ran once.
    EXPECT_FLOAT_EQ(child(SelectScene::TAG_MORE_BUTTON)->getRotation(), 0) << "turned back once";
}

// The menu never stays not ready: a movement that cannot end it is given up.
TEST_F(SelectSceneTest, AMenuMovementThatCannotCompleteIsGivenUp) {
    writeFile("Animation/test_more.ExportJson", R"({"armatures": [
        {"name": "loops", "bones": [{"name": "b"}], "movements": [
            {"name": "tanchu", "duration": 30, "loop": true}]},
        {"name": "slow", "bones": [{"name": "b"}], "movements": [
            {"name": "tanchu", "duration": 1200}]},
        {"name": "unnamed", "bones": [{"name": "b"}], "movements": [
            {"name": "other", "duration": 10}]}]})");
    struct Case {
        const char* what;
        const char* more;  // the more menu's layout node; empty: none
        float notYet;      // seconds after the tap still not ready
        float ready;       // seconds after the tap ready
    };
    // Times count from the tap, at 60 frames a second and double speed: 30 frames last 30 / 60 / 2
    // = 0.25 s, between the 0.2 and 0.3 of the looping case. The 1200 frames would last 10 s, but
    // the menu is ready about 3 s after the tap. A notYet of -1 skips the first check, as the menu
    // is ready at once.
    const Case cases[] = {
        {"no armature", "", -1, 0},
        {"a looping movement: its first lap", "loops", 0.2f, 0.3f},
        {"no such movement", "unnamed", -1, 0},
        {"a movement of 10 s", "slow", 2.9f, 3.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without an armature the layout still gets a node with tag 3001, but of a plain kind, so
        // the screen meets a node of the wrong type where it looks for the armature.
        std::string node = *c.more == '\0'
                               ? std::string(R"({"kind": "Node", "tag": 3001})")
                               : std::string(R"({"kind": "Armature", "tag": 3001, "file": )"
                                             R"("Animation/test_more.ExportJson", "armature": ")") +
                                     c.more + "\"}";
        // Replaces the shipped layout with the few nodes the menu needs: the button, the hidden
        // panel and the node under test. The screen has to build without the tabs and the other
        // pieces.
        writeFile("ui_file/Select_Music_iph5.csb",
                  R"({"root": {"kind": "Panel", "size": [640, 1136], "children": [
                      {"kind": "Button", "tag": 708, "position": [572, 57], "normal": "image/Bt_XZ_gengDuo.png"},
                      {"kind": "Panel", "tag": 104, "size": [100, 100], "visible": false},
                      )" + node + "]}}");
        open();
        tapNode(child(SelectScene::TAG_MORE_BUTTON));
        if (c.notYet >= 0) {
            stepSeconds(c.notYet);
            EXPECT_FALSE(screen->isMoreReady());
        }
        // Steps only the time left: 0.3 - 0.2 = 0.1 s for the looping case. Raising -1 to 0
        // matters, since 0 - (-1) would wait a whole second and hide a menu that was not ready at
        // once.
        stepSeconds(c.ready - std::max(c.notYet, 0.0f));
        EXPECT_TRUE(screen->isMoreReady());
        EXPECT_TRUE(child(SelectScene::TAG_MORE_PANEL)->isVisible());
        runScene(eng::Scene::create());
    }
    // The registry is shared by the whole program, so the test's own file is taken out again
    // instead of staying registered for later tests.
    eng::ui::ArmatureDataManager::instance().removeArmatureFileInfo("Animation/test_more.ExportJson");
}

// The incoming scene's x while a transition moves it: above 0 from the right.
float incomingX(eng::Director& director) {
    auto* transition = dynamic_cast<eng::TransitionScene*>(director.getRunningScene());
    return transition == nullptr ? 0 : transition->getIncomingScene()->getPositionX();
}

TEST_F(SelectSceneTest, EntriesActWhenTheTouchBegins) {
    struct Case {
        int button;
        std::function<bool(eng::Node*)> isWindow;  // null: a scene change
        std::function<bool(eng::Layer*)> isScreen;
        bool fromRight;
    };
    const Case cases[] = {
        {702, [](eng::Node* n) { return dynamic_cast<InstrucmentLayer*>(n) != nullptr; }, nullptr,
         false},
        {704, [](eng::Node* n) { return dynamic_cast<SettingLayer*>(n) != nullptr; }, nullptr,
         false},
        {701, nullptr, [](eng::Layer* l) { return dynamic_cast<StartScene*>(l) != nullptr; },
         false},
        {703, nullptr, [](eng::Layer* l) { return dynamic_cast<AchievementLayer*>(l) != nullptr; },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A tab other than the default is remembered, so that the check after the scene change can
        // tell a kept value from a reset one.
        scenes().setSelectSceneType(SelectScene::LAYER_RARE);
        open();
        openMenu();
        const size_t before = sounds();
        // Only the press is sent here. The sound, the window or the pending scene change must all
        // be there before touchUp() and before any further frame.
        touchDown(0, centre(entry(c.button)));
        EXPECT_EQ(sounds(), before + 1);
        if (c.isWindow) {
            ASSERT_EQ(childrenTagged(screen, SelectScene::TAG_SELECT_POPUP), 1);
            EXPECT_TRUE(c.isWindow(screen->getChildByTag(SelectScene::TAG_SELECT_POPUP)));
            touchUp(0);
            stepFrame();
            EXPECT_EQ(childrenTagged(screen, SelectScene::TAG_SELECT_POPUP), 1) << "once";
            EXPECT_TRUE(screen->isMoreOpen()) << "the touch ended in the menu";
        } else {
            EXPECT_TRUE(director().isSceneChangePending());
            // The scene manager already names the new layer while the director still has the
            // change pending, so the layer can be checked before the transition starts.
            EXPECT_TRUE(c.isScreen(scenes().getCurSceneLayer()));
            touchUp(0);
            stepFrames(3);
            // Three frames in, the transition is still moving. For a false fromRight the check
            // accepts any x of 0 or less, which covers a scene coming from the left as well as no
            // transition at all.
            EXPECT_EQ(incomingX(director()) > 0, c.fromRight) << incomingX(director());
            stepSeconds(0.5f);
            // After half a second the transition is over and the director runs the scene itself,
            // which is the parent of the manager's current layer.
            EXPECT_EQ(director().getRunningScene(), scenes().getCurSceneLayer()->getParent());
            EXPECT_EQ(scenes().getSelectSceneType(), SelectScene::LAYER_RARE);
        }
        runScene(eng::Scene::create());
    }
}

TEST_F(SelectSceneTest, AWindowOfTheMenuIsRefusedWhileOneIsOpen) {
    open();
    openMenu();
    touchDown(0, centre(entry(702)));
    touchUp(0);
    stepFrame();
    eng::Node* instruments = screen->getChildByTag(SelectScene::TAG_SELECT_POPUP);
    // The window covers the menu; the entry is reached directly.
    screen->onMoreButtonEvt(entry(704), eng::ui::Widget::TouchEventType::Began,
                            SelectScene::MORE_SETTINGS);
    EXPECT_EQ(childrenTagged(screen, SelectScene::TAG_SELECT_POPUP), 1);
    // The count alone would also pass if the settings had replaced the instruments, so the window
    // must be the very same object.
    EXPECT_EQ(screen->getChildByTag(SelectScene::TAG_SELECT_POPUP), instruments);
    // Ended touches on an entry do nothing.
    screen->onMoreButtonEvt(entry(701), eng::ui::Widget::TouchEventType::Ended,
                            SelectScene::MORE_HOME);
    EXPECT_FALSE(director().isSceneChangePending());
}

TEST_F(SelectSceneTest, DotsAndBadgesOfTheMoreMenu) {
    struct Case {
        bool achievement, instrument, settings;
        bool moreAfterInstruments;  // the more button's badge once the instruments opened
        bool moreAfterBoth;         // and then the settings
    };
    // The more button's badge stands for the three dots together. With only the settings unseen it
    // survives opening the instruments and goes with the settings; with a claimable achievement it
    // survives both, because opening a window does not claim anything.
    const Case cases[] = {
        {false, false, false, false, false}, {false, true, false, false, false},
        {false, false, true, true, false},   {false, true, true, true, false},
        {true, true, false, true, true},     {true, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.achievement << c.instrument << c.settings);
        data().setUdateInstrumentversion(c.instrument ? "version_0.0" : SelectScene::kInstrumentVersion);
        data().setUpdateSetVersion(c.settings ? "" : SelectScene::kSettingsVersion);
        if (c.achievement) {
            makeAchievementClaimable();
        }
        ASSERT_EQ(data().isFinishAchievement(), c.achievement);
        // The markers are written before this call, because the dots are placed while the screen
        // is built.
        open();
        EXPECT_EQ(moreBadge(), c.achievement || c.instrument || c.settings);
        EXPECT_FALSE(hasBadge(entry(701)));
        EXPECT_EQ(hasBadge(entry(702)), c.instrument);
        EXPECT_EQ(hasBadge(entry(703)), c.achievement);
        EXPECT_EQ(hasBadge(entry(704)), c.settings);

        openMenu();
        touchDown(0, centre(entry(702)));
        touchUp(0);
        EXPECT_FALSE(hasBadge(entry(702)));
        EXPECT_EQ(moreBadge(), c.moreAfterInstruments);
        EXPECT_FALSE(data().isUpdateInstrumentVersion(SelectScene::kInstrumentVersion));
        // An open window makes the menu refuse another, so the instruments have to go before the
        // settings entry can act. Removing the window directly leaves the menu open.
        screen->removeChildByTag(SelectScene::TAG_SELECT_POPUP);

        touchDown(0, centre(entry(704)));
        touchUp(0);
        EXPECT_FALSE(hasBadge(entry(704)));
        EXPECT_EQ(moreBadge(), c.moreAfterBoth);
        EXPECT_FALSE(data().isUpdateSetVersion(SelectScene::kSettingsVersion));
        EXPECT_EQ(hasBadge(entry(703)), c.achievement) << "stays until the screen is built again";

        // Takes the stored percentage back, so that a claimable achievement does not leak out of
        // the pass that set it.
        data().setSortAchieventPercent(0, 0);
        runScene(eng::Scene::create());
    }
}

// A HandSpeed reward waits in a closed cycle for a player above its level.
class SelectSceneRewardTest : public SelectSceneTest {
  protected:
    static constexpr int kHandSpeed = 101;
    static constexpr int kBegin = 1704067200;  // the shipped cycle start
    void SetUp() override {
        SelectSceneTest::SetUp();
        // The offset is read at the clock's current moment, which in the first pass may lie in
        // another season with another offset. The second pass reads it close to the target time,
        // so the local time comes out at 80000 s, or 22 h 13 min 20 s, after kBegin.
        for (int pass = 0; pass < 2; ++pass) {  // the zone's offset is that of the moment shown
            clock().setWallSeconds(int64_t{kBegin} + 80000 - eng::Device::timeZoneOffsetSeconds());
        }
        eng::KeyValueStore::instance().setIntegerForKey("game_lv", 10);
        DekaronDataManager* challenges = DekaronDataManager::getInstance();
        challenges->updateDekaronData(kHandSpeed, kBegin);
        challenges->setCurRewardWithID(kHandSpeed, 30);
        challenges->setGetRewardStatus(kHandSpeed, true);
        // Checks the prepared state itself, so that a missing badge in a test points to the screen
        // and not to a reward that was never due.
        ASSERT_TRUE(challenges->isCanGetDekaronReward());
    }
    bool tabBadge() const { return hasBadge(child(SelectScene::TAG_CHALLENGE_TAB)); }
};

TEST_F(SelectSceneRewardTest, TheChallengeBadgeGoesWithTheLastReward) {
    scenes().setSelectSceneType(SelectScene::LAYER_DEKARON);
    open();
    EXPECT_TRUE(tabBadge());
    auto* challenges = dynamic_cast<DekronLayer*>(screen->getContent());
    ASSERT_NE(challenges, nullptr);
    // The listener is called directly below, and calling an empty function object would throw
    // instead of failing the test cleanly.
    ASSERT_TRUE(challenges->getRewardListener());

    challenges->getRewardListener()();  // a reward still waits
    EXPECT_TRUE(tabBadge());
    // Changing the stored status does not redraw the badge; the listener call that follows makes
    // the screen look again. The call before it shows that the listener alone does not remove a
    // badge while a reward waits.
    DekaronDataManager::getInstance()->setGetRewardStatus(kHandSpeed, false);
    challenges->getRewardListener()();
    EXPECT_FALSE(tabBadge());
}

TEST_F(SelectSceneTest, NoChallengeRewardNoBadge) {
    open();
    EXPECT_FALSE(hasBadge(child(SelectScene::TAG_CHALLENGE_TAB)));
}

TEST_F(SelectSceneTest, TheWindowTypeReachesTheChallengeTabOnce) {
    open();
    eng::Node* popups = screen->getChildParent();
    // A lambda instead of a stored pointer, because windows are removed and created between the
    // checks and each look has to start from the current children.
    const auto window = [popups] { return popups->getChildByTag(DekronLayer::TAG_CHALLENGE_WIN); };
    screen->setShowWinType(102);
    screen->selectLayer(SelectScene::LAYER_DEKARON);
    EXPECT_NE(dynamic_cast<ZeroErrorLayer*>(window()), nullptr);
    EXPECT_EQ(screen->getShowWinType(), 0);
    // The window is removed after each check; left in place, it would satisfy or spoil the
    // following lookup under the same tag.
    popups->removeChildByTag(DekronLayer::TAG_CHALLENGE_WIN);

    // Shown already (back from a result): still handed over.
    screen->setShowWinType(103);
    screen->selectLayer(SelectScene::LAYER_DEKARON);
    EXPECT_NE(dynamic_cast<StarChallengeLayer*>(window()), nullptr);
    EXPECT_EQ(screen->getShowWinType(), 0);
    popups->removeChildByTag(DekronLayer::TAG_CHALLENGE_WIN);
    // The type was used up by the call before and is 0 again, so choosing the same tab a third
    // time opens nothing.
    screen->selectLayer(SelectScene::LAYER_DEKARON);
    EXPECT_EQ(window(), nullptr);

    screen->setShowWinType(102);
    // Another tab also uses up the type without opening a window, so 102 does not wait for the
    // next visit to the challenges.
    screen->selectLayer(SelectScene::LAYER_COMMON);
    EXPECT_EQ(screen->getShowWinType(), 0);
    screen->selectLayer(SelectScene::LAYER_DEKARON);
    EXPECT_EQ(window(), nullptr);
}

TEST_F(SelectSceneTest, DestroyingTheScreenUnloadsTheArmatureFilesOfItsStyle) {
    struct Case {
        int style;
        const char* more;
        const char* tabs;
    };
    const Case cases[] = {
        {STYLE_FINE, "Animation/jiemiananniu.ExportJson", "Animation/anniuqiehuan.ExportJson"},
        {STYLE_CLASSIC, "style_classic_ui/jiemiananniu.ExportJson",
         "style_classic_ui/anniuqiehuan.ExportJson"},
    };
    eng::ui::ArmatureDataManager& armatures = eng::ui::ArmatureDataManager::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        setStyle(c.style);
        open();
        // Both files must be registered while the screen lives, otherwise the checks after its end
        // would pass without anything having been unloaded.
        EXPECT_TRUE(armatures.isFileRegistered(c.more));
        EXPECT_TRUE(armatures.isFileRegistered(c.tabs));
        runScene(eng::Scene::create());
        // The replaced screen gets one frame to go away before the registry is examined.
        stepFrame();
        EXPECT_FALSE(armatures.isFileRegistered(c.more));
        EXPECT_FALSE(armatures.isFileRegistered(c.tabs));
    }
}

TEST_F(SelectSceneTest, TheShippedLayoutsLoadCleanly) {
    for (int style : {STYLE_FINE, STYLE_CLASSIC}) {
        SCOPED_TRACE(style);
        setStyle(style);
        // Lines logged by the setup or by the pass before are dropped, so each line found after
        // open() comes from building this style's screen and fails the test with its own text.
        logs.clear();
        open();
        for (const std::string& line : logs.lines()) {
            ADD_FAILURE() << line;
        }
        EXPECT_EQ(screen->getChildParent()->getTag(), SelectScene::TAG_POPUP_PARENT);
        // The menu's four texts are searched for through the panel's subtree with
        // findChildByTag(), and each must have come out with some wording.
        for (int tag : {501, 502, 503, 504}) {
            EXPECT_FALSE(static_cast<eng::ui::Text*>(
                             eng::ui::findChildByTag(child(SelectScene::TAG_MORE_PANEL), tag))
                             ->getString()
                             .empty());
        }
        runScene(eng::Scene::create());
    }
}

}  // namespace
