/*
 * The tests build the title layer, drive it with taps and stepped frames, and read the result from
 * its child nodes, the shared managers, the log, the Java call list and the recorded audio. Most
 * of them first put the player into a known state through the managers and then call showTitle,
 * which runs a new scene, so nodes of an earlier title have to be looked up again. The managers
 * are singletons that outlive a title, which is how one build affects the next within a test. The
 * build order is proved by a store that logs its accesses while the title is created.
 */
#include "select/StartScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../bridge_double.h"
#include "Base/BaseWin.h"
#include "GameSingletons.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "data/MusicTableRecords.h"
#include "engine/platform/device.h"
#include "engine/ui/armature/armature_data_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/MainGame.h"
#include "meta/DailyCheckLayer.h"
#include "meta/TaskLayer.h"
#include "select/RowSprite.h"
#include "select/SelectScene.h"
#include "select/StoreProductString.h"
#include "title_fixture.h"

namespace {

using ::testing::ElementsAre;

// Wraps the store and writes every read and write into a timeline, each with
// the game type and demo song of that moment, after the Java calls made since
// the entry before. So one list shows in which order the title's steps ran.
class RecordingStore : public eng::KeyValueStore {
  public:
    // Takes ownership of the wrapped store but only borrows the timeline, so the vector must live
    // as long as recording goes on.
    RecordingStore(std::unique_ptr<eng::KeyValueStore> inner, std::vector<std::string>* timeline)
        : inner_(std::move(inner)), timeline_(timeline) {}

    // Afterwards accesses still reach the wrapped store but leave no entry. The test leaves the
    // recorder installed, so it has to stop the recording before its local timeline goes out of
    // scope, or a later access would write through a dangling pointer.
    void stop() { recording_ = false; }

    // The typed accessors note first and forward second, so an entry for a write shows the state
    // before that write has taken effect.
    int getIntegerForKey(const std::string& key, int value) override {
        note("get " + key);
        return inner_->getIntegerForKey(key, value);
    }
    bool getBoolForKey(const std::string& key, bool value) override {
        note("get " + key);
        return inner_->getBoolForKey(key, value);
    }
    float getFloatForKey(const std::string& key, float value) override {
        note("get " + key);
        return inner_->getFloatForKey(key, value);
    }
    double getDoubleForKey(const std::string& key, double value) override {
        note("get " + key);
        return inner_->getDoubleForKey(key, value);
    }
    std::string getStringForKey(const std::string& key, const std::string& value) override {
        note("get " + key);
        return inner_->getStringForKey(key, value);
    }
    void setIntegerForKey(const std::string& key, int value) override {
        note("set " + key);
        inner_->setIntegerForKey(key, value);
    }
    void setBoolForKey(const std::string& key, bool value) override {
        note("set " + key);
        inner_->setBoolForKey(key, value);
    }
    void setFloatForKey(const std::string& key, float value) override {
        note("set " + key);
        inner_->setFloatForKey(key, value);
    }
    void setDoubleForKey(const std::string& key, double value) override {
        note("set " + key);
        inner_->setDoubleForKey(key, value);
    }
    void setStringForKey(const std::string& key, const std::string& value) override {
        note("set " + key);
        inner_->setStringForKey(key, value);
    }
    // These three pass straight through without an entry, so a key that is only probed, deleted or
    // enumerated does not appear in the timeline.
    bool hasKey(const std::string& key) override { return inner_->hasKey(key); }
    void deleteValueForKey(const std::string& key) override { inner_->deleteValueForKey(key); }
    std::vector<Entry> allEntries() override { return inner_->allEntries(); }

