// The reminder rows drawn by the SDL renderer offscreen, as the desktop's
// --screenshot draws them, with each offer (a task with the gift ready, an
// achievement with the video on the second row, the video on the first row
// with the gift counting down, a paid video) on the classic result screen
// and with a task and the countdown on the HandSpeed and ZeroError screens,
// in each interface style and language: every row must put its own pixels
// on the picture. The pictures are kept next to the test program
// (reminder_<screen>_<offers>_<style>_<language>.png).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/bridge_double.h"
#include "GlobalSchedule.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicTableRecords.h"
#include "data/PlayerTypes.h"
#include "engine/platform/device.h"
#include "engine/platform/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/scale9_sprite.h"
#include "engine/ui/text.h"
#include "over/BaseOver.h"
#include "support/rgba_picture.h"
#include "support/screen_on_desktop.h"

namespace {

using testing_support::findImage;
using testing_support::Probe;

using Look = testing_support::ScreenLook;
const auto& kLooks = testing_support::kScreenLooks;

constexpr int kDayStart = 1767225600;  // local midnight, 1 January 2026

// What the rows can offer in one picture. The tables below fill the fields by position, so a new
// field must keep their order; name becomes part of the picture's file name.
struct Offers {
    const char* name;
    bool task;
    bool achievement;
    bool video;
    int giftElapsed;  // the first gift comes after 60 s
    bool payVideo;
};
// With 90 s elapsed the 60 s wait is over and the gift is ready; with 10 s the countdown stands at
// 50 s. In achievement_video the achievement holds the first row, so the video moves to the second
// and takes the place of the countdown.
const Offers kClassicOffers[] = {
    {"task_gift", true, false, false, 90, false},
    {"achievement_video", false, true, true, 10, false},
    {"video_countdown", false, false, true, 10, false},
    {"video_paid", false, false, true, 10, true},
};
const Offers kChallengeOffers = {"task_countdown", true, false, false, 10, false};

class ReminderOnDesktop : public testing_support::ScreenOnDesktop {
  protected:
    void SetUp() override {
        ScreenOnDesktop::SetUp();
        ASSERT_TRUE(bridge_double::start());
    }
    // The bridge double's state is global, so the ready videos and recorded calls are cleared
    // here, or the next test would start with them.
    void TearDown() override {
        bridge_double::setVideosReady(false, false);
        bridge_double::takeCalls();
        ScreenOnDesktop::TearDown();
    }

