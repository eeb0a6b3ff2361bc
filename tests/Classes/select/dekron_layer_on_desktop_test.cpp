// The challenge tab drawn by the SDL renderer offscreen, as the desktop's
// --screenshot draws it, on the shipped tables: the modes open, closed with
// their rewards waiting, and locked, in both styles and languages. Every piece
// shown must put its own pixels on the picture. The pictures are kept next to
// the test program (challenges_<style>_<language>_<view>.png) for looking at.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/PlayerTypes.h"
#include "engine/platform/device.h"
#include "engine/platform/key_value_store.h"
#include "select/DekronLayer.h"
#include "select/SelectScene.h"
#include "support/screen_on_desktop.h"

namespace {

using testing_support::Probe;

// The shipped modes all began at 2024-01-01 00:00 (local). On 2026-01-01 at
// 01:00 all three are open; on day 734 at 23:00 all three are closed.
constexpr int kAllOpen = 1767229200;
// In whole days after 2024-01-01, 2026-01-01 is day 731 (366 + 365). This value lies 338400 s
// after kAllOpen, 3 days and 22 hours, which gives 2026-01-04 at 23:00, day 734.
constexpr int kAllClosed = 1767567600;
// Starts of the cycles that kAllClosed falls in, each a local midnight: day 734 for 101, day 732
// for 102 and day 728 for 103. At kAllClosed they are 23, 71 and 167 hours old. They depend on the
// shipped table, so a change to its cycle lengths or begin times means working them out again.
constexpr int kHandSpeedCycle = 1767484800;
constexpr int kZeroErrorCycle = 1767312000;
constexpr int kStarChallengeCycle = 1766966400;

class DekronLayerOnDesktop : public testing_support::ScreenOnDesktop {
  protected:
    // Turns a local time into the clock's wall seconds by subtracting the zone's offset. That
    // offset belongs to the moment the clock shows, so the first pass may use the one of the old
    // date; the second reads it again at about the new date and corrects the result.
    void setLocalNow(int local) {
        for (int pass = 0; pass < 2; ++pass) {
            clock().setWallSeconds(static_cast<int64_t>(local) -
                                   eng::Device::timeZoneOffsetSeconds());
        }
    }

    // The closed cycles' rewards: gems of 101 and 102, the box of 103.
    static void storeRewards() {
        DekaronDataManager* dekaron = DekaronDataManager::getInstance();
        // Mode, start of its stored cycle, reward. The start has to be that of the cycle running
        // at kAllClosed: a tab that finds itself in a later cycle stores the new start and drops
        // the reward, and there would be no collect button to draw.
        const int cycles[][3] = {
            {101, kHandSpeedCycle, 30}, {102, kZeroErrorCycle, 50}, {103, kStarChallengeCycle, 1}};
        for (const auto& cycle : cycles) {
            dekaron->setDekaronStartTimeWithID(cycle[0], cycle[1]);
            dekaron->setCurRewardWithID(cycle[0], cycle[2]);
            dekaron->setGetRewardStatus(cycle[0], true);
        }
        // Figures for the record lines: 325 is shown as a speed of 3.25/s, and the 32 stars as
        // they are.
        dekaron->setTotalScoreWithID(101, 325);
        dekaron->setStarChallenegeTotalStar(32);
        dekaron->setStarChallengeBoxID(32);
    }

