/*
 * Opens the settings window by real taps and checks what its controls change in the player data,
 * the key-value store, the recorded audio and the window's own pictures. SetUp() puts the data in
 * a state where the song-selection screen can be used directly. openSettings() then walks from
 * that screen through the more panel to the popup. The helpers share `screen`, which openSelect()
 * fills in, so isOpen() may be asked only after one of the open calls. Tests that open the window
 * again go through openSelect() anew and must drop the window pointers they held before.
 */
#include "meta/SettingLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/bridge_double.h"
#include "Classes/game/play_fixture.h"
#include "GameSingletons.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/MusicOpern.h"
#include "data/PlayerTypes.h"
#include "engine/backend/headless/recording_audio.h"
#include "engine/core/director.h"
#include "engine/platform/device.h"
#include "engine/platform/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/table_view.h"
#include "engine/ui/text.h"
#include "select/SelectScene.h"
#include "select/SongListPage.h"
#include "select/StartScene.h"

namespace {

using Kind = eng::RecordingAudio::Kind;

// The settings window opened from the song-selection screen's more menu, on
// the shipped layouts and tables.
class SettingLayerTest : public PlayFixture {
  protected:
    // The base fixture goes first, since the lines after it already use the game's singletons. The
    // stored versions are set equal to the screen's own constants and the guide is marked
    // finished. A test that releases the singletons has to repeat these steps.
    void SetUp() override {
        PlayFixture::SetUp();
        MusicOpern::GetInstance()->loadingInstrumentWithID(101);  // the button sounds
        data().setUdateInstrumentversion(SelectScene::kInstrumentVersion);
        data().setUpdateSetVersion(SelectScene::kSettingsVersion);
        data().setFinishNewbieGuide(true);
    }

    static DataManager& data() { return *DataManager::getInstance(); }
    static SceneManager& scenes() { return *SceneManager::getInstance(); }

    // `screen` is overwritten on each call, also with null when the current layer is not a
    // SelectScene, so callers check the result before they use it.
    SelectScene* openSelect() {
        runScene(scenes().getScene(SceneManager::SCENE_SELECT, true));
        screen = dynamic_cast<SelectScene*>(scenes().getCurSceneLayer());
        return screen;
    }
    // The more menu's settings entry, as a player reaches it.
    SettingLayer* openSettings() {
        if (openSelect() == nullptr)
            return nullptr;
        // The first child holds both the more button and the more panel, while the popup is looked
        // up on the screen itself.
        eng::Node* root = screen->getChildren().front();
        tapOn(root->getChildByTag(SelectScene::TAG_MORE_BUTTON));
        // tapOn() advances a single frame. The extra second gives the panel time to settle,
        // because the next tap takes the entry's position at that moment.
        stepSeconds(1);
        eng::Node* more = root->getChildByTag(SelectScene::TAG_MORE_PANEL);
        tapOn(more->getChildByTag(704));
        // Null means either that no popup appeared or that it is not a SettingLayer.
        return dynamic_cast<SettingLayer*>(screen->getChildByTag(SelectScene::TAG_SELECT_POPUP));
    }
    // The middle is taken in the node's own coordinates and then converted: a 100 x 40 box gives
    // the local point (50, 20).
    static eng::Vec2 centre(const eng::Node* node) {
        const eng::Size size = node->getContentSize();
        return windowPoint(node, eng::Vec2(size.width / 2, size.height / 2));
    }
    // The node must exist, as its size is read at once. The frame after the tap lets its effects
    // show before the caller checks them.
    void tapOn(const eng::Node* node) {
        tap(centre(node));
        stepFrame();
    }
    static eng::ui::Button* button(SettingLayer* win, int tag) {
        return dynamic_cast<eng::ui::Button*>(win->getRoot()->getChildByTag(tag));
    }
    // The two style names are children of the switch button, not of the window's root, so the
    // switch has to be found first.
    static eng::ui::Text* styleText(SettingLayer* win, int tag) {
        return dynamic_cast<eng::ui::Text*>(
            button(win, SettingLayer::TAG_STYLE_SWITCH)->getChildByTag(tag));
    }
    // The popup counts as open until it has left the screen, so a test that expects it closed lets
    // time pass first.
    bool isOpen() const { return screen->getChildByTag(SelectScene::TAG_SELECT_POPUP) != nullptr; }