    // Brings the game to one look and one set of offers. An empty scene replaces the previous
    // shot's screen before the data is reset, and the clock is set before the day and the gift
    // timer are worked out from it.
    void prepare(const Look& look, const Offers& offers) {
        useLanguage(look.language);
        runScene(eng::Scene::create());
        clock().setWallSeconds(kDayStart + 3600 - eng::Device::timeZoneOffsetSeconds());
        DataManager* data = DataManager::getInstance();
        data->setPreDaysTime(0);
        data->updateCurDayData();
        data->setSortAchieventPercent(1, offers.achievement ? 100 : 0);
        // The values that follow go to a new DataManager instance; the pointer taken above is dead
        // once release has run.
        DataManager::release();
        data = DataManager::getInstance();
        data->setStyle(look.style);
        data->setFinishNewbieGuide(true);
        eng::KeyValueStore::instance().setIntegerForKey("game_lv", 1);
        // Set in both directions, so a task left claimable by an earlier shot cannot take the
        // first row from the achievement or the video.
        data->setCanGetTaskWithID(101, offers.task);
        data->setStartGift(false);
        data->setStartGiftTime(data->getCurSystemTime() - offers.giftElapsed);
        bridge_double::setVideosReady(offers.video, false);
        GlobalSchedule::getInstance()->start(1.0f / 60, 0);
    }
    // The result screen of `type`, built after a plain game, once the rows
    // are in place.
    BaseOver* show(GameType type) {
        DekaronDataManager* dekaron = DekaronDataManager::getInstance();
        DataManager* data = DataManager::getInstance();
        dekaron->setCurIDWithType(type);
        dekaron->setGameType(type);
        if (type == GameType::Classic) {
            data->saveBestScore(101, 180);
            data->setGameStartData(GameStartData{1001});
            data->setGameOverData(GameOverData{100});
            data->setUpGrade(false);
        } else if (type == GameType::HandSpeed) {
            dekaron->setHandSpeedScore(900);
            dekaron->setCurRewardWithID(static_cast<int>(type), 120);
            dekaron->endGameData(712);
        } else {
            dekaron->setNumberWithID(1, 3);
            // The id looked up for slot 1 is the one made current and scored below, so the score
            // fits the challenge that the screen shows.
            const int id = dekaron->getCurDekaronID(1);
            dekaron->setIdx(1);
            dekaron->setCurCompetitiveID(id);
            dekaron->setZeroErrorScoreWithID(1, 100000);
            const DataCompetitive* row = JsonManager::getInstance()->getCompetitiveWithID(id);
            // Scores 80% of the challenge's maximum, so a MaxPoint of 500 gives 400. A missing
            // record gives 0 instead of a null access.
            dekaron->endGameData(row != nullptr ? static_cast<int>(row->MaxPoint * 0.8f) : 0);
        }
        eng::Scene* scene = SceneManager::getInstance()->getScene(SceneManager::SCENE_OVER, true);
        if (scene == nullptr)
            return nullptr;
        runScene(scene);
        // Three seconds let the rows finish sliding in before the picture is taken.
        stepSeconds(3.0f);
        // The result screen has to be the scene's first child; if something else is there, the
        // cast gives null and the test stops at its assertion.
        auto* screen = dynamic_cast<BaseOver*>(scene->getChildren().front());
        if (screen != nullptr)
            screen->removeChildByTag(BaseOver::TAG_STAR_PARTICLE);
        return screen;
    }
    // Taps the video row and lets the double report the video watched.
    void payVideo(BaseOver* screen) {
        eng::ui::Button* button = screen->getRowButton(screen->getVideoRow());
        const eng::Size size = button->getContentSize();
        tap(button->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2)));
        stepFrame();
        // The network named here must be the one that prepare made ready: it passes the video flag
        // for Vungle and false for UnityAds.
        bridge_double::reportOnce("vungle");
        stepSeconds(3.0f);
        screen->removeChildByTag(BaseOver::TAG_VIDEO_BURST);
    }
    // Lists the parts that must leave pixels on the picture. A classic row gives two probes, text
    // and picture; a fine row gives three while its button is visible and just its text when it is
    // not. A hidden row gives none.
    static std::vector<Probe> rowProbes(BaseOver* screen, int style) {
        std::vector<Probe> probes;
        for (int row : {1, 2}) {
            eng::ui::Widget* panel = screen->getRow(row);
            if (panel == nullptr || !panel->isVisible())
                continue;
            const std::string name = "row " + std::to_string(row);
            probes.push_back({name + " text", screen->getRowText(row)});
            eng::ui::Button* button = screen->getRowButton(row);
            if (style == STYLE_CLASSIC) {
                probes.push_back({name + " picture", button->getRendererNormal(), button});
                continue;
            }
            if (button->isVisible()) {
                probes.push_back({name + " button", button->getRendererNormal()});
                probes.push_back({name + " bag", button->getChildByTag(BaseOver::TAG_ROW_BAG)});
            }
        }
        return probes;
    }
};

TEST_F(ReminderOnDesktop, DrawsEachOfferInEachLook) {
    struct Shot {
        const char* screen;
        GameType type;
        const Offers& offers;
    };
    // Four classic shots and two challenge shots make six pictures for each look. A Shot refers to
    // the offers at the top of the file, which outlive the list.
    std::vector<Shot> shots;
    for (const Offers& offers : kClassicOffers)
        shots.push_back({"classic", GameType::Classic, offers});
    shots.push_back({"hand_speed", GameType::HandSpeed, kChallengeOffers});
    shots.push_back({"zero_error", GameType::ZeroError, kChallengeOffers});
    for (const Look& look : kLooks) {
        for (const Shot& shot : shots) {
            const std::string name =
                std::string(shot.screen) + "_" + shot.offers.name + "_" + look.name;
            SCOPED_TRACE(name);
            prepare(look, shot.offers);
            BaseOver* screen = show(shot.type);
            ASSERT_NE(screen, nullptr) << logs_;
            if (shot.offers.payVideo)
                payVideo(screen);
            std::unique_ptr<testing_support::RgbaPicture> whole = render("whole.png");
            ASSERT_TRUE(whole->loaded());
            const std::vector<Probe> probes = rowProbes(screen, look.style);
            // Two hidden rows would give an empty list, and the drawing check would then pass
            // without looking at anything; the minimum catches that.
            EXPECT_GE(probes.size(), 2u);
            expectEachDraws(probes, *whole);
            EXPECT_TRUE(keep("reminder_" + name + ".png"));
        }
    }
}

}  // namespace
