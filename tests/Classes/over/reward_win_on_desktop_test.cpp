// The open reward box drawn by the SDL renderer offscreen, as the desktop's
// --screenshot draws it, over the song-selection screen in each interface
// style and language: every piece must put its own pixels on the picture.
// The pictures are kept next to the test program (reward_box_<look>.png).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/DekaronStoreKeys.h"
#include "data/PlayerTypes.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/ui/armature/armature.h"
#include "engine/ui/button.h"
#include "engine/ui/scale9_sprite.h"
#include "over/RewardWin.h"
#include "support/rgba_picture.h"
#include "support/screen_on_desktop.h"

namespace {

using testing_support::findImage;
using testing_support::findLabel;
using testing_support::Probe;

using Look = testing_support::ScreenLook;
const auto& kLooks = testing_support::kScreenLooks;

// The shipped box 105 draws three items.
constexpr int kBox = 105;

class RewardWinOnDesktop : public testing_support::ScreenOnDesktop {};

TEST_F(RewardWinOnDesktop, TheOpenBoxDrawsEveryPieceInEachLook) {
    for (const Look& look : kLooks) {
        SCOPED_TRACE(look.name);
        useLanguage(look.language);
        runScene(eng::Scene::create());
        DataManager* data = DataManager::getInstance();
        data->setStyle(look.style);
        data->setJewel(2480);
        data->setHonor(135);
        DekaronDataManager::getInstance()->setCurRewardWithID(RewardWin::kModeId, 60);
        eng::KeyValueStore::instance().setIntegerForKey(dekaronkeys::kStarChallengeBoxID, kBox);
        runScene(SceneManager::getInstance()->getScene(SceneManager::SCENE_SELECT, false));
        RewardWin* box = RewardWin::create();
        ASSERT_NE(box, nullptr);
        SceneManager::getInstance()->getCurSceneLayer()->addChild(box, 0, 301);
        stepSeconds(3.0f);
        ASSERT_TRUE(box->isOpen());

        eng::Node* rays = findImage(box, "image/Sp_rewardBg.png");
        const bool classic = look.style == STYLE_CLASSIC;
        std::vector<Probe> probes = {
            // An armature has no size of its own: it lies on the rays.
            {"chest", box->getChest(), rays},
            {"rays", rays},
            {"gold coin", findImage(box, classic ? "style_classic_res/Sp_QL_HuoBi02.png"
                                                 : "image/Sp_QL_HuoBi02.png")},
            {"gems", box->getCurrencyIcon()},
            {"gem amount", findLabel(box, "x" + std::to_string(box->getGemAmount()))},
            {"gold purse", findLabel(box, "2480")},
            {"close button", box->getCloseButton()->getRendererNormal()},
        };
        for (std::size_t i = 0; i < box->getItemSprites().size(); ++i)
            probes.push_back(
                {"item " + std::to_string(box->getItems()[i].itemId), box->getItemSprites()[i]});
        std::unique_ptr<testing_support::RgbaPicture> whole = render("whole.png");
        ASSERT_TRUE(whole->loaded());
        EXPECT_TRUE(keep(std::string("reward_box_") + look.name + ".png"));
        expectEachDraws(probes, *whole);
    }
}

}  // namespace
