/*
 * Scrolls and touches the song pages and checks what they remember, what they draw beside the list
 * and when they take touches. Content offsets run from getMinOffset(), negative for a long list,
 * at the top to 0 at the last row. A page stores its offset when it leaves the screen, and the
 * next page of the same list reads it back, so the tests pair showPage() with leavePage(). The
 * offsets, the first-display flags and the newcomer flag live in DataManager and outlast a page,
 * which is why loops over the pages set them again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataManager.h"
#include "engine/action/action.h"
#include "engine/base/ref.h"
#include "engine/scene/sprite.h"
#include "engine/ui/armature/armature.h"
#include "engine/ui/armature/armature_data_manager.h"
#include "engine/ui/table_view.h"
#include "song_list_fixture.h"

namespace {

using Touch = eng::ui::Widget::TouchEventType;

float offsetOf(const SongListPage* page) {
    return page->getTableView()->getContentOffset().y;
}

// There is one flag for each list, not for each style: MusicCommon and CMusicCommon share the
// common flag, the other two pages the rare one.
bool firstDisplay(const SongListPage* page) {
    DataManager* data = DataManager::getInstance();
    return page->getVariant().isRare() ? data->isFirstScrollRaremusic()
                                       : data->isFirstScrollCommonMusic();
}

// --- Scroll memory ------------------------------------------------------------------------

class SongListScrollTest : public SongListFixture {
  protected:
    void SetUp() override {
        SongListFixture::SetUp();
        // Twenty songs in each list make it taller than the table, so there is an offset to
        // remember and a thumb to move.
        writeCatalogue(openSongs(20));
    }
};

TEST_F(SongListScrollTest, EachListShowsItsTopFirstAndThenWhereItWasLeft) {
    for (const PageKind& kind : allPageKinds()) {
        SCOPED_TRACE(kind.name);
        // As after a change of style.
        DataManager::getInstance()->setFirstScrollCommonMusic(true);
        // Raised again for each page because the fine page before has already lowered the flag its
        // classic partner shares.
        DataManager::getInstance()->setFirstScrollRaremusic(true);

        SongListPage* page = showPage(kind.create);
        EXPECT_FLOAT_EQ(offsetOf(page), page->getMinOffset()) << "the top of the list";
        EXPECT_FALSE(firstDisplay(page));
        // Halfway differs from both ends, so a page that fell back to the top or to the last row
        // would fail the check below.
        const float middle = page->getMinOffset() / 2;
        page->getTableView()->setContentOffset(eng::Vec2(0, middle));
        leavePage(page);

        page = showPage(kind.create);
        EXPECT_FLOAT_EQ(offsetOf(page), middle) << "back on the tab, where it was left";
        leavePage(page);
    }
}

TEST_F(SongListScrollTest, AnOffsetPastEitherEndIsSavedAtThatEnd) {
    struct Case {
        const char* name;
        float beyond;  // past the end (+) or the top (-)
        bool atTop;
    };
    for (const PageKind& kind : allPageKinds()) {
        for (const Case& c : {Case{"dragged up past the last row", 80, false},
                              Case{"dragged down past the first row", -80, true}}) {
            SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
            SongListPage* page = showPage(kind.create);
            const float minOffset = page->getMinOffset();
            // With a minimum of -1000, the two cases set 80 and -1080, and the saved values must
            // be 0 and -1000.
            page->getTableView()->setContentOffset(
                eng::Vec2(0, (c.atTop ? minOffset : 0) + c.beyond));
            leavePage(page);
            DataManager* data = DataManager::getInstance();
            // The page is gone by now, so the list is told from the case's name. Making one side a
            // std::string compares the letters and not the pointers.
            const bool rare =
                kind.name == std::string("MusicRare") || kind.name == std::string("CMusicRare");
            EXPECT_FLOAT_EQ(rare ? data->getRareMusicOffset() : data->getCommonMusicOffset(),
                            c.atTop ? minOffset : 0);
        }
    }
}

TEST_F(SongListScrollTest, TheThumbFollowsTheListFromTopToEnd) {
    for (const PageKind& kind : allPageKinds()) {
        SCOPED_TRACE(kind.name);
        DataManager::getInstance()->setFirstScrollCommonMusic(true);
        DataManager::getInstance()->setFirstScrollRaremusic(true);
        SongListPage* page = showPage(kind.create);
        eng::Sprite* thumb = page->getScrollThumb();
        ASSERT_NE(thumb, nullptr);
        // The thumb's position is its bottom edge, so its height is added to get the top. Over the
        // whole list the position falls from table height less thumb height to 0.
        const float thumbTop = thumb->getPositionY() + thumb->getBoundingBox().size.height;
        EXPECT_NEAR(thumbTop, SongListPage::kTableHeight, 0.01) << "at the top, top to top";
        // No frame is stepped before the check: the thumb has to follow within setContentOffset()
        // itself.
        page->getTableView()->setContentOffset(eng::Vec2(0, 0));
        EXPECT_NEAR(thumb->getPositionY(), 0, 0.01) << "at the end, at the bottom";
        leavePage(page);
    }
}

TEST_F(SongListScrollTest, ATouchShowsTheIndicatorAndItsEndFadesItOut) {
    for (const PageKind& kind : allPageKinds()) {
        for (const bool moved : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (moved ? ", moved" : ", still"));
            SongListPage* page = showPage(kind.create);
            const bool classic = page->getVariant().classic;
            eng::Sprite* thumb = page->getScrollThumb();
            eng::Sprite* track = page->getScrollTrack();
            EXPECT_EQ(thumb->getOpacity(), 0);
            EXPECT_EQ(track->isVisible(), classic) << "at rest";

            // The handler is called directly with no sender, so the test controls whether a Moved
            // comes between Began and Ended.
            page->onTouchEvent(nullptr, Touch::Began);
            EXPECT_EQ(thumb->getOpacity(), SongListPage::kThumbOpacity);
            EXPECT_TRUE(track->isVisible());
            EXPECT_EQ(track->getOpacity(), SongListPage::kTrackOpacity);
            if (moved)
                page->onTouchEvent(nullptr, Touch::Moved);
            page->onTouchEvent(nullptr, Touch::Ended);
            EXPECT_NE(thumb->getActionByTag(SongListPage::ACTION_THUMB_FADE), nullptr);
            EXPECT_EQ(track->isVisible(), classic) << "fine tracks hide at once";

            // Only a touch that moved holds the thumb before it fades. A still touch starts the
            // fade at once.
            const float hold = moved ? page->getVariant().thumbHoldAfterMove : 0;
            stepSeconds(hold - 0.05f);
            if (moved) {
                EXPECT_EQ(thumb->getOpacity(), SongListPage::kThumbOpacity) << "held";
            }
            // For a moved touch this adds up to hold - 0.05 + fade + 0.1, which is 0.05 seconds
            // after the fade should be over.
            stepSeconds(SongListPage::kThumbFade + 0.1f);
            EXPECT_EQ(thumb->getOpacity(), 0);
            stepSeconds(SongListPage::kTrackFade);
            if (classic) {
                EXPECT_EQ(track->getOpacity(), 0) << "classic tracks fade out";
            }
            leavePage(page);
        }
    }
}

TEST_F(SongListFixture, RowsThatFitTheTableShowNoIndicator) {
    // openSongs() makes this many songs for each list, so the common and the rare pages both see
    // 0, 1 and 5 rows.
    for (const int songs : {0, 1, 5}) {
        writeCatalogue(openSongs(songs));
        for (const PageKind& kind : allPageKinds()) {
            SCOPED_TRACE(std::string(kind.name) + ", " + std::to_string(songs) + " songs");
            SongListPage* page = showPage(kind.create);
            ASSERT_NE(page, nullptr);
            page->onTouchEvent(nullptr, Touch::Began);
            // Touch and scroll are the two things that would bring up the indicator, so both are
            // tried while it must stay hidden.
            page->getTableView()->setContentOffset(eng::Vec2(0, -30));
            EXPECT_FALSE(page->getScrollThumb()->isVisible());
            EXPECT_FALSE(page->getScrollTrack()->isVisible());
            page->onTouchEvent(nullptr, Touch::Ended);
            leavePage(page);
        }
        // Takes the old screen off before the next catalogue drops the singletons. showPage() then
        // finds the screen not running and builds a new one.
        runScene(eng::Scene::create());
    }
}

TEST_F(SongListFixture, AFlingThroughALongListKeepsTheCellsBounded) {
    writeCatalogue(openSongs(300));
    SongListPage* page = showPage([] { return CMusicCommon::create(); });
    const long shownAtStart =
        static_cast<long>(page->getTableView()->getInnerContainer()->getChildren().size());
    // Taken after the page is built, so only objects made while scrolling count towards the limit.
    const long objectsAtStart = eng::Ref::liveObjectCount();
    // Flings upwards, each carrying the list a long way.
    for (int fling = 0; fling < 8; ++fling) {
        // Each fling drags from y 300 to 900 in six frames of 100 points, and the 1.5 seconds
        // after the release let the list run on.
        touchDown(0, eng::Vec2(320, 300));
        for (int step = 1; step <= 6; ++step) {
            stepFrame();
            touchMove(0, eng::Vec2(320, 300 + 100.0f * step));
        }
        touchUp(0);
        stepSeconds(1.5f);
    }
    // The offset grows from the minimum towards 0, so this asks for at least twenty rows of
    // travel. Without it the limits below would prove little.
    EXPECT_GT(offsetOf(page), page->getMinOffset() + 20 * page->getVariant().rowHeight)
        << "the list travelled far";
    // A list that stops between two rows can show a part of a row at each edge, hence one cell
    // more than at the start.
    EXPECT_LE(static_cast<long>(page->getTableView()->getInnerContainer()->getChildren().size()),
              shownAtStart + 1);
    EXPECT_LT(eng::Ref::liveObjectCount() - objectsAtStart, 200)
        << "rows scrolled past are rebuilt in taken-back cells, not in new ones";
}

// --- Newcomer animation ---------------------------------------------------------------------

class SongListNewcomerTest : public SongListFixture {
  protected:
    void SetUp() override {
        SongListFixture::SetUp();
        writeCatalogue(openSongs(3));
        // Only sets a flag for the first showScreen(). Later pages in the same test have to change
        // DataManager's flag directly.
        playAsNewcomer();
    }
    static eng::Node* blocker(SongListPage* page) {
        return page->getChildByTag(SongListPage::TAG_NEWCOMER_BLOCKER);
    }
    static int armatures(SongListPage* page) {
        int count = 0;
        for (eng::Node* child : page->getChildren())
            count += dynamic_cast<eng::ui::Armature*>(child) != nullptr ? 1 : 0;
        return count;
    }
};

TEST_F(SongListNewcomerTest, TheFirstCommonListPlaysTheUnlockOnceAndTakesNoTouchMeanwhile) {
    for (const PageKind& kind : {allPageKinds()[0], allPageKinds()[2]}) {
        SCOPED_TRACE(kind.name);
        // The page before has marked the guide finished, so the classic list would play nothing
        // without this.
        DataManager::getInstance()->setFinishNewbieGuide(false);
        SongListPage* page = showPage(kind.create);
        // Already set while the animation is still playing: the page marks the guide at the start
        // and not at the end.
        EXPECT_TRUE(DataManager::getInstance()->isFinishNewbieGuide());
        ASSERT_NE(blocker(page), nullptr);
        EXPECT_EQ(armatures(page), 1);
        EXPECT_TRUE(eng::ui::ArmatureDataManager::instance().isFileRegistered(
            page->getVariant().unlockAnimationFile));

        tapNode(startButton(page, 0));
        EXPECT_EQ(DataManager::getInstance()->getGameStartData()->configureId, 0)
            << "the blocker swallows the tap";

        stepSeconds(1.2f);  // the padlock opens in a second
        EXPECT_EQ(blocker(page), nullptr);
        EXPECT_EQ(armatures(page), 0);
        EXPECT_FALSE(eng::ui::ArmatureDataManager::instance().isFileRegistered(
            page->getVariant().unlockAnimationFile));
        leavePage(page);

        page = showPage(kind.create);
        EXPECT_EQ(blocker(page), nullptr) << "once only";
        leavePage(page);
    }
}

TEST_F(SongListNewcomerTest, RareListsPlayNothing) {
    for (const PageKind& kind : {allPageKinds()[1], allPageKinds()[3]}) {
        SCOPED_TRACE(kind.name);
        SongListPage* page = showPage(kind.create);
        EXPECT_EQ(blocker(page), nullptr);
        // A rare page leaves the flag alone, so the unlock is still to come on the first common
        // list.
        EXPECT_FALSE(DataManager::getInstance()->isFinishNewbieGuide());
        leavePage(page);
    }
}

TEST_F(SongListNewcomerTest, AnAnimationThatWouldNeverCompleteStillFreesTheList) {
    const std::string bone = R"("bones": [{"name": "b", "texture": "Animation/kaisuo2_body.png"}])";
    auto armatureWithIdle = [&](const std::string& idle) {
        return R"({"armatures": [{"name": "kaisuo2", )" + bone +
               R"(, "movements": [{"name": "idle", )" + idle + "}]}]}";
    };
    struct Case {
        const char* name;
        std::string file;  // the fine armature file's text
        // 0 means the page gives up while it is being shown, so the blocker is already gone when
        // showPage() returns.
        float freedAfter;  // seconds
    };
    const std::vector<Case> cases = {
        {"no such armature", R"({"armatures": []})", 0},
        {"not an armature file", "not an armature file", 0},
        {"a looping movement", armatureWithIdle(R"("duration": 30, "loop": true)"), 0.5f},
        {"a movement longer than the wait", armatureWithIdle(R"("duration": 6000)"),
         SongListPage::kNewcomerWaitLimit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be written before the page is created. The scratch folder is searched first, so
        // this text stands in for the shipped animation.
        writeFile("Animation/kaisuo2.ExportJson", c.file);
        DataManager::getInstance()->setFinishNewbieGuide(false);
        SongListPage* page = showPage([] { return MusicCommon::create(); });
        EXPECT_TRUE(DataManager::getInstance()->isFinishNewbieGuide());
        if (c.freedAfter > 0) {
            // Looks 0.1 seconds before and after the limit. The looping movement lasts 30 frames,
            // 0.5 seconds at 60 a second, so the blocker must stand at 0.4 and be gone at 0.6.
            stepSeconds(c.freedAfter - 0.1f);
            EXPECT_NE(blocker(page), nullptr) << "still waiting";
            stepSeconds(0.2f);
        }
        EXPECT_EQ(blocker(page), nullptr);
        EXPECT_EQ(armatures(page), 0);
        EXPECT_FALSE(eng::ui::ArmatureDataManager::instance().isFileRegistered(
            "Animation/kaisuo2.ExportJson"));
        leavePage(page);
    }
}

}  // namespace
