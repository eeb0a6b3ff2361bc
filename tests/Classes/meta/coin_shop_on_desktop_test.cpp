// The coin shop's scene drawn by the SDL renderer offscreen, as the desktop's
// --screenshot draws it: every piece must put its own pixels on the picture.
// The window shows no text and is the same in every style and language, so
// one look is kept next to the test program (coin_shop.png).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/scale9_sprite.h"
#include "meta/CoinShopLayer.h"
#include "support/rgba_picture.h"
#include "support/screen_on_desktop.h"

namespace {

using testing_support::findImage;
using testing_support::findTag;
using testing_support::Probe;

class CoinShopOnDesktop : public testing_support::ScreenOnDesktop {};

TEST_F(CoinShopOnDesktop, TheShopDrawsEveryPiece) {
    eng::Scene* scene = CoinShopLayer::scene();
    runScene(scene);
    stepFrame();
    ASSERT_FALSE(scene->getChildren().empty());
    eng::Node* panel = findTag(scene, CoinShopLayer::TAG_PANEL);
    ASSERT_NE(panel, nullptr);
    auto face = [&](int tag) -> eng::Node* {
        auto* button = dynamic_cast<eng::ui::Button*>(panel->getChildByTag(tag));
        return button != nullptr ? button->getRendererNormal() : nullptr;
    };
    std::vector<Probe> probes = {
        {"panel", findImage(scene, "image/coin_shop_bg.png")},
        {"title", findImage(scene, "image/coin_shop_title.png")},
        {"close", face(CoinShopLayer::kCloseTag)},
    };
    for (int tag = 1; tag <= CoinShopLayer::kLastBuyTag; ++tag)
        probes.push_back({"pack " + std::to_string(tag), face(tag)});
    std::unique_ptr<testing_support::RgbaPicture> whole = render("whole.png");
    ASSERT_TRUE(whole->loaded());
    EXPECT_TRUE(keep("coin_shop.png"));
    expectEachDraws(probes, *whole);
}

}  // namespace