    // Not owned here: it points at the layer that the scene manager reported last.
    SelectScene* screen = nullptr;
};

const eng::Color4B kWhite(255, 255, 255, 255);
const eng::Color4B kGrey(130, 128, 128, 255);

// Goes through the switch in both directions. Each round scrolls the list, flips the style,
// follows the change to the title and opens the song selection again to see where the lists stand.
TEST_F(SettingLayerTest,
       TheStyleSwitchStoresTheOtherStyleAndRebuildsTheTitleWithListsAtTheirStart) {
    struct Case {
        int from;
        int to;
        const char* folder;
        const char* shownBefore;
        const char* shownAfter;
    };
    // The picture follows the chosen style, but the folder stays that of the style the window
    // opened in. From fine to classic, "ui/Sp_QL_FG02.png" becomes "ui/Sp_QL_FG01.png", not a file
    // of the classic folder.
    const Case cases[] = {
        {STYLE_FINE, STYLE_CLASSIC, "ui/", "Sp_QL_FG02.png", "Sp_QL_FG01.png"},
        {STYLE_CLASSIC, STYLE_FINE, "style_classic_ui/", "Sp_QL_FG01.png", "Sp_QL_FG02.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        setStyle(c.from);
        // The common list was scrolled and left; both lists keep where they were.
        ASSERT_NE(openSelect(), nullptr);
        auto* list = dynamic_cast<SongListPage*>(screen->getContent());
        ASSERT_NE(list, nullptr);
        // The top of the list is at getMinOffset(), so half of it is a place further down: with a
        // minimum of -400 the list stands at -200 and has to be back at -400 after the switch.
        list->getTableView()->setContentOffset(eng::Vec2(0, list->getMinOffset() / 2));
        data().setFirstScrollRaremusic(false);

        SettingLayer* win = openSettings();
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(win->getPictureFolder(), c.folder);
        eng::ui::Button* styleSwitch = button(win, SettingLayer::TAG_STYLE_SWITCH);
        EXPECT_EQ(styleSwitch->getNormalFile(), std::string(c.folder) + c.shownBefore);
        EXPECT_FLOAT_EQ(styleSwitch->getZoomScale(), 0.1f);
        // Counted only now, because the taps that led to the window may have played sounds too.
        const size_t sounds = playedEffects().size();

        tapOn(styleSwitch);
        EXPECT_EQ(data().getStyle(), c.to);
        // Reading the store as well shows that the choice was written and is not just held by the
        // data manager.
        EXPECT_EQ(eng::KeyValueStore::instance().getIntegerForKey("interface_style", 0), c.to);
        EXPECT_EQ(styleSwitch->getNormalFile(), std::string(c.folder) + c.shownAfter)
            << "the folder chosen when the window was built";
        // Also used further down, where the rebuilt list has to report the same variant.
        const bool classic = c.to == STYLE_CLASSIC;
        EXPECT_EQ(styleText(win, SettingLayer::TAG_CLASSIC_TEXT)->getTextColor(),
                  classic ? kWhite : kGrey);
        EXPECT_EQ(styleText(win, SettingLayer::TAG_FINE_TEXT)->getTextColor(),
                  classic ? kGrey : kWhite);
        EXPECT_EQ(playedEffects().size(), sounds + 1);
        // Right after the tap the title is already the current layer, yet the director still has
        // the change ahead of it. Only after the half second below is the title's scene the
        // running one.
        EXPECT_TRUE(director().isSceneChangePending());
        auto* title = dynamic_cast<StartScene*>(scenes().getCurSceneLayer());
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getStyle(), c.to);
        stepSeconds(0.5f);
        EXPECT_EQ(director().getRunningScene(), title->getParent()) << "slid in";

        // The song selection is opened again, so `list` has to be fetched anew; the pointer from
        // before the switch belongs to the earlier screen.
        ASSERT_NE(openSelect(), nullptr);
        list = dynamic_cast<SongListPage*>(screen->getContent());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getVariant().classic, classic);
        EXPECT_FLOAT_EQ(list->getTableView()->getContentOffset().y, list->getMinOffset())
            << "the top of the list";
        EXPECT_TRUE(data().isFirstScrollRaremusic()) << "the rare list starts at its top too";
    }
}

