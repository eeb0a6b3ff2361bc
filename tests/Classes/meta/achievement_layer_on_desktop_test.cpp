// The achievements screen drawn offscreen as the desktop's --screenshot draws
// it, in each interface style and language, with the shipped achievements: the
// total-stars entry past its last stage, claimable stages, rings part way and
// empty. Every piece must put its own pixels on the picture; the pictures are
// kept next to the test program (achievements_<style>_<language>.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Base/CListView.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/progress_timer.h"
#include "engine/ui/button.h"
#include "engine/ui/scale9_sprite.h"
#include "engine/ui/text.h"
#include "meta/AchievementLayer.h"
#include "support/screen_on_desktop.h"

namespace {

using testing_support::findImage;
using testing_support::findTag;
using testing_support::Probe;

using AchievementLayerOnDesktop = testing_support::ScreenOnDesktop;

// Positions 0..4: the total stars finished, song stages claimable (gold, an
// item), a ring at 60 %, an empty ring.
void storeProgress() {
    DataManager* data = DataManager::getInstance();
    struct Listed {
        int id, stage;
        float percent;
    };
    // Achievement 1 stands at stage 5 with its stages used up, 2 and 3 are at 100 % and so
    // claimable, 4 is at 60 % and 5 has not begun. Changing an entry changes which pieces
    // rowProbes() finds in that row.
    const Listed listed[] = {{1, 5, 0}, {2, 0, 100}, {3, 1, 100}, {4, 1, 60}, {5, 0, 0}};
    int position = 0;
    for (const Listed& l : listed) {
        data->setSortAchieventID(position, l.id);
        data->setSortAchievementIndex(position, l.stage);
        data->setSortAchieventPercent(position, l.percent);
        ++position;
    }
    eng::KeyValueStore::instance().setIntegerForKey("all_star", 72);
    // The jewel value is the gold counter and the honor value the gem counter, whatever the
    // setters' names suggest. The test finds the two labels by these very numbers, so they must
    // differ from each other.
    data->setJewel(2480);
    data->setHonor(135);
}

// Lists the pieces of the first `count` rows that must leave pixels, or of fewer if the list is
// shorter. The row number goes into each name so that a failure tells which row lacks what.
std::vector<Probe> rowProbes(AchievementLayer* screen, size_t count) {
    std::vector<Probe> probes;
    const auto& rows = screen->getList()->getItems();
    for (size_t i = 0; i < count && i < rows.size(); ++i) {
        eng::Node* row = rows[i].get();
        const std::string name = "row " + std::to_string(i);
        probes.push_back({name + ": stage text", findTag(row, AchievementLayer::TAG_STAGE_TEXT)});
        probes.push_back({name + ": amount", findTag(row, AchievementLayer::TAG_AMOUNT_TEXT)});
        probes.push_back({name + ": reward icon", findTag(row, AchievementLayer::TAG_REWARD_ICON)});
        if (auto* claim =
                dynamic_cast<eng::ui::Button*>(findTag(row, AchievementLayer::TAG_CLAIM_BUTTON))) {
            // A claimable row has a button in place of value and ring, so the remaining probes are
            // skipped. The probe takes the button's normal-state renderer, the node that does the
            // drawing.
            probes.push_back({name + ": claim button", claim->getRendererNormal()});
            continue;
        }
        probes.push_back({name + ": value", findTag(row, AchievementLayer::TAG_VALUE_TEXT)});
        auto* ring = dynamic_cast<eng::ProgressTimer*>(findTag(row, AchievementLayer::TAG_RING));
        // A ring at 0 % covers no pixels and would fail as a probe although it is right.
        if (ring != nullptr && ring->getPercentage() > 0)
            probes.push_back({name + ": ring", ring});
    }
    return probes;
}

TEST_F(AchievementLayerOnDesktop, RowsCountersAndBackDrawInEachLook) {
    for (const testing_support::ScreenLook& look : testing_support::kScreenLooks) {
        SCOPED_TRACE(look.name);
        useLanguage(look.language);
        // An empty scene takes the previous look's screen off before style, language and progress
        // change under it.
        runScene(eng::Scene::create());
        DataManager::getInstance()->setStyle(look.style);
        storeProgress();
        useLanguage(look.language);  // the list read again with the progress
        runScene(SceneManager::getInstance()->getScene(SceneManager::SCENE_ACHIEVEMENT, true));
        auto* screen =
            dynamic_cast<AchievementLayer*>(SceneManager::getInstance()->getCurSceneLayer());
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->getStyle(), look.style);
        // A ring needs percent / 100 s plus 0.1 s to settle, so even a full one is at rest after
        // 1.1 s.
        stepSeconds(1.2f);  // the rings have settled

        std::unique_ptr<testing_support::RgbaPicture> whole = render("whole.png");
        ASSERT_TRUE(whole->loaded());
        EXPECT_TRUE(keep(std::string("achievements_") + look.name + ".png"));
        // The classic style has its own image folder for the two icons, and its back control has
        // no separate arrow image to probe.
        const bool classic = look.style == STYLE_CLASSIC;
        std::vector<Probe> probes = {
            {"back control", screen->getChildByTag(AchievementLayer::TAG_BACK_BUTTON)},
            {"gem icon", findImage(screen, classic ? "style_classic_res/Sp_QL_HuoBi01.png"
                                                   : "image/Sp_QL_HuoBi01.png")},
            {"gold icon", findImage(screen, classic ? "style_classic_res/Sp_QL_HuoBi02.png"
                                                    : "image/Sp_QL_HuoBi02.png")},
            {"gems", testing_support::findLabel(screen, "135")},
            {"gold", testing_support::findLabel(screen, "2480")},
        };
        if (!classic)
            probes.push_back({"back arrow", findImage(screen, "image/Bt_QL_Back.png")});
        // Five rows, the ones whose state storeProgress() set.
        for (const Probe& row : rowProbes(screen, 5))
            probes.push_back(row);
        expectEachDraws(probes, *whole);
    }
}

