/*
 * Starts the application against a recording Java bridge and checks what start-up, shutdown and
 * the move to and from the background do. The start-up tests go through startGame and read the
 * caught log lines, the bridge calls and the analytics events. The life-cycle tests create a
 * GameApp on their own AppLifecycle and trigger its events or call its notification methods.
 * Hearts, the gift timer and the clock are set first, so the seconds in each notification can be
 * worked out. Bridge calls collect until takeCalls empties them, so tests take them before the
 * step they measure.
 */
#include "GameApp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BridgeAd.h"
#include "DialogueTipForAndroid.h"
#include "GameStart.h"
#include "GlobalSchedule.h"
#include "LogoLayer.h"
#include "SceneManager.h"
#include "bridge_double.h"
#include "data/DataManager.h"
#include "data/MusicOpern.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/platform/analytics.h"
#include "engine/platform/audio_engine.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/jni_support.h"
#include "engine/platform/key_value_store.h"
#include "game/MainGame.h"
#include "shell_fixture.h"
#include "support/temp_dir.h"
#include "tools/score_compiler/score_chapters.h"
#include "tools/score_compiler/score_notation.h"
#include "tools/score_compiler/score_xml.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes every audio call to the log, so its order shows among the other calls.
class LoggingAudio final : public eng::AudioEngine {
  public:
    void preloadEffect(const std::string& path) override { say("preload %s", path); }
    void unloadEffect(const std::string& path) override { say("unload %s", path); }
    // The effect id is of no use to these tests, so each play gives 0.
    unsigned playEffect(const std::string& path, bool, float, float, float) override {
        say("play %s", path);
        return 0;
    }
    void stopEffect(unsigned) override { say("stop effect", ""); }
    void stopAllEffects() override { say("stop all effects", ""); }
    void pauseAllEffects() override { say("pause all effects", ""); }
    void resumeAllEffects() override { say("resume all effects", ""); }
    void setEffectsVolume(float volume) override { say("effects volume %s", volume); }
    float getEffectsVolume() const override { return 1; }
    void playBackgroundMusic(const std::string& path, bool) override { say("music %s", path); }
    void stopBackgroundMusic() override { say("stop music", ""); }
    void pauseBackgroundMusic() override { say("pause music", ""); }
    void resumeBackgroundMusic() override { say("resume music", ""); }
    void setBackgroundMusicVolume(float volume) override { say("music volume %s", volume); }
    float getBackgroundMusicVolume() const override { return 1; }

  private:
    static void say(const char* format, const std::string& what) {
        std::string line = std::string("audio: ") + format;
        // The format holds at most one %s. Messages without one are given an empty text, which a
        // printf-style format ignores.
        eng::log(line.c_str(), what.c_str());
    }
    static void say(const char* format, float volume) {
        // Cut to a whole number, so that full volume reads "1" in the expected lines and not
        // "1.000000".
        say(format, std::to_string(static_cast<int>(volume)));
    }
};

class GameAppTest : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The bridge must be running before any test starts the game, as start-up already calls
        // into Java.
        ASSERT_TRUE(bridge_double::start());
        // Drops calls recorded so far, so each test sees just its own.
        bridge_double::takeCalls();
    }

    // The caught lines of the given kinds, in order.
    std::vector<std::string> linesStartingWith(std::initializer_list<const char*> prefixes) {
        std::vector<std::string> kept;
        for (const std::string& line : logLines()) {
            for (const char* prefix : prefixes) {
                // With start position 0, rfind tries the beginning of the line alone, so a prefix
                // found further inside does not count.
                if (line.rfind(prefix, 0) == 0) {
                    kept.push_back(line);
                }
            }
        }
        return kept;
    }

    // The running scene's main layer.
    eng::Node* shownLayer() {
        // Null while no scene runs or the scene is still empty, so a caller's dynamic_cast gives
        // null too.
        eng::Scene* running = director().getRunningScene();
        return running && !running->getChildren().empty() ? running->getChildren().front()
                                                          : nullptr;
    }
};