    // Style, guide, level, clock and tab are set before the scene is built, since the tab reads
    // its state while it is being built. Returns null when the current layer is not the song
    // selection or its content is not the challenge tab.
    DekronLayer* open(int style, int level, int local) {
        DataManager* data = DataManager::getInstance();
        data->setStyle(style);
        data->setFinishNewbieGuide(true);
        eng::KeyValueStore::instance().setIntegerForKey("game_lv", level);
        setLocalNow(local);
        SceneManager::getInstance()->setSelectSceneType(SelectScene::LAYER_DEKARON);
        runScene(SceneManager::getInstance()->getScene(SceneManager::SCENE_SELECT, false));
        stepSeconds(1);
        auto* screen = dynamic_cast<SelectScene*>(SceneManager::getInstance()->getCurSceneLayer());
        return screen ? dynamic_cast<DekronLayer*>(screen->getContent()) : nullptr;
    }
};

// Every piece of each block that shows.
std::vector<Probe> blockProbes(DekronLayer* tab) {
    std::vector<Probe> probes;
    const struct {
        const char* what;
        int tag;
    } parts[] = {
        {"title", DekronLayer::TAG_TITLE},         {"state", DekronLayer::TAG_STATE},
        {"countdown", DekronLayer::TAG_COUNTDOWN}, {"record", DekronLayer::TAG_RECORD},
        {"status", DekronLayer::TAG_STATUS},       {"play", DekronLayer::TAG_CHALLENGE},
        {"collect", DekronLayer::TAG_COLLECT},     {"rewards", DekronLayer::TAG_EXPLAIN},
    };
    for (int mode : {101, 102, 103}) {
        eng::Node* block = tab->getBlock(mode);
        const std::string name = "block " + std::to_string(mode);
        // The emblem is probed without asking whether it is visible, so it has to draw in the
        // locked and closed views too.
        probes.push_back({name + " emblem", testing_support::findName(block, "Sprite_Emblem")});
        for (const auto& part : parts) {
            eng::Node* node = block->getChildByTag(part.tag);
            // Which of these parts show depends on the mode's state, so a hidden one is skipped. A
            // part hidden by mistake therefore goes unnoticed here; dekron_layer_test.cpp checks
            // which ones are offered.
            if (node != nullptr && node->isVisible()) {
                probes.push_back({name + " " + part.what, node});
            }
        }
        eng::Node* collect = block->getChildByTag(DekronLayer::TAG_COLLECT);
        if (collect->isVisible()) {
            // The reward inside the collect button is a box for 103 and a gem amount for the other
            // two.
            const int inside =
                mode == 103 ? DekronLayer::TAG_COLLECT_BOX : DekronLayer::TAG_COLLECT_AMOUNT;
            probes.push_back({name + " reward", collect->getChildByTag(inside)});
            probes.push_back(
                {name + " collect text", collect->getChildByTag(DekronLayer::TAG_COLLECT_LABEL)});
        }
    }
    return probes;
}

// Draws 2 languages x 2 styles x 3 views, 12 pictures in all. A failed ASSERT ends the whole run,
// so the pictures after it are not made.
TEST_F(DekronLayerOnDesktop, OpenClosedWithRewardsAndLockedInEachStyleAndLanguage) {
    struct Language {
        const char* name;
        eng::Language language;
    };
    struct Style {
        const char* name;
        int style;
    };
    struct View {
        const char* name;
        int level;
        int local;
        bool rewards;
    };
    const View views[] = {
        {"open", 6, kAllOpen, false},
        {"closed", 6, kAllClosed, true},
        {"locked", 3, kAllOpen, false},
    };
    for (const Language& l :
         {Language{"en", eng::Language::English}, Language{"zh", eng::Language::Chinese}}) {
        useLanguage(l.language);
        for (const Style& s : {Style{"fine", STYLE_FINE}, Style{"classic", STYLE_CLASSIC}}) {
            for (const View& v : views) {
                const std::string name = std::string(s.name) + "_" + l.name + "_" + v.name;
                SCOPED_TRACE(name);
                // Stored before open(), because the tab decides on its collect buttons from what
                // it finds stored.
                if (v.rewards) {
                    storeRewards();
                }
                DekronLayer* tab = open(s.style, v.level, v.local);
                ASSERT_NE(tab, nullptr);
                std::unique_ptr<testing_support::RgbaPicture> whole = render("whole.png");
                ASSERT_TRUE(whole->loaded());
                EXPECT_TRUE(keep("challenges_" + name + ".png"));
                expectEachDraws(blockProbes(tab), *whole);
            }
        }
    }
}

}  // namespace
