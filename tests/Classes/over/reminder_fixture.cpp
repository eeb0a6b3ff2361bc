/*
 * Sets up the saved state the reminder rows read, then finishes a short classic game so that the
 * result screen is built on it. A test calls prepare before showAfterGame, because the offers are
 * stored in DataManager and must be there when the screen is made. Times are given as local
 * seconds and reach the test clock through setLocalNow. writeTable and useLanguage start the
 * global tick again after their change, so they belong before prepare.
 */
#include "reminder_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "Classes/bridge_double.h"
#include "GameSingletons.h"
#include "GlobalSchedule.h"
#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "engine/platform/device.h"
#include "engine/platform/file_utils.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

void ReminderFixture::SetUp() {
    OverFixture::SetUp();
    setLocalNow(kDayStart + 3600);
    DataManager::getInstance()->setPreDaysTime(kDayStart);
    GlobalSchedule::getInstance()->start(1.0f / 60, 0);
    bridge_double::setVideosReady(false, false);
}

int ReminderFixture::localNow() const {
    return DataManager::getInstance()->getCurSystemTime();
}

void ReminderFixture::setLocalNow(int local) {
    // The clock takes seconds without the zone offset: at UTC+8, local 1767229200 is stored as
    // 1767229200 - 28800 = 1767200400.
    clock().setWallSeconds(local - eng::Device::timeZoneOffsetSeconds());
}

void ReminderFixture::prepare(const Offers& offers) {
    DataManager* data = DataManager::getInstance();
    // A fresh day: no task counted or claimable, the gift chain at its start.
    data->setPreDaysTime(0);
    data->updateCurDayData();
    // The first song's achievement at its target or not; the game below earns no star.
    data->setSortAchieventPercent(1, offers.achievement ? 100 : 0);
    // The old pointer must not be used after the release, so it is fetched again and the remaining
    // values go to the new instance.
    DataManager::release();
    data = DataManager::getInstance();
    if (offers.task)
        data->setCanGetTaskWithID(101, true);
    data->setCurGiftID(offers.giftStep);
    data->setStartGift(false);
    // The start is dated back from now: with 10 s elapsed and a 60 s wait, the row has 50 s left
    // to count.
    data->setStartGiftTime(localNow() - offers.giftElapsed);
    bridge_double::setVideosReady(offers.vungle, offers.unityAds);
}

BaseOver* ReminderFixture::showAfterGame(int style) {
    setStyle(style);
    finishClassicGame(kSong, 10, 0);
    BaseOver* screen = showResults();
    takeJavaCalls();
    return screen;
}

void ReminderFixture::writeTable(const std::string& relativePath, const std::string& json) {
    const std::string folder = writablePath() + "tables/";
    const std::filesystem::path path = folder + relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << json;
    eng::FileUtils& files = eng::FileUtils::instance();
    std::vector<std::string> paths = files.getSearchPaths();
    // A second table written in the same test finds the folder already in front and adds no
    // duplicate path.
    if (paths.empty() || paths.front() != folder) {
        paths.insert(paths.begin(), folder);
        files.setSearchPaths(paths);
    }
    releaseGameSingletons();
    GlobalSchedule::getInstance()->start(1.0f / 60, 0);
}

void ReminderFixture::useLanguage(bool chinese) {
    useChinese(chinese);
    GlobalSchedule::getInstance()->start(1.0f / 60, 0);
}

std::string ReminderFixture::rowText(int row) const {
    eng::ui::Widget* panel = results()->getRow(row);
    eng::ui::Text* text = results()->getRowText(row);
    if (panel == nullptr || text == nullptr)
        return "<no row>";
    if (!panel->isVisible() || !text->isVisible())
        return "<hidden>";
    return text->getString();
}

bool ReminderFixture::rowTakesTouches(int row) const {
    eng::ui::Button* button = rowButton(row);
    return button != nullptr && button->isTouchEnabled() && button->isVisible() &&
           results()->getRow(row)->isVisible();
}

std::string ReminderFixture::textOf(int id) {
    return JsonManager::getInstance()->getTextString(id);
}