  private:
    // Taking the pending Java calls here puts them ahead of the access that followed them, and
    // empties the list so that none is entered twice. Calls made after the last recorded access
    // stay in the bridge and do not reach the timeline.
    void note(const std::string& access) {
        if (!recording_) {
            return;
        }
        recording_ = false;  // the snapshot below must not record itself
        for (const std::string& call : bridge_double::takeCalls()) {
            timeline_->push_back("java " + call);
        }
        // The demo song is null until the title has picked one, and the entry then says "none". A
        // write during that time with type 102 reads "set time_day_number [type 102, demo none]".
        const DataCoverMusic* demo = MusicManager::getInstance()->getCurCoverData();
        timeline_->push_back(
            access + " [type " +
            std::to_string(int(DekaronDataManager::getInstance()->getGameType())) + ", demo " +
            (demo ? std::to_string(demo->id) : std::string("none")) + "]");
        recording_ = true;
    }

    std::unique_ptr<eng::KeyValueStore> inner_;
    std::vector<std::string>* timeline_;
    bool recording_ = true;
};

// The first entry at or after `from` that starts with `prefix`; the size when none.
size_t findEntry(const std::vector<std::string>& timeline, const std::string& prefix,
                 size_t from = 0) {
    for (size_t i = from; i < timeline.size(); ++i) {
        // With position 0, rfind can match only at the start of the entry, so this is a prefix
        // test. A prefix such as "get is_sign_in" leaves the bracketed state open, but it would
        // also match a longer key that begins the same way.
        if (timeline[i].rfind(prefix, 0) == 0) {
            return i;
        }
    }
    // The size lies past the last valid index, so a caller must compare the result with the size
    // before it reads that entry.
    return timeline.size();
}

// Looks at direct children only; a window nested deeper is not counted.
int countChildren(const eng::Node* parent, bool (*is)(const eng::Node*)) {
    const auto& children = parent->getChildren();
    return int(std::count_if(children.begin(), children.end(), is));
}

bool isSignIn(const eng::Node* node) {
    return dynamic_cast<const DailyCheckLayer*>(node) != nullptr;
}

bool isTaskWindow(const eng::Node* node) {
    return dynamic_cast<const TaskLayer*>(node) != nullptr;
}

// The style choice's cover: the panel that holds the choice's layout.
eng::Node* styleChoice(const StartScene* title) {
    // Goes two levels down to a node that holds both choice buttons as direct children, and
    // returns that node's parent. Asking for both tags keeps a layout that happens to use just one
    // of the numbers from being taken for the choice.
    for (eng::Node* child : title->getChildren()) {
        for (eng::Node* inner : child->getChildren()) {
            if (inner->getChildByTag(StartScene::TAG_GUIDE_CLASSIC) != nullptr &&
                inner->getChildByTag(StartScene::TAG_GUIDE_FINE) != nullptr) {
                return child;
            }
        }
    }
    // Null is a regular answer here: several tests use it to prove that no choice is shown.
    return nullptr;
}

eng::Node* guideWidget(const StartScene* title, int tag) {
    eng::Node* cover = styleChoice(title);
    // Takes the cover's first child as the choice's layout. The result is null when no choice is
    // shown or the tag is absent, so a caller has to be sure of the widget before asking for its
    // centre.
    return cover == nullptr ? nullptr : cover->getChildren().front()->getChildByTag(tag);
}

using StartSceneTest = TitleFixture;

TEST_F(StartSceneTest, BuildsInOrderAndStartsTheDemoAFrameLater) {
    ASSERT_TRUE(bridge_double::start());
    // Drops the calls recorded so far, so the timeline starts with those made by the title's own
    // build.
    bridge_double::takeCalls();
    // Signed in on a day long past, and last in a challenge.
    DataManager* data = DataManager::getInstance();
    data->setFinishNewbieGuide(true);
    // A stored day of 0 together with a set sign-in flag makes the build see a new day and clear
    // the flag. The sign-in window counted further down is the proof of that reset.
    data->setPreDaysTime(0);
    data->setCurDaySignIn(true);
    // This leftover type is the 102 in the daily reset's entry. Once the title has switched the
    // type, the later entries show 100, which dates each entry as before or after the switch.
    DekaronDataManager::getInstance()->setGameType(GameType::ZeroError);
    // An empty record has configureId 0, so the change to 1001 can only come from the demo.
    data->setGameStartData(GameStartData{});

    runScene(eng::Scene::create());
    std::vector<std::string> timeline;
    // setInstance hands back the store it replaces, so passing null takes the current one out for
    // the recorder to own. Nothing should read a setting between this call and the next. The raw
    // pointer is kept because the recorder itself moves into the store instance.
    auto* recorder = new RecordingStore(eng::KeyValueStore::setInstance(nullptr), &timeline);
    eng::KeyValueStore::setInstance(std::unique_ptr<eng::KeyValueStore>(recorder));
    StartScene* title = StartScene::create();
    ASSERT_NE(title, nullptr);
    recorder->stop();

    const JsonManager* tables = JsonManager::getInstance();
    // The expected text comes from the same builder the title's data feeds, so this test is about
    // when the call is made and that the whole text arrives, not about the format.
    const std::string products = buildStoreProductString(
        tables->getJewelshop(), tables->getLimitPackage(), storePublicKey());
    const size_t storeCall = findEntry(timeline, "java GoogleItemInit(");
    const size_t dailyReset = findEntry(timeline, "set time_day_number");
    const size_t styleRead = findEntry(timeline, "get interface_style");
    // The search starts at the reset, so an earlier read of the flag is not mistaken for the one
    // that decides about the window.
    const size_t signInRead = findEntry(timeline, "get is_sign_in", dailyReset);
    ASSERT_LT(storeCall, timeline.size());
    EXPECT_EQ(timeline[storeCall], "java GoogleItemInit(" + products + ")");
    ASSERT_LT(dailyReset, timeline.size());
    EXPECT_LT(storeCall, dailyReset) << "the store hears of the products first";
    EXPECT_EQ(timeline[dailyReset], "set time_day_number [type 102, demo none]")
        << "the daily reset comes before the game type and the demo song";
    ASSERT_LT(styleRead, timeline.size());
    EXPECT_EQ(timeline[styleRead], "get interface_style [type 100, demo 1001]")
        << "the body is built after the game type and the demo song are set";
    EXPECT_LT(styleRead, signInRead);

    scene()->addChild(title);
    EXPECT_EQ(countChildren(title, isSignIn), 1) << "the reset reopened today's sign-in";
    EXPECT_EQ(data->getGameStartData()->configureId, 0) << "the demo waits a frame";
    // The demo starts in a frame of its own rather than in create, so configureId is still 0
    // before this step and 1001 after it.
    stepFrame();
    EXPECT_EQ(data->getGameStartData()->configureId, 1001) << "the first demo song is parsed";
    EXPECT_TRUE(logged("当前歌曲ID==========1001"));
}

// Each build announces the products again and plays the next demo song of
// the list, whose pace the bars take.
TEST_F(StartSceneTest, EachVisitAnnouncesTheProductsAndMovesTheDemoOn) {
    ASSERT_TRUE(bridge_double::start());
    bridge_double::takeCalls();
    returningPlayer(STYLE_FINE);
    const JsonManager* tables = JsonManager::getInstance();
    const std::string call = "GoogleItemInit(" +
                             buildStoreProductString(tables->getJewelshop(),
                                                     tables->getLimitPackage(), storePublicKey()) +
                             ")";
    struct Visit {
        int demoSong;
        float riseDelay, fallDelay;
    };
    // The fourth visit is back at 1001, so the list of three songs wraps round, and the delays
    // must return to those of the first visit as well.
    const Visit visits[] = {{1001, 0.08f, 0.4f}, {1002, 0.08f, 0.36f}, {1003, 0.1f, 0.42f},
                            {1001, 0.08f, 0.4f}};
    for (const Visit& visit : visits) {
        SCOPED_TRACE(visit.demoSong);
        StartScene* title = showTitle();
        ASSERT_NE(title, nullptr);
        // takeCalls also empties the list, so each round sees its own visit only. ElementsAre
        // allows exactly one call, which rules out a second announcement or any other Java call
        // during the build.
        EXPECT_THAT(bridge_double::takeCalls(), ElementsAre(call));
        EXPECT_EQ(MusicManager::getInstance()->getCurCoverData()->id, visit.demoSong);
        RowSprite* bar = title->getLowerBar(1);
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->getRiseDelay(), visit.riseDelay);
        EXPECT_FLOAT_EQ(bar->getFallDelay(), visit.fallDelay);
    }
}