// Audio, logo, advert and analytics all write to one log, so a single list proves their order
// across the subsystems. Other log lines are filtered out first.
TEST_F(GameAppTest, StartUpRunsItsStepsInOrder) {
    LoggingAudio audio;
    eng::AudioEngine::install(&audio);
    BridgeAd::TryShowBackDialog();  // left before start-up: dropped
    // A value start-up must replace: without it the check for 1/60 below could pass on an interval
    // that was there before.
    director().setAnimationInterval(0.5);
    clearLog();

    startGame();

    EXPECT_THAT(linesStartingWith({"LogoLayer:", "audio:", "D/adTest:", "analytics:"}),
                ElementsAre("analytics: JNI set up with the Java VM",
                            "LogoLayer: the logo is shown", "audio: effects volume 1",
                            "audio: music volume 1", "audio: preload music/CanonPiano.mp3",
                            "D/adTest: BridgeAd::staticMethod cacheInterstritial   ()V",
                            "analytics: account local-device, type 0, level 1"));
    EXPECT_THAT(bridge_double::takeCalls(), ElementsAre("cacheInterstritial()"));
    EXPECT_THAT(
        eng::Analytics::instance().events(),
        ElementsAre(eng::AnalyticsEvent(eng::analytics::AccountRegistered{"local-device", 0, 1})));
    EXPECT_NE(eng::Analytics::instance().javaVM(), nullptr);
    EXPECT_EQ(eng::Analytics::instance().javaVM(), eng::jni::getJavaVM());
    EXPECT_EQ(director().getWinSize(), eng::Size(640, 1136));
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 60);
    ASSERT_NE(GameApp::getInstance(), nullptr);

    // The logo scene becomes the running one in this frame.
    stepFrame();
    EXPECT_NE(dynamic_cast<LogoLayer*>(shownLayer()), nullptr);
    // The global tick runs from the first frame; the early back key left no dialog.
    stepFrame();
    EXPECT_EQ(director().getRunningScene()->getChildByTag(DialogueTipForAndroid::TAG_EXIT_DIALOG),
              nullptr);
    // The same request made after start-up does bring the dialog. This shows that the check above
    // passed because the early request was dropped, and not because the tick was dead.
    BridgeAd::TryShowBackDialog();
    stepFrame();
    EXPECT_NE(director().getRunningScene()->getChildByTag(DialogueTipForAndroid::TAG_EXIT_DIALOG),
              nullptr);
    // The logging engine is a local object and ends with this test, so the fixture's engine goes
    // back in. The this-> is needed because the local variable hides the method of the same name.
    eng::AudioEngine::install(&this->audio());
}

TEST_F(GameAppTest, AStoredMusicSwitchOffMutesTheSound) {
    // Stored before the start, because start-up reads the switch to set both volumes.
    eng::KeyValueStore::instance().setBoolForKey("music_switch", false);
    startGame();
    EXPECT_EQ(audio().getEffectsVolume(), 0.0f);
    EXPECT_EQ(audio().getBackgroundMusicVolume(), 0.0f);
}

TEST_F(GameAppTest, WithoutAJavaVMAnalyticsIsSetUpWithoutOne) {
    // The Java VM stays away for as long as this object lives, here until the end of the test.
    bridge_double::NoJavaVM off;
    startGame();
    EXPECT_EQ(eng::Analytics::instance().javaVM(), nullptr);
    EXPECT_TRUE(logged("analytics: JNI set up without a Java VM"));
}

// The request stays waiting after two frames, whereas in a running game one frame is enough to
// show the dialog.
TEST_F(GameAppTest, DestroyingTheApplicationStopsTheGlobalTick) {
    startGame();
    stopGame();
    EXPECT_EQ(GameApp::getInstance(), nullptr);
    EXPECT_TRUE(logged("GlobalSchedule().clean()"));
    EXPECT_TRUE(logged("GlobalSchedule().~()"));
    BridgeAd::TryShowBackDialog();
    stepFrames(2);
    EXPECT_TRUE(BridgeAd::NeedShowBackDialog()) << "no tick took the notice up";
}

