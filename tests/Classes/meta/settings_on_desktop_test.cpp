// The settings window and the three challenge reward tables drawn by the SDL
// renderer offscreen, as the desktop's --screenshot draws them, in each
// interface style and language: every piece must put its own pixels on the
// picture. The pictures are kept next to the test program
// (settings_<what>_<style>_<language>.png).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/PlayerTypes.h"
#include "engine/scene/label.h"
#include "engine/ui/button.h"
#include "engine/ui/scale9_sprite.h"
#include "meta/RewardExplain.h"
#include "meta/SettingLayer.h"
#include "support/rgba_picture.h"
#include "support/screen_on_desktop.h"

namespace {

using testing_support::findImage;
using testing_support::findTag;
using testing_support::Probe;

using Look = testing_support::ScreenLook;
const auto& kLooks = testing_support::kScreenLooks;

// Adds the picture names of this suite and a way to reach a button's own picture; drawing and
// probing are left to the base class.
class SettingsOnDesktop : public testing_support::ScreenOnDesktop {
  protected:
    // The name is put together from `what` and the look, as in settings_window_<look>.png. Two
    // pictures of one look therefore need different values of `what`, or they would share a file.
    void render(const std::string& what, const Look& look, const std::vector<Probe>& probes) {
        renderKept("settings_" + what + "_" + look.name + ".png", probes);
    }
    // Gives the node that draws the button's normal state, so that a probe looks at the picture
    // and not at the button with its children. The result is null when the tag is missing or is
    // not a button; `parent` itself must exist.
    static eng::Node* normalOf(eng::Node* parent, int tag) {
        auto* button = dynamic_cast<eng::ui::Button*>(parent->getChildByTag(tag));
        return button != nullptr ? button->getRendererNormal() : nullptr;
    }
};

TEST_F(SettingsOnDesktop, TheSettingsWindowDrawsEveryPieceInEachLook) {
    for (const Look& look : kLooks) {
        SCOPED_TRACE(look.name);
        useLook(look);
        // Created after useLook(), because the window settles its picture folder when it is built.
        SettingLayer* win = SettingLayer::create();
        ASSERT_NE(win, nullptr);
        scene()->addChild(win);
        stepFrames(2);
        // Asking the window for its folder lets the same probes serve both interface styles.
        const std::string ui = win->getPictureFolder();
        eng::Node* panel = win->getRoot();
        eng::Node* styleSwitch = panel->getChildByTag(SettingLayer::TAG_STYLE_SWITCH);
        auto* rate = dynamic_cast<eng::ui::Button*>(panel->getChildByTag(SettingLayer::TAG_RATE));
        ASSERT_NE(rate, nullptr);
        // Each piece gets a probe of its own, so a failure names what is missing. The rate
        // button's picture and title are listed apart, since a drawn picture would otherwise hide
        // a title that is not there.
        const std::vector<Probe> probes = {
            {"panel", findImage(panel, ui + "Sp_QL_setDi.png"), panel},
            {"close button", findTag(panel, BaseWin::TAG_CLOSE_BUTTON)},
            {"style icon", findImage(panel, ui + "Sp_QL_szFengGe.png")},
            {"style switch", normalOf(panel, SettingLayer::TAG_STYLE_SWITCH)},
            {"classic name", styleSwitch->getChildByTag(SettingLayer::TAG_CLASSIC_TEXT)},
            {"fine name", styleSwitch->getChildByTag(SettingLayer::TAG_FINE_TEXT)},
            {"sound icon", findImage(panel, ui + "Sp_QL_szShengYin.png")},
            {"sound switch", normalOf(panel, SettingLayer::TAG_SOUND_SWITCH)},
            {"rate button", rate->getRendererNormal()},
            {"rate title", rate->getTitleLabel()},
            {"OK", normalOf(panel, SettingLayer::TAG_OK)},
        };
        render("window", look, probes);
    }
}

// Draws each table in each look. The window is built afresh every time, and its rows are found by
// consecutive tags.
TEST_F(SettingsOnDesktop, TheRewardTablesDrawEveryRowInEachLook) {
    struct Table {
        const char* name;
        // A pointer to the static function that builds the window, which lets one loop body cover
        // all three tables.
        RewardExplain* (*factory)();
        // The number of rows that must exist. A further row would not be noticed, as only this
        // many are looked up.
        int rows;
        // Tells whether a row shows its reward as a box button or as a plain reward node.
        bool boxes;
    };
    const Table tables[] = {
        {"speed", &RewardExplain::createExplainSpeed, 6, false},
        {"error", &RewardExplain::createExplainError, 8, false},
        {"star", &RewardExplain::createExplainStar, 6, true},
    };
    for (const Look& look : kLooks) {
        for (const Table& table : tables) {
            SCOPED_TRACE(std::string(look.name) + " " + table.name);
            useLook(look);
            RewardExplain* win = table.factory();
            ASSERT_NE(win, nullptr);
            scene()->addChild(win);
            stepSeconds(0.2f);
            eng::Node* root = win->getRoot();
            std::vector<Probe> probes = {
                {"panel", root},
                {"title", root->getChildByTag(RewardExplain::TAG_TITLE)},
                {"close button", root->getChildByTag(BaseWin::TAG_CLOSE_BUTTON)},
            };
            // Tags count from 0 and the names from 1, so a failure in "row 3" concerns the tag
            // TAG_FIRST_ROW + 2.
            for (int index = 0; index < table.rows; ++index) {
                eng::Node* row = root->getChildByTag(RewardExplain::TAG_FIRST_ROW + index);
                ASSERT_NE(row, nullptr);
                // The row number is part of every probe's name, because the same three tags occur
                // again in each row.
                const std::string name = "row " + std::to_string(index + 1);
                probes.push_back({name + ": rank", row->getChildByTag(RewardExplain::TAG_RANK)});
                if (table.boxes)
                    probes.push_back({name + ": box", normalOf(row, RewardExplain::TAG_BOX)});
                else
                    probes.push_back(
                        {name + ": reward", row->getChildByTag(RewardExplain::TAG_REWARD)});
            }
            render(table.name, look, probes);
            if (table.boxes) {
                // A finger on the third row's box; the tooltip covers the row above.
                eng::Node* button = root->getChildByTag(RewardExplain::TAG_FIRST_ROW + 2)
                                        ->getChildByTag(RewardExplain::TAG_BOX);
                // The touch goes to the middle of the box, converted to world coordinates since
                // the box sits inside a row inside the panel.
                const eng::Size size = button->getContentSize();
                touchDown(0,
                          button->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2)));
                stepFrame();
                // Drawn between touchDown() and touchUp(), while the finger still rests on the box
                // and the tooltip is up.
                render("star_tooltip", look,
                       {{"tooltip", root->getChildByTag(RewardExplain::TAG_TIPS)}});
                // The finger is lifted before the next look starts, so no touch is carried over
                // into a new window.
                touchUp(0);
                stepFrame();
            }
        }
    }
}

}  // namespace
