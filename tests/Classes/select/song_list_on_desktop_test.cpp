// The song lists drawn by the SDL renderer offscreen, as the desktop host's
// --screenshot draws them, with open and locked rows: every piece of every row
// on show must put its own pixels on the picture. The pictures are kept next
// to the test program (song_list_<page>_<language>.png) for looking at.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/MusicTableRecords.h"
#include "data/PlayerTypes.h"
#include "engine/platform/device.h"
#include "engine/scene/layer_color.h"
#include "engine/ui/armature/armature.h"
#include "engine/ui/table_view.h"
#include "engine/ui/table_view_cell.h"
#include "select/SongListPages.h"
#include "support/rgba_picture.h"
#include "support/screen_on_desktop.h"

namespace {

using testing_support::findImage;
using testing_support::Probe;

struct PageCase {
    const char* name;
    int style;
    std::function<SongListPage*()> create;
};

const std::vector<PageCase>& pageCases() {
    static const std::vector<PageCase> cases = {
        {"common_fine", STYLE_FINE, [] { return MusicCommon::create(); }},
        {"rare_fine", STYLE_FINE, [] { return MusicRare::create(); }},
        {"common_classic", STYLE_CLASSIC, [] { return CMusicCommon::create(); }},
        {"rare_classic", STYLE_CLASSIC, [] { return CMusicRare::create(); }},
    };
    return cases;
}

class SongListOnDesktop : public testing_support::ScreenOnDesktop {
  protected:
    // The shipped catalogue at level 1: the first two common songs open (the
    // first with three stars), the third unlockable, the rest above the
    // level; the first rare song bought, the others for sale.
    SongListPage* showList(const PageCase& page, bool newcomer = false) {
        runScene(eng::Scene::create());
        DataManager* data = DataManager::getInstance();
        data->setStyle(page.style);
        data->setFinishNewbieGuide(!newcomer);
        // Each list opens at its top, as after a change of style.
        data->setFirstScrollCommonMusic(true);
        data->setFirstScrollRaremusic(true);
        data->setStarWithGameID(3, 101);
        data->setLockMusic(false, 111);
        const bool classic = page.style == STYLE_CLASSIC;
        scene()->addChild(eng::LayerColor::create(classic ? eng::Color4B(255, 255, 255, 255)
                                                          : eng::Color4B(28, 23, 51, 255)));
        SongListPage* list = page.create();
        scene()->addChild(list);
        stepFrames(2);
        return list;
    }
};

// Every piece of the rows on show, each row's own pieces with it.
std::vector<Probe> rowProbes(SongListPage& page) {
    std::vector<Probe> probes;
    eng::ui::TableView* table = page.getTableView();
    for (long idx = 0; idx < static_cast<long>(page.getSongs().size()); ++idx) {
        eng::ui::TableViewCell* cell = table->cellAtIndex(idx);
        if (cell == nullptr)
            continue;
        eng::Node* background = cell->getChildByTag(SongListPage::TAG_ROW_BACKGROUND);
        if (background == nullptr) {
            ADD_FAILURE() << "row " << idx << " has no background";
            continue;
        }
        const std::string row = "row " + std::to_string(idx + 1) + ": ";
        probes.push_back({row + "background", background, background});
        for (eng::Node* piece : background->getChildren()) {
            // Pieces that stand partly below the table's bottom edge are cut there.
            if (piece->getBoundingBox().getMinY() + cell->getPositionY() +
                    table->getInnerContainerPosition().y <
                0)
                continue;
            probes.push_back({row + "piece tagged " + std::to_string(piece->getTag()), piece});
        }
    }
    return probes;
}

TEST_F(SongListOnDesktop, EveryRowPieceDrawsInBothStylesAndLanguages) {
    for (const eng::Language language : {eng::Language::English, eng::Language::Chinese}) {
        useLanguage(language);
        const std::string languageName = language == eng::Language::Chinese ? "zh" : "en";
        for (const PageCase& page : pageCases()) {
            SCOPED_TRACE(page.name + std::string(" ") + languageName);
            SongListPage* list = showList(page);
            ASSERT_NE(list, nullptr);
            std::unique_ptr<testing_support::RgbaPicture> whole = render("whole.png");
            ASSERT_TRUE(whole->loaded());
            EXPECT_TRUE(keep("song_list_" + std::string(page.name) + "_" + languageName + ".png"));
            const std::vector<Probe> probes = rowProbes(*list);
            EXPECT_GE(probes.size(), 20u) << "several rows are on show";
            expectEachDraws(probes, *whole);
        }
    }
}

TEST_F(SongListOnDesktop, TheNewcomersPadlockDrawsOverTheSecondRow) {
    for (const PageCase& page : {pageCases()[0], pageCases()[2]}) {
        SCOPED_TRACE(page.name);
        SongListPage* list = showList(page, true);
        stepSeconds(0.4f);  // the shackle has lifted
        eng::Node* padlock = nullptr;
        for (eng::Node* child : list->getChildren()) {
            if (dynamic_cast<eng::ui::Armature*>(child) != nullptr)
                padlock = child;
        }
        ASSERT_NE(padlock, nullptr);
        std::unique_ptr<testing_support::RgbaPicture> whole = render("whole.png");
        ASSERT_TRUE(whole->loaded());
        EXPECT_TRUE(keep("song_list_newcomer_" + std::string(page.name) + ".png"));
        std::vector<Probe> probes;
        for (eng::Node* bone : padlock->getChildren())
            probes.push_back({"padlock bone", bone->getChildren().front()});
        expectEachDraws(probes, *whole);
    }
}

}  // namespace