// Creates the application without startGame, bound to a lifecycle object the test can trigger. No
// start-up steps run, so no bridge calls of theirs mix with the notifications.
class GameAppLifeCycleTest : public GameAppTest {
  protected:
    void SetUp() override {
        GameAppTest::SetUp();
        app_ = new GameApp(lifecycle_);
    }
    void TearDown() override {
        // The application goes before the base fixture is torn down, and before the lifecycle
        // member it was given.
        delete app_;
        GameAppTest::TearDown();
    }

    DataManager& data() { return *DataManager::getInstance(); }
    eng::KeyValueStore& store() { return eng::KeyValueStore::instance(); }
    // The hearts notification and the gift timer as given; the day already started.
    void setHearts(int hearts, int secondsSinceLastHeart) {
        store().setIntegerForKey("heart_number", hearts);
        // Puts the start time into the past instead of moving the clock, so that part of the
        // current heart's wait is already over.
        data().setHpStartTime(data().getCurSystemTime() - secondsSinceLastHeart);
    }
    void startTodaysGift(int secondsRun) {
        data().updateCurDayData();
        // Must come before the clock moves: the timer counts from this read, so advancing first
        // would leave the full 60 s to run.
        data().getGiftIntervalTime();  // the first read starts the timer
        clock().advance(secondsRun);
    }

    eng::AppLifecycle lifecycle_;
    GameApp* app_ = nullptr;
};

// A heart takes 300 s and the cap is 5. With 3 hearts and 200 s gone, the next comes after 100 s
// and the last 300 s later, which gives 400. At or above the cap nothing is sent.
TEST_F(GameAppLifeCycleTest, HeartsNotificationComesWhenTheLastHeartIsBack) {
    struct Case {
        int hearts;
        int secondsSinceLastHeart;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {5, 0, {}},                                         // at the cap
        {7, 0, {}},                                         // bought above the cap
        {3, 200, {"localPush(Your hearts are full,400)"}},  // 300 + 100 s
        {4, 299, {"localPush(Your hearts are full,1)"}},    // only the next heart
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hearts);
        setHearts(c.hearts, c.secondsSinceLastHeart);
        app_->notificationsHp();
        EXPECT_EQ(bridge_double::takeCalls(), c.calls);
    }
}

TEST_F(GameAppLifeCycleTest, NoHeartsNotificationWhenHeartsNeverComeBack) {
    // 0 s per heart, cap 5.
    searchFixtureFolder("player/zero_rules", 0);
    // Makes sure the zero rule was really loaded. The same 3 hearts and 200 s send a notification
    // under the normal rules, so the silence below comes from the 0.
    ASSERT_EQ(data().getHpRestore(), 0);
    setHearts(3, 200);
    app_->notificationsHp();
    EXPECT_THAT(bridge_double::takeCalls(), IsEmpty());
}

// The notification carries the time left: 60 - 20 = 40 s. Once nothing is left, or once the chain
// of gifts is finished, none is sent.
TEST_F(GameAppLifeCycleTest, GiftNotificationComesWhenTheGiftIsReady) {
    startTodaysGift(20);
    app_->notificationsGift();
    EXPECT_THAT(bridge_double::takeCalls(), ElementsAre("localPush(Your free gift is ready,40)"));

    clock().advance(40);  // the first gift's 60 s are up
    app_->notificationsGift();
    EXPECT_THAT(bridge_double::takeCalls(), IsEmpty());

    data().setCurGiftID(4);  // past the three steps of the chain
    app_->notificationsGift();
    EXPECT_THAT(bridge_double::takeCalls(), IsEmpty());
}

// Reading the interval time would start the timer as a side effect, so the notification has to
// check isStartGift without that read.
TEST_F(GameAppLifeCycleTest, NoGiftNotificationWhileTheGiftTimerIsToRestart) {
    data().updateCurDayData();  // a new day: the timer restarts at its next read
    ASSERT_TRUE(data().isStartGift());
    app_->notificationsGift();
    EXPECT_THAT(bridge_double::takeCalls(), IsEmpty());
    EXPECT_TRUE(data().isStartGift()) << "the notification must not start the timer";
}