// The picture names run against the state: the file ending in "off" is shown while the sound is
// on, the one ending in "on" while it is muted.
TEST_F(SettingLayerTest, TheSoundSwitchMutesAndRestoresBothVolumesAfterItsClick) {
    setStyle(STYLE_FINE);
    SettingLayer* win = openSettings();
    ASSERT_NE(win, nullptr);
    eng::ui::Button* sound = button(win, SettingLayer::TAG_SOUND_SWITCH);
    EXPECT_EQ(sound->getNormalFile(), "ui/Sp_QLoff.png") << "on";
    struct Step {
        bool storedAfter;
        float volumeAfter;
        const char* shown;
        float clickVolume;
    };
    // The steps depend on their order. Each starts at the volume the one before left, so the first
    // clicks at 1 and mutes, and the second clicks at 0 and brings back 1.
    const Step steps[] = {{false, 0.0f, "ui/Sp_QLon.png", 1.0f},
                          {true, 1.0f, "ui/Sp_QLoff.png", 0.0f}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.storedAfter ? "turned on" : "turned off");
        ASSERT_FLOAT_EQ(audio().getEffectsVolume(), s.clickVolume);
        // Emptied just before the tap, so that index 0 below is the first call the tap itself
        // causes.
        audio().clearCalls();
        tapOn(sound);
        EXPECT_EQ(data().getMusicSwitch(), s.storedAfter);
        // The default is the opposite of the expected value, so a key that was never written fails
        // the check.
        EXPECT_EQ(eng::KeyValueStore::instance().getBoolForKey("music_switch", !s.storedAfter),
                  s.storedAfter);
        EXPECT_FLOAT_EQ(audio().getEffectsVolume(), s.volumeAfter);
        EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), s.volumeAfter);
        EXPECT_EQ(sound->getNormalFile(), s.shown);
        // The click comes first, at the volume of before: silent when turning on.
        const std::vector<eng::RecordingAudio::Call>& calls = audio().calls();
        // Has to stop the test here, since the next lines index the first three calls. Further
        // calls after them are allowed.
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls[0].kind, Kind::PlayEffect);
        EXPECT_EQ(calls[1].kind, Kind::SetEffectsVolume);
        EXPECT_EQ(calls[2].kind, Kind::SetBackgroundMusicVolume);
        EXPECT_FLOAT_EQ(calls[1].volume, s.volumeAfter);
    }
    EXPECT_TRUE(isOpen());

    // Built while muted, the switch shows the sound off.
    data().offMusic();
    // An empty scene takes over before the window is opened again, so the picture below comes from
    // a window built with the sound already off.
    runScene(eng::Scene::create());
    win = openSettings();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(button(win, SettingLayer::TAG_SOUND_SWITCH)->getNormalFile(), "ui/Sp_QLon.png");
}

TEST_F(SettingLayerTest, RateOpensTheStorePageAndLeavesTheRatingPromptDue) {
    ASSERT_TRUE(bridge_double::start());
    // Starts from false, and the check after the tap reads with a default of true, so both a
    // changed key and a removed one would be noticed.
    eng::KeyValueStore::instance().setBoolForKey("GAME_ISPINGFEN", false);
    SettingLayer* win = openSettings();
    ASSERT_NE(win, nullptr);
    // Drops what the bridge recorded while the window was being opened; the list compared below
    // then holds the tap's calls alone.
    bridge_double::takeCalls();
    eng::ui::Button* rate = button(win, SettingLayer::TAG_RATE);
    EXPECT_EQ(rate->getTitleText(), "Rate us");
    const size_t sounds = playedEffects().size();
    tapOn(rate);
    EXPECT_EQ(bridge_double::takeCalls(), std::vector<std::string>{"rate()"});
    EXPECT_EQ(playedEffects().size(), sounds + 1);
    EXPECT_FALSE(eng::KeyValueStore::instance().getBoolForKey("GAME_ISPINGFEN", true));
    EXPECT_TRUE(isOpen());
}

