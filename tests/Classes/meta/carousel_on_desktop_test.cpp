// The limited-package carousel atop the shop drawn by the SDL renderer
// offscreen, as the desktop's --screenshot draws it, in each interface style
// and language: a gems-first and a gold-first page, every piece with its own
// pixels. The pictures are kept next to the test program
// (carousel_<gems|gold>_<style>_<language>.png).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "engine/scene/draw_node.h"
#include "engine/scene/label.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/scale9_sprite.h"
#include "meta/LimitPackageCarousel.h"
#include "meta/ShopLayer.h"
#include "support/rgba_picture.h"
#include "support/screen_on_desktop.h"

namespace {

using testing_support::findImage;
using testing_support::findTag;
using testing_support::Probe;
using Carousel = LimitPackageCarousel;

// Adds nothing to the base fixture; it gives the tests below their own suite name.
class CarouselOnDesktop : public testing_support::ScreenOnDesktop {};

// Gathers what expectEachDraws checks: a name beside each node, found by tag where the carousel
// gives the piece one and by image path where it does not. goldFirst changes only the badge looked
// for, since the tags are the same on both kinds of page.
std::vector<Probe> pageProbes(Carousel* carousel, bool goldFirst) {
    // Page 1 is the middle one of three and the one in view. Pages 0 and 2 lie to either side of
    // it, so their pieces would not be in the picture.
    eng::Node* panel = carousel->getPageView()->getPage(1)->getChildByTag(Carousel::TAG_PANEL);
    auto* buy = dynamic_cast<eng::ui::Button*>(findTag(panel, Carousel::TAG_BUY_BUTTON));
    // The dots are reached through their mark, whose parent is the node they are drawn on.
    eng::Node* dots = carousel->getMark()->getParent();
    const std::string badge = goldFirst ? "image/Sp_QL_SCBX02.png" : "image/Sp_QL_SCBX01.png";
    return {
        {"panel", panel},
        {"limit banner", findImage(panel, "image/Sp_QL_SCDi02.png")},
        {"headline icon", findTag(panel, Carousel::TAG_HEADLINE_ICON)},
        {"headline amount", findTag(panel, Carousel::TAG_HEADLINE_AMOUNT)},
        {"second icon", findTag(panel, Carousel::TAG_SECOND_ICON)},
        {"second amount", findTag(panel, Carousel::TAG_SECOND_AMOUNT)},
        {"item 201 icon", findImage(panel, "Icon/Sp_QL_jdnd.png")},
        {"item 201 count", findTag(panel, Carousel::TAG_ITEM1_COUNT)},
        {"item 202 icon", findImage(panel, "Icon/Sp_QL_EXPjc.png")},
        {"item 202 count", findTag(panel, Carousel::TAG_ITEM2_COUNT)},
        {"item 203 icon", findImage(panel, "Icon/Sp_QL_rc.png")},
        {"item 203 count", findTag(panel, Carousel::TAG_ITEM3_COUNT)},
        {"badge", findImage(panel, badge)},
        {"buy button", buy->getRendererNormal()},
        {"price", buy->getTitleLabel()},
        {"countdown", findTag(panel, Carousel::TAG_COUNTDOWN)},
        // The dots draw on their panel, which gives them their box.
        {"dots", dots, dots->getParent()},
    };
}

TEST_F(CarouselOnDesktop, GemsAndGoldPagesDrawEveryPieceInEachLook) {
    for (const testing_support::ScreenLook& look : testing_support::kScreenLooks) {
        SCOPED_TRACE(look.name);
        for (bool goldFirst : {false, true}) {
            useLanguage(look.language);
            // Each pass gets a scene of its own, so that the shop of the pass before is not in the
            // picture.
            runScene(eng::Scene::create());
            DataManager* data = DataManager::getInstance();
            data->setStyle(look.style);
            data->setJewel(2480);
            data->setHonor(135);
            // The shipped packages: 101 puts gems first, 102 gold.
            data->setCurLimitPackageIDWithIndex(1, goldFirst ? 102 : 101);
            // The period began 12358 s ago, which is 3 h 25 min 58 s, so the countdown draws a
            // time under way. This and the slot's package are set before the shop is created,
            // because its pages are built from them.
            data->setBeganTimeLimitPackageWithID(goldFirst ? 102 : 101,
                                                 data->getCurSystemTime() - 12358);
            ShopLayer* shop = ShopLayer::create(ShopLayer::SHOP_DIAMOND);
            ASSERT_NE(shop, nullptr);
            scene()->addChild(shop, 0, ShopLayer::TAG_SHOP_LAYER);
            stepFrames(2);
            // Three pages exist only when there are at least two packages to turn between. With
            // fewer the band stays blank, and pageProbes would have no page 1 to search.
            ASSERT_EQ(shop->getCarousel()->getPageView()->getPages().size(), 3u);

            std::unique_ptr<testing_support::RgbaPicture> whole = render("whole.png");
            ASSERT_TRUE(whole->loaded());
            const std::string what = goldFirst ? "gold" : "gems";
            // Kind and look together make the name, so no pass overwrites the picture of another.
            EXPECT_TRUE(keep("carousel_" + what + "_" + look.name + ".png"));
            expectEachDraws(pageProbes(shop->getCarousel(), goldFirst), *whole);
        }
    }
}

}  // namespace