// A playable song (catalogue id 1001) searched before the shell's tables, so
// a play screen can be built.
void addPlayableSong(const std::string& folder) {
    auto write = [&folder](const std::string& name, const std::string& text) {
        // An output stream does not create missing folders. The folder and the name are simply
        // joined, so the folder must end with a separator.
        std::filesystem::create_directories(std::filesystem::path(folder + name).parent_path());
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before anything reads it.
        std::ofstream(folder + name, std::ios::binary) << text;
    };
    write(
        "English_Json/Music.json",
        R"json([{"MusicID":1,"Name":"First Song","Difficulty":1,"PianoSpectrum":"shell_song",)json"
        R"json("Speed":100,"NoteNum":6,"Background":"(10,20,30)","NormalNum":100}])json");
    write("English_Json/Configure.json",
          R"([{"ID":1001,"MusicID":1,"Limit":1,"UnlockType":1,"MaxPoint":100,"Type":1}])");
    // Six notes and a hidden rest, turned into the XML form that the game loads from musicXML
    // under the name in PianoSpectrum.
    const score::ParseResult parsed = score::parseNotation("C4 D4 E4 F4 G4 A4 ~r", "shell_song");
    write("musicXML/shell_song.xml",
          score::writeScoreXml(score::toChapters(parsed.score), "shell_song"));
    eng::FileUtils& files = eng::FileUtils::instance();
    std::vector<std::string> paths = files.getSearchPaths();
    // In front, so these two tables win over the shell's own. The older paths stay, so all other
    // files are still found.
    paths.insert(paths.begin(), folder);
    files.setSearchPaths(paths);
}

// Going to the background sends both notifications and stops the director on either screen, but
// the pause window belongs to the play screen alone. The select screen is the counter-example.
TEST_F(GameAppLifeCycleTest, BackgroundPausesOnlyThePlayScreen) {
    testing_support::TempDir songFolder;
    addPlayableSong(songFolder.path());
    // One heart short with no time gone gives the expected 300 s; the gift timer started on the
    // next line has its full 60 s left.
    setHearts(4, 0);
    startTodaysGift(0);
    data().setGameStartData(GameStartData{1001});
    // The play screen is built from the parsed song, so the song is looked up and parsed before
    // the loop reaches SCENE_GAME.
    MusicOpern::GetInstance()->infoMusicMap();
    MusicOpern::GetInstance()->analyticalData();
    for (int key : {SceneManager::SCENE_SELECT, SceneManager::SCENE_GAME}) {
        SCOPED_TRACE(key);
        SceneManager::getInstance()->getScene(static_cast<SceneManager::SceneKey>(key), true);
        clearLog();
        // The pass before has stopped the director, so it is started again; otherwise the last
        // check of the second pass would prove nothing.
        director().startAnimation();

        lifecycle_.trigger(eng::AppEvent::EnterBackground);

        // Null for the select screen, whose layer is of another type.
        auto* play = dynamic_cast<MainGame*>(SceneManager::getInstance()->getSceneLayer());
        if (key == SceneManager::SCENE_GAME) {
            ASSERT_NE(play, nullptr);
            EXPECT_TRUE(play->isPaused());
            EXPECT_NE(play->getChildByTag(MainGame::TAG_PAUSE_WINDOW), nullptr);
        } else {
            EXPECT_EQ(play, nullptr);
        }
        EXPECT_THAT(bridge_double::takeCalls(),
                    ElementsAre("localPush(Your hearts are full,300)",
                                "localPush(Your free gift is ready,60)"));
        EXPECT_FALSE(director().isAnimating());
    }
}

TEST_F(GameAppLifeCycleTest, ForegroundAnimatesAgainAndCancelsNothing) {
    lifecycle_.trigger(eng::AppEvent::EnterBackground);
    // Drops the notifications sent on entering the background, so the empty list below speaks for
    // the return alone.
    bridge_double::takeCalls();
    lifecycle_.trigger(eng::AppEvent::EnterForeground);
    EXPECT_TRUE(director().isAnimating());
    EXPECT_THAT(bridge_double::takeCalls(), IsEmpty());
}

}  // namespace