// Pixels inside `box` (window points, origin bottom left) that differ.
int changedPixels(const testing_support::RgbaPicture& a, const testing_support::RgbaPicture& b,
                  const eng::Rect& box) {
    int changed = 0;
    // The box counts y upwards from the bottom, the picture counts rows downwards from the top. On
    // a screen 1000 high, a box at y 100 and 50 high covers rows 850 to 899.
    const int top =
        testing_support::kScreenHeight - static_cast<int>(box.origin.y + box.size.height);
    // The box is cut to the limits of `a`, and `b` is read at the same points, so both pictures
    // must have the same size.
    for (int y = std::max(0, top);
         y < std::min(a.height(), top + static_cast<int>(box.size.height)); ++y)
        for (int x = std::max(0, static_cast<int>(box.origin.x));
             x < std::min(a.width(), static_cast<int>(box.origin.x + box.size.width)); ++x)
            for (int channel = 0; channel < 4; ++channel)
                if (std::abs(a.pixel(x, y)[channel] - b.pixel(x, y)[channel]) >
                    testing_support::kChannelTolerance) {
                    // One channel beyond the tolerance is enough. Leaving the channel loop then
                    // keeps a pixel from being counted up to four times.
                    ++changed;
                    break;
                }
    return changed;
}

// After a claim the row shows the next stage over the old content, which
// must not show through (the old claim button least of all).
TEST_F(AchievementLayerOnDesktop, AReplacedRowHidesWhatItShowedBefore) {
    for (const testing_support::ScreenLook& look : testing_support::kScreenLooks) {
        SCOPED_TRACE(look.name);
        useLanguage(look.language);
        runScene(eng::Scene::create());
        DataManager::getInstance()->setStyle(look.style);
        storeProgress();
        useLanguage(look.language);
        runScene(SceneManager::getInstance()->getScene(SceneManager::SCENE_ACHIEVEMENT, true));
        auto* screen =
            dynamic_cast<AchievementLayer*>(SceneManager::getInstance()->getCurSceneLayer());
        ASSERT_NE(screen, nullptr);
        // Position 1 holds achievement 2, at 100 % of its first stage, so the row has a claim
        // button and a further stage to show afterwards.
        eng::ui::Widget* row = screen->getList()->getItems()[1].get();
        eng::ui::Widget* oldClaim =
            dynamic_cast<eng::ui::Widget*>(findTag(row, AchievementLayer::TAG_CLAIM_BUTTON));
        ASSERT_NE(oldClaim, nullptr);
        // Calls the handler directly, as the end of a touch on the button, with the achievement's
        // id and its row. No point on the screen has to be hit this way.
        screen->onGetRewardEvt(oldClaim, eng::ui::Widget::TouchEventType::Ended, 2, row);
        // The slide takes a little over half a second and a ring at most 1.1 s, which fits into
        // 1.8 s.
        stepSeconds(1.8f);  // slid back in, the new ring settled
        ASSERT_EQ(row->getChildren().size(), 2u) << "old and new content";
        // The replacement is the last child and so drawn over the first. The probes search inside
        // it because the old content is still in the row and carries the same tags.
        eng::Node* content = row->getChildren().back();

        std::unique_ptr<testing_support::RgbaPicture> whole = render("whole.png");
        ASSERT_TRUE(whole->loaded());
        EXPECT_TRUE(keep(std::string("achievements_claimed_") + look.name + ".png"));
        expectEachDraws({{"new stage text", findTag(content, AchievementLayer::TAG_STAGE_TEXT)},
                         {"new amount", findTag(content, AchievementLayer::TAG_AMOUNT_TEXT)},
                         {"new value", findTag(content, AchievementLayer::TAG_VALUE_TEXT)}},
                        *whole);

        // The same screen is drawn again without the old content. If the replacement covers it
        // fully, the two pictures agree; a pixel that differs is one where the old row showed
        // through.
        row->getChildren().front()->setVisible(false);
        std::unique_ptr<testing_support::RgbaPicture> without = render("without.png");
        ASSERT_TRUE(without->loaded());
        // Clear of the plates' round corners, whose soft edges add up.
        const float inset = 30;
        const eng::Vec2 corner = row->convertToWorldSpace(eng::Vec2(inset, 0));
        // The inset is taken off on the left and on the right, the full height is kept. A row 600
        // wide is compared over its middle 540.
        const eng::Size inside(row->getContentSize().width - 2 * inset,
                               row->getContentSize().height);
        EXPECT_EQ(changedPixels(*whole, *without, eng::Rect(corner, inside)), 0);
    }
}

}  // namespace