TEST_F(SettingLayerTest, OkTheCloseButtonAndATouchOutsideClose) {
    struct Case {
        const char* what;
        int tag;  // 0: a point outside the panel; -1: the panel between its controls
        bool closes;
        int sounds;
    };
    // The two buttons click once, while touches beside them make no sound, whether or not they
    // close the window.
    const Case cases[] = {
        {"OK", SettingLayer::TAG_OK, true, 1},
        {"close button", BaseWin::TAG_CLOSE_BUTTON, true, 1},
        {"outside", 0, true, 0},
        {"the panel itself", -1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingLayer* win = openSettings();
        ASSERT_NE(win, nullptr);
        EXPECT_FLOAT_EQ(win->getRoot()->getScale(), 1.0f) << "no scale-in";
        const size_t sounds = playedEffects().size();
        eng::Node* panel = win->getRoot();
        // Positive tags name a control to tap. 0 and -1 are markers of this table, so they must
        // not be used as tags of real controls.
        if (c.tag > 0) {
            tapOn(panel->getChildByTag(c.tag));
        } else if (c.tag == 0) {
            tap(eng::Vec2(W / 2, 60));
            stepFrame();
        } else {
            tap(windowPoint(panel, eng::Vec2(270, 270)));  // between the sound and rate rows
            stepFrame();
        }
        // Checked before the wait, so the click has to come with the tap and not with the end of
        // the closing.
        EXPECT_EQ(playedEffects().size(), sounds + c.sounds);
        stepSeconds(0.3f);
        EXPECT_EQ(isOpen(), !c.closes);
        // Comes after isOpen(), which still reads the old screen; from here on `screen` must not
        // be used until the next openSettings().
        runScene(eng::Scene::create());
    }
}

TEST_F(SettingLayerTest, OnlyAChineseDeviceKeepsTheLayoutsWordsAndOkPicture) {
    struct Case {
        eng::Language language;
        int style;
        const char* classicName;
        const char* fineName;
        const char* ok;
        const char* rate;
    };
    // Language and style vary independently: the language picks the words and the "_cn" ending of
    // the OK picture, the style picks the folder.
    const Case cases[] = {
        {eng::Language::English, STYLE_FINE, "Classic", "Exquisite", "ui/Bt_QL_ok.png", "Rate us"},
        {eng::Language::English, STYLE_CLASSIC, "Classic", "Exquisite",
         "style_classic_ui/Bt_QL_ok.png", "Rate us"},
        {eng::Language::Chinese, STYLE_FINE, "经典", "精致", "ui/Bt_QL_ok_cn.png", "给我们评分"},
        {eng::Language::Chinese, STYLE_CLASSIC, "经典", "精致", "style_classic_ui/Bt_QL_ok_cn.png",
         "给我们评分"},
    };
    for (const Case& c : cases) {
        // The OK picture's path differs in all four cases, so it is enough to identify the failing
        // one.
        SCOPED_TRACE(c.ok);
        // The order matters: first the old screen goes, so nothing on it reads released data, then
        // the language changes, then the singletons are released to be created again in that
        // language. The lines after that repeat the preparation of SetUp(), which was lost with
        // them.
        runScene(eng::Scene::create());
        eng::Device::overrideLanguage(c.language);
        releaseGameSingletons();
        setStyle(c.style);
        data().setUdateInstrumentversion(SelectScene::kInstrumentVersion);
        data().setUpdateSetVersion(SelectScene::kSettingsVersion);
        data().setFinishNewbieGuide(true);
        MusicOpern::GetInstance()->loadingInstrumentWithID(101);
        SettingLayer* win = openSettings();
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(styleText(win, SettingLayer::TAG_CLASSIC_TEXT)->getString(), c.classicName);
        EXPECT_EQ(styleText(win, SettingLayer::TAG_FINE_TEXT)->getString(), c.fineName);
        EXPECT_EQ(button(win, SettingLayer::TAG_OK)->getNormalFile(), c.ok);
        EXPECT_EQ(button(win, SettingLayer::TAG_RATE)->getTitleText(), c.rate);
    }
}

}  // namespace