TEST_F(StartSceneTest, StartLeadsANewcomerIntoTheFirstSongAndOthersToTheSongList) {
    struct Case {
        const char* who;
        bool guideFinished;
        int level;
        int hearts;
        const char* expectedScreen;
        const char* expectedSlide;
    };
    // The finished guide decides the route, not the level or the hearts: a newcomer gets into the
    // play screen with 0 hearts and also at level 2, while the level 1 player who has finished the
    // guide goes to the song list.
    const Case cases[] = {
        {"a newcomer without hearts", false, 1, 0, "play", "from the top"},
        {"a newcomer at level 2", false, 2, 5, "play", "from the top"},
        {"a player", true, 1, 5, "song list", "from the right"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        // Has to come first, because it marks the guide as finished and the case's own value must
        // overwrite that. It also signs the player in for today, which keeps the sign-in window
        // from covering the start button.
        returningPlayer(STYLE_CLASSIC);
        DataManager* data = DataManager::getInstance();
        data->setFinishNewbieGuide(c.guideFinished);
        data->setShowNewbieGuide(false);
        setLevel(c.level);
        // addHpNumber takes a change, not a total, so the difference is passed: going from 5
        // hearts to 0 adds -5.
        data->addHpNumber(c.hearts - data->getHpNumber());
        data->setHpStartTime(data->getCurSystemTime());  // no refill during the test
        StartScene* title = showTitle();
        ASSERT_NE(title, nullptr);
        // Forgets the sounds of the build, so the checks below count only what the tap sets off.
        audio().clearCalls();

        tap(centreOf(title->getBodyRoot()->getChildByTag(StartScene::TAG_START_BUTTON)));
        // The demo is already barred at this point, before the new screen has come in.
        EXPECT_FALSE(title->isDemoAllowed());
        // Must run before shownLayer is asked, as it steps on until the incoming scene has
        // replaced the transition. It also reads the slide direction halfway, when the scene is
        // still off its final place.
        EXPECT_EQ(finishSceneChange(), c.expectedSlide);
        const std::string shown = dynamic_cast<MainGame*>(shownLayer())     ? "play"
                                  : dynamic_cast<SelectScene*>(shownLayer()) ? "song list"
                                                                             : "other";
        EXPECT_EQ(shown, c.expectedScreen);
        bool startSound = false;
        // The tap may play other effects too, so the list is searched for the start sound instead
        // of being compared as a whole.
        for (const auto& played : audio().callsOf(eng::RecordingAudio::Kind::PlayEffect)) {
            startSound = startSound || played.path == "music/game_start.mp3";
        }
        EXPECT_EQ(startSound, !c.guideFinished);
        EXPECT_FALSE(audio().callsOf(eng::RecordingAudio::Kind::StopBackgroundMusic).empty());
        if (!c.guideFinished) {
            EXPECT_EQ(data->getGameStartData()->configureId, StartScene::kFirstSongId);
            EXPECT_EQ(DekaronDataManager::getInstance()->getGameType(), GameType::Classic);
            EXPECT_EQ(data->getHpNumber(), c.hearts) << "no heart is checked or taken";
        }
    }
}

TEST_F(StartSceneTest, ATapBeforeTheDemoStartsLeavesItUnstarted) {
    returningPlayer(STYLE_FINE);
    runScene(eng::Scene::create());
    StartScene* title = StartScene::create();
    scene()->addChild(title);
    // The handler is called directly so that no frame passes between adding the title and the tap;
    // a single frame would already start the demo. The sender is null, so this path has to work
    // without it.
    title->onStartEvt(nullptr, eng::ui::Widget::TouchEventType::Ended);
    // Two seconds are far more than the one frame the demo needs, so a demo that was merely
    // delayed would be caught too.
    stepSeconds(2);
    EXPECT_EQ(DataManager::getInstance()->getGameStartData()->configureId, 0);
    EXPECT_FALSE(logged("当前歌曲ID"));
}

// A newcomer at level 1 who has not signed in today gets the style choice
// above the sign-in window, once in the run; the choice rebuilds the title in
// the chosen style, with the sign-in window alone.
TEST_F(StartSceneTest, TheStyleChoiceShowsOncePerRunAboveTheSignIn) {
    struct Case {
        int button;
        int style;
        const char* slide;
    };
    const Case cases[] = {{StartScene::TAG_GUIDE_CLASSIC, STYLE_CLASSIC, "from the left"},
                          {StartScene::TAG_GUIDE_FINE, STYLE_FINE, "from the right"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // The choice made in the previous round cleared this flag, so the second case would show
        // no choice without setting it again.
        DataManager::getInstance()->setShowNewbieGuide(true);
        // Starts from the opposite style, so the style found after the tap can only come from the
        // button.
        DataManager::getInstance()->setStyle(c.style == STYLE_FINE ? STYLE_CLASSIC : STYLE_FINE);
        StartScene* title = showTitle();
        ASSERT_NE(title, nullptr);
        eng::Node* cover = styleChoice(title);
        ASSERT_NE(cover, nullptr);
        const auto& children = title->getChildren();
        const auto signIn = std::find_if(children.begin(), children.end(), isSignIn);
        ASSERT_NE(signIn, children.end());
        // The iterators compare places in the child list, where a later child is drawn over an
        // earlier one. The cover is certain to be found, since styleChoice took it from this same
        // list.
        EXPECT_GT(std::find(children.begin(), children.end(), cover), signIn)
            << "the choice lies above the sign-in window";
        auto* question = dynamic_cast<eng::ui::Text*>(guideWidget(title, StartScene::TAG_GUIDE_TITLE));
        auto* hint = dynamic_cast<eng::ui::Text*>(guideWidget(title, StartScene::TAG_GUIDE_HINT));
        ASSERT_NE(question, nullptr);
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(question->getString(), JsonManager::getInstance()->getTextString(176));
        EXPECT_EQ(hint->getString(), JsonManager::getInstance()->getTextString(177));
        audio().clearCalls();

        tap(centreOf(guideWidget(title, c.button)));
        EXPECT_TRUE(audio().callsOf(eng::RecordingAudio::Kind::PlayEffect).empty())
            << "the choice plays no button sound";
        EXPECT_EQ(finishSceneChange(), c.slide);
        EXPECT_EQ(DataManager::getInstance()->getStyle(), c.style);
        EXPECT_FALSE(DataManager::getInstance()->isShowNewbieGuide());
        StartScene* rebuilt = shownTitle();
        ASSERT_NE(rebuilt, nullptr);
        EXPECT_NE(rebuilt, title);
        EXPECT_EQ(rebuilt->getStyle(), c.style);
        EXPECT_EQ(styleChoice(rebuilt), nullptr);
        EXPECT_EQ(countChildren(rebuilt, isSignIn), 1);
        // A further build with the flag still cleared: the choice stays away on later visits too,
        // not just in the rebuild that follows the tap.
        EXPECT_EQ(styleChoice(showTitle()), nullptr) << "not again in this run";
    }
}

TEST_F(StartSceneTest, TheChoiceIsNamedInTheDeviceLanguage) {
    struct Case {
        eng::Language language;
        const char* classic;
        const char* fine;
    };
    const Case cases[] = {{eng::Language::English, "Classic", "Fine"},
                          {eng::Language::Chinese, "经典", "精美"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classic);
        // The old singletons go before the language changes, so the managers made for the next
        // title start out in this case's language and keep nothing loaded for the previous one.
        releaseGameSingletons();
        eng::Device::overrideLanguage(c.language);
        StartScene* title = showTitle();
        auto* classic = dynamic_cast<eng::ui::Button*>(guideWidget(title, StartScene::TAG_GUIDE_CLASSIC));
        auto* fine = dynamic_cast<eng::ui::Button*>(guideWidget(title, StartScene::TAG_GUIDE_FINE));
        ASSERT_NE(classic, nullptr);
        ASSERT_NE(fine, nullptr);
        EXPECT_EQ(classic->getTitleText(), c.classic);
        EXPECT_EQ(fine->getTitleText(), c.fine);
    }
    // The override is shared by the whole process, so it is put back for the tests that follow.
    eng::Device::overrideLanguage(eng::Language::English);
}

TEST_F(StartSceneTest, ANewcomerPastLevelOneChoosesNoStyle) {
    // Only the level differs from a newcomer who would get the choice; the sign-in window must
    // still come.
    setLevel(2);
    StartScene* title = showTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(styleChoice(title), nullptr);
    EXPECT_EQ(countChildren(title, isSignIn), 1);
}

// The sign-in window comes back on every build of the day until its claim.
TEST_F(StartSceneTest, TheSignInShowsOnEachBuildUntilTheDaysClaim) {
    returningPlayer(STYLE_FINE);
    DataManager* data = DataManager::getInstance();
    // Undoes the sign-in made by returningPlayer, so this has to follow that call.
    data->setCurDaySignIn(false);
    data->setCurSignInID(3);
    StartScene* title = showTitle();
    ASSERT_NE(title, nullptr);
    auto* signIn = dynamic_cast<DailyCheckLayer*>(
        *std::find_if(title->getChildren().begin(), title->getChildren().end(), isSignIn));
    stepSeconds(0.1f);  // opened
    tap(centreOf(signIn->getRoot()->getChildByTag(BaseWin::TAG_CLOSE_BUTTON)));
    stepSeconds(0.3f);
    EXPECT_EQ(countChildren(title, isSignIn), 0);

    title = showTitle();
    ASSERT_EQ(countChildren(title, isSignIn), 1) << "closed unclaimed, offered again";
    signIn = dynamic_cast<DailyCheckLayer*>(
        *std::find_if(title->getChildren().begin(), title->getChildren().end(), isSignIn));
    // Sign-in ids count from 1 and the day tags from 0, so id 3 has its card at TAG_FIRST_DAY + 2.
    // Claiming it moves the id on to 4.
    eng::Node* today = signIn->getRoot()->getChildByTag(DailyCheckLayer::TAG_FIRST_DAY + 2);
    stepSeconds(0.1f);
    tap(centreOf(today->getChildByTag(DailyCheckLayer::TAG_DAY_BUTTON)));
    // Waits longer than the 0.3 seconds given to the plain close above, to cover the bounce.
    stepSeconds(0.6f);
    EXPECT_EQ(countChildren(title, isSignIn), 0) << "the claim bounces it away";
    EXPECT_EQ(data->getCurSignInID(), 4);
    EXPECT_EQ(countChildren(showTitle(), isSignIn), 0) << "not again today";
}

TEST_F(StartSceneTest, TheTaskWindowOpensOnceAndItsBadgeGoesWhenItCloses) {
    // Both layouts have to carry the task button and its badge under the same tags.
    for (int style : {STYLE_FINE, STYLE_CLASSIC}) {
        SCOPED_TRACE(style);
        returningPlayer(style);
        DataManager* data = DataManager::getInstance();
        data->setCanGetTaskWithID(101, true);
        data->setCanGetTaskWithID(102, true);
        StartScene* title = showTitle();
        ASSERT_NE(title, nullptr);
        eng::Node* taskButton = title->getBodyRoot()->getChildByTag(StartScene::TAG_TASK_BUTTON);
        ASSERT_NE(taskButton, nullptr);
        eng::Node* badge = taskButton->getChildByTag(StartScene::TAG_TASK_BADGE);
        ASSERT_NE(badge, nullptr);
        const eng::Size size = taskButton->getContentSize();
        // The badge sits at 80 percent of the button's width and height: on a button of 100 by 50
        // it would be at (80, 40).
        EXPECT_EQ(badge->getPosition(), eng::Vec2(size.width * 0.8f, size.height * 0.8f));

        // Asks for the window three times: two taps and a direct call. An open window may swallow
        // the second tap, so the direct call makes sure that popTaskWin itself refuses a second
        // window.
        tap(centreOf(taskButton));
        stepFrame();
        tap(centreOf(taskButton));
        title->popTaskWin();
        stepSeconds(0.1f);
        EXPECT_EQ(countChildren(title, isTaskWindow), 1);
        auto* tasks = dynamic_cast<TaskLayer*>(title->getChildByTag(StartScene::TAG_TASK_LAYER));
        ASSERT_NE(tasks, nullptr);
        EXPECT_NE(taskButton->getChildByTag(StartScene::TAG_TASK_BADGE), nullptr);

        tap(centreOf(tasks->getRoot()->getChildByTag(BaseWin::TAG_CLOSE_BUTTON)));
        stepSeconds(0.2f);
        EXPECT_EQ(title->getChildByTag(StartScene::TAG_TASK_LAYER), nullptr);
        // Closing the window removes the badge even though tasks can still be claimed, so the
        // badge marks unseen tasks within one title. The next build sets it again from the task
        // data.
        EXPECT_EQ(taskButton->getChildByTag(StartScene::TAG_TASK_BADGE), nullptr);
        EXPECT_TRUE(data->isFinishTask()) << "a task is still claimable";

        StartScene* again = showTitle();
        EXPECT_NE(again->getBodyRoot()
                      ->getChildByTag(StartScene::TAG_TASK_BUTTON)
                      ->getChildByTag(StartScene::TAG_TASK_BADGE),
                  nullptr);
        data->setCanGetTaskWithID(101, false);
        data->setCanGetTaskWithID(102, false);
        EXPECT_EQ(showTitle()
                      ->getBodyRoot()
                      ->getChildByTag(StartScene::TAG_TASK_BUTTON)
                      ->getChildByTag(StartScene::TAG_TASK_BADGE),
                  nullptr)
            << "no claimable task, no badge";
    }
}

TEST_F(StartSceneTest, TheFineLayoutLoadsCleanlyWithItsButtonsAndTitle) {
    returningPlayer(STYLE_FINE);
    StartScene* title = showTitle();
    ASSERT_NE(title, nullptr);
    eng::Node* root = title->getBodyRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getParent(), title);
    EXPECT_NE(dynamic_cast<eng::ui::Button*>(root->getChildByTag(StartScene::TAG_START_BUTTON)), nullptr);
    EXPECT_NE(dynamic_cast<eng::ui::Button*>(root->getChildByTag(StartScene::TAG_TASK_BUTTON)), nullptr);
    EXPECT_EQ(title->getTitleArt(), root->getChildByTag(StartScene::TAG_TITLE_ART));
    // Needed beside the comparison above, which would also hold if both sides were null.
    EXPECT_NE(title->getTitleArt(), nullptr);
    // Scans the log for the words a failed layout or image load would leave. Any other line with
    // one of these words fails the test as well, so new log messages on this path should avoid
    // them.
    for (const std::string& line : logLines()) {
        EXPECT_EQ(line.find("layout"), std::string::npos) << line;
        EXPECT_EQ(line.find(".png"), std::string::npos) << "every image is there: " << line;
    }
}

TEST_F(StartSceneTest, LeavingTheTitleUnloadsItsArmatureFile) {
    searchFixtureFolder("title", 0);
    eng::ui::ArmatureDataManager& armatures = eng::ui::ArmatureDataManager::instance();
    // The file is registered by hand, so the test covers the unloading whether or not the title
    // has loaded it itself.
    ASSERT_TRUE(armatures.addArmatureFileInfo(StartScene::kArmatureFile));
    showTitle();
    EXPECT_TRUE(armatures.isFileRegistered(StartScene::kArmatureFile));
    runScene(eng::Scene::create());
    // Gives the replaced title a frame to leave before the registration is checked.
    stepFrame();
    EXPECT_FALSE(armatures.isFileRegistered(StartScene::kArmatureFile));
}

}  // namespace
