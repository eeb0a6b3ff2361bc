/*
 * Puts the song pages on a running selection screen over a catalogue the test chooses, then finds
 * and taps the pieces of their rows. writeCatalogue() belongs before the first showPage(), because
 * it drops the singletons that screen and page are built on. showPage() brings the screen up when
 * it is not running, and leavePage() takes the page off again. The row helpers go from cell to
 * background to piece and answer null when a step is missing.
 */
#include "song_list_fixture.h"

#include "GameSingletons.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/SongListTab.h"
#include "engine/platform/analytics.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/table_view_cell.h"

const std::vector<PageKind>& allPageKinds() {
    // The order matters to tests that pick by index: 0 and 2 are the common lists, 1 and 3 the
    // rare ones.
    static const std::vector<PageKind> kinds = {
        {"MusicCommon", [] { return MusicCommon::create(); }},
        {"MusicRare", [] { return MusicRare::create(); }},
        {"CMusicCommon", [] { return CMusicCommon::create(); }},
        {"CMusicRare", [] { return CMusicRare::create(); }},
    };
    return kinds;
}

void SongListFixture::SetUp() {
    PlayFixture::SetUp();
    eng::Analytics::instance().clearEvents();
}

void SongListFixture::TearDown() {
    // An empty scene replaces the test's screen before the base fixture tears down, so the pages
    // are let go first.
    runScene(eng::Scene::create());
    PlayFixture::TearDown();
}

void SongListFixture::writeCatalogue(const std::vector<TestCatalogueSong>& songs) {
    std::string configure = "[", music = "[";
    for (const TestCatalogueSong& song : songs) {
        if (configure.size() > 1)
            configure += ",";
        configure += "{\"ID\":" + std::to_string(song.id) +
                     ",\"MusicID\":" + std::to_string(song.musicId) +
                     ",\"Limit\":" + std::to_string(song.limit) +
                     ",\"UnlockPrice\":" + std::to_string(song.price) +
                     ",\"UnlockType\":2,\"Exp\":40,\"ExtraExp\":50,\"MaxPoint\":189,\"Type\":" +
                     (song.rare ? "3" : "1") + ",\"New\":" + std::to_string(song.isNew) + "}";
        if (!song.inMusicTable)
            continue;
        if (music.size() > 1)
            music += ",";
        // Every test song plays a shipped score.
        music += "{\"MusicID\":" + std::to_string(song.musicId) + ",\"Name\":\"Song " +
                 std::to_string(song.musicId) +
                 "\",\"Author\":\"Author\",\"Difficulty\":2,\"PianoSpectrum\":\"twinkle_twinkle\","
                 "\"Speed\":50,\"NoteNum\":6,\"SpeedUp\":\"30|55\",\"BackgroundUp\":\"(34,58,92)\","
                 "\"Background\":\"(28,40,62)\",\"AchievementID\":0,\"NormalNum\":100}";
    }
    writeFile("English_Json/Configure.json", configure + "]");
    writeFile("English_Json/Music.json", music + "]");
    // Released after both files are written, so that the next getInstance() loads the new tables.
    // Lock and star settings belong after this call.
    releaseGameSingletons();
}

std::vector<TestCatalogueSong> SongListFixture::openSongs(int count) {
    std::vector<TestCatalogueSong> songs;
    for (int i = 0; i < count; ++i) {
        // openSongs(2) gives the IDs 1001, 2001, 1002, 2002. Fields left out keep Limit 1, which
        // opens a common song, and price 0, which opens a rare one.
        songs.push_back({1001 + i, 101 + i});
        TestCatalogueSong rare{2001 + i, 201 + i};
        rare.rare = true;
        songs.push_back(rare);
    }
    return songs;
}

void SongListFixture::showScreen() {
    SceneManager* scenes = SceneManager::getInstance();
    // Written once per test: a page that plays the newcomer animation changes this flag, and a
    // later showScreen() must not undo that.
    if (!guideSet_) {
        DataManager::getInstance()->setFinishNewbieGuide(!newcomer_);
        guideSet_ = true;
    }
    scenes->setSelectSceneType(SONG_TAB_DEKARON);
    eng::Scene* select = scenes->getScene(SceneManager::SCENE_SELECT, false);
    ASSERT_NE(select, nullptr);
    runScene(select);
}

eng::Layer* SongListFixture::screen() const {
    return SceneManager::getInstance()->getCurSceneLayer();
}

SongListPage* SongListFixture::showPage(const std::function<SongListPage*()>& create) {
    // The screen's parent stops being the running scene once a test runs another one. The scene
    // type is not looked at, so tests that started a game call showScreen() themselves.
    if (screen() == nullptr || screen()->getParent() != director().getRunningScene())
        showScreen();
    SongListPage* page = create();
    if (page != nullptr)
        screen()->addChild(page);
    stepFrame();
    return page;
}

void SongListFixture::leavePage(SongListPage*& page) {
    page->removeFromParentAndCleanup(true);
    page = nullptr;
    stepFrame();
}

eng::ui::TableViewCell* SongListFixture::cell(SongListPage* page, long idx) {
    return page->getTableView()->cellAtIndex(idx);
}

eng::Node* SongListFixture::rowPiece(SongListPage* page, long idx, int tag) {
    eng::ui::TableViewCell* row = cell(page, idx);
    eng::Node* background =
        row != nullptr ? row->getChildByTag(SongListPage::TAG_ROW_BACKGROUND) : nullptr;
    return background != nullptr ? background->getChildByTag(tag) : nullptr;
}

eng::Node* SongListFixture::startButton(SongListPage* page, long idx) {
    eng::ui::TableViewCell* row = cell(page, idx);
    eng::Node* background =
        row != nullptr ? row->getChildByTag(SongListPage::TAG_ROW_BACKGROUND) : nullptr;
    if (background == nullptr)
        return nullptr;
    for (eng::Node* child : background->getChildren()) {
        // The unlock button carries a tag, so -1, the tag of an untagged node, singles out the
        // start button.
        if (dynamic_cast<eng::ui::Button*>(child) != nullptr && child->getTag() == -1)
            return child;
    }
    return nullptr;
}

eng::Vec2 SongListFixture::centreOf(const eng::Node* node) {
    const eng::Size size = node->getContentSize();
    return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
}

void SongListFixture::tapNode(const eng::Node* node) {
    // Fails and returns here, before centreOf() would read through a null node.
    ASSERT_NE(node, nullptr);
    tap(centreOf(node));
    stepFrame();
}

void SongListFixture::tapConfirmationYes() {
    // The confirmation picture (548 x 326) centred on the window.
    tap(eng::Vec2(183, 451));
    stepFrames(3);
}

