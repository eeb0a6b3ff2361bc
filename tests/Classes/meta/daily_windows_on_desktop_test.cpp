// The daily tasks and sign-in windows drawn by the SDL renderer offscreen, as
// the desktop's --screenshot draws them, in each interface style and
// language, with rows and days taken, claimable and in progress: every piece
// must put its own pixels on the picture. The pictures are kept next to the
// test program (daily_<window>_<style>_<language>.png).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/PlayerTypes.h"
#include "engine/platform/key_value_store.h"
#include "meta/DailyCheckLayer.h"
#include "meta/TaskLayer.h"
#include "support/rgba_picture.h"
#include "support/screen_on_desktop.h"

namespace {

using testing_support::findImage;
using testing_support::findTag;
using testing_support::Probe;

using Look = testing_support::ScreenLook;
// A look is a style and a language with a name, and the name becomes part of the kept picture's
// file name.
const auto& kLooks = testing_support::kScreenLooks;

class DailyWindowsOnDesktop : public testing_support::ScreenOnDesktop {
  protected:
    // This overload hides the base class's render() inside this fixture, so the tests below go
    // through renderKept(). For "tasks" the picture is named "daily_tasks_", then the look's name
    // and ".png".
    void render(const std::string& what, const Look& look, const std::vector<Probe>& probes) {
        renderKept("daily_" + what + "_" + look.name + ".png", probes);
    }
    // The title: the English picture in the fine style off Chinese, else the layout's.
    static std::string titleImage(const Look& look, const std::string& fine, const std::string& english,
                                  const std::string& classic) {
        // The style is asked first because the classic title is the same in every language. Only
        // in the fine style does the language choose between the layout's picture and the English
        // one.
        if (look.style == STYLE_CLASSIC) {
            return classic;
        }
        return look.language == eng::Language::Chinese ? fine : english;
    }
};

TEST_F(DailyWindowsOnDesktop, TheTaskWindowDrawsTakenClaimableAndRunningRowsInEachLook) {
    for (const Look& look : kLooks) {
        SCOPED_TRACE(look.name);
        useLook(look);
        DataManager* data = DataManager::getInstance();
        // Brought up to date before the progress is written, so that a change of day is not
        // handled on top of the values set below.
        data->updateCurDayData();
        // These four calls put the first rows into different states: one taken, one claimable and
        // two part of the way. The fifth row is left at zero and the sixth is the bonus row. All
        // of it must be set before TaskLayer::create(), so that the window opens with these
        // values.
        data->setFinshTaskWithID(TASK_PLAY_GAME, true);
        data->setTaskFinshNumber(TASK_TAKE_GIFT, 2);
        data->setTaskFinshNumber(TASK_SPEND_GOLD, 150);
        data->setTaskFinshNumber(TASK_NEW_BEST, 1);
        TaskLayer* tasks = TaskLayer::create();
        ASSERT_NE(tasks, nullptr);
        scene()->addChild(tasks, 0, TaskLayer::TAG_TASK_LAYER);
        stepSeconds(1.0f);  // opened, the rings filled
        const bool classic = look.style == STYLE_CLASSIC;
        const std::string ui = classic ? "style_classic_ui/" : "ui/";
        eng::Node* panel = tasks->getRoot();
        std::vector<Probe> probes = {
            {"panel", findImage(panel, ui + "Sp_QL_rwDi.png"), panel},
            {"title", findImage(panel, titleImage(look, "image/Sp_QL_rw.png", TaskLayer::kEnglishTitle,
                                                  "style_classic_ui/Sp_QL_rw.png"))},
            {"close button", findTag(panel, BaseWin::TAG_CLOSE_BUTTON)},
        };
        // Used in the probes' names alone, so that a failure tells which kind of row did not draw.
        const char* states[] = {"taken", "claimable", "ring", "ring", "empty ring", "bonus ring"};
        for (int slot = 0; slot < 6; ++slot) {
            eng::Node* row = panel->getChildByTag(TaskLayer::TAG_FIRST_ROW + slot);
            ASSERT_NE(row, nullptr);
            const std::string name = "row " + std::to_string(slot + 1) + " (" + states[slot] + ")";
            probes.push_back({name + ": text", row->getChildByTag(TaskLayer::TAG_ROW_TEXT)});
            probes.push_back({name + ": icon", row->getChildByTag(TaskLayer::TAG_ROW_ICON)});
            probes.push_back({name + ": amount", row->getChildByTag(TaskLayer::TAG_ROW_AMOUNT)});
            probes.push_back({name + ": button", row->getChildByTag(TaskLayer::TAG_ROW_BUTTON)});
            // A row may have no ring, and then none is probed. The fifth row (slot 4) has made no
            // progress: its ring exists but is empty and puts no pixels on the picture, so a probe
            // on it would fail.
            if (eng::Node* ring = row->getChildByTag(TaskLayer::TAG_ROW_RING); ring && slot != 4) {
                probes.push_back({name + ": ring", ring});
            }
            // The taken and the claimable row, slots 0 and 1, are left out: a count is expected
            // from the third row on.
            if (slot >= 2) {
                probes.push_back({name + ": count", row->getChildByTag(TaskLayer::TAG_ROW_COUNT)});
            }
        }
        render("tasks", look, probes);
    }
}

TEST_F(DailyWindowsOnDesktop, TheSignInDrawsTakenTodaysAndFutureDaysInEachLook) {
    for (const Look& look : kLooks) {
        SCOPED_TRACE(look.name);
        useLook(look);
        // Day 4 puts all three kinds of cell into one picture: days 1 to 3 taken, day 4 claimable
        // and days 5 to 7 still to come.
        DataManager::getInstance()->setCurSignInID(4);
        DailyCheckLayer* signIn = DailyCheckLayer::create();
        ASSERT_NE(signIn, nullptr);
        scene()->addChild(signIn);
        // Lets the opening run out, so that the picture shows the window at rest.
        stepSeconds(0.2f);
        const bool classic = look.style == STYLE_CLASSIC;
        const std::string ui = classic ? "style_classic_ui/" : "ui/";
        eng::Node* panel = signIn->getRoot();
        std::vector<Probe> probes = {
            {"panel", findImage(panel, ui + "Sp_QL_jlDi.png"), panel},
            {"title", findImage(panel, titleImage(look, "image/Sp_QL_jl.png",
                                                  DailyCheckLayer::kEnglishTitle,
                                                  "style_classic_ui/Sp_QL_jl.png"))},
            {"text", findTag(panel, DailyCheckLayer::TAG_TEXT)},
            {"close button", findTag(panel, BaseWin::TAG_CLOSE_BUTTON)},
        };
        // Three probes a day, plus one for each visible button. With the four above that makes 4 +
        // 21 + 4 = 29 probes in the fine style and 4 + 21 + 7 = 32 in the classic one.
        for (int day = 1; day <= 7; ++day) {
            eng::Node* cell = panel->getChildByTag(DailyCheckLayer::TAG_FIRST_DAY + day - 1);
            ASSERT_NE(cell, nullptr);
            const std::string name = "day " + std::to_string(day);
            probes.push_back({name + ": cell", cell});
            probes.push_back({name + ": icon", cell->getChildByTag(DailyCheckLayer::TAG_DAY_ICON)});
            probes.push_back({name + ": amount", cell->getChildByTag(DailyCheckLayer::TAG_DAY_AMOUNT)});
            if (day <= 4 || classic) {  // the fine style hides the future days' buttons
                probes.push_back({name + ": button", cell->getChildByTag(DailyCheckLayer::TAG_DAY_BUTTON)});
            }
        }
        render("sign_in", look, probes);
    }
}

}  // namespace
