// The achievements stand-in drawn offscreen in both languages: its title and
// its back button must show (achievements_<language>.png beside the test
// program).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SceneManager.h"
#include "data/JsonManager.h"
#include "meta/AchievementLayer.h"
#include "support/screen_on_desktop.h"

namespace {

using AchievementLayerOnDesktop = testing_support::ScreenOnDesktop;

TEST_F(AchievementLayerOnDesktop, TitleAndBackButtonShowInEachLanguage) {
    struct Case {
        const char* name;
        eng::Language language;
    };
    for (const Case& c : {Case{"en", eng::Language::English}, Case{"zh", eng::Language::Chinese}}) {
        SCOPED_TRACE(c.name);
        useLanguage(c.language);
        runScene(SceneManager::getInstance()->getScene(SceneManager::SCENE_ACHIEVEMENT, true));
        eng::Layer* screen = SceneManager::getInstance()->getCurSceneLayer();
        ASSERT_NE(screen, nullptr);
        std::unique_ptr<testing_support::RgbaPicture> whole = render("whole.png");
        ASSERT_TRUE(whole->loaded());
        EXPECT_TRUE(keep(std::string("achievements_") + c.name + ".png"));
        expectEachDraws(
            {{"back button", testing_support::findImage(screen, AchievementLayer::kBackImage)},
             {"title", testing_support::findLabel(
                           screen, JsonManager::getInstance()->getTextString(111))}},
            *whole);
    }
}

}  // namespace
