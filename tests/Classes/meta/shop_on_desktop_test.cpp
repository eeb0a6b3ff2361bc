// Both shop tabs and the heart shop drawn by the SDL renderer offscreen, as
// the desktop's --screenshot draws them, in each interface style and
// language: every piece must put its own pixels on the picture. The pictures
// are kept next to the test program (shop_<what>_<style>_<language>.png).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Base/CListView.h"
#include "data/DataManager.h"
#include "data/PlayerTypes.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/scale9_sprite.h"
#include "engine/ui/text.h"
#include "meta/ShopHp.h"
#include "meta/ShopLayer.h"
#include "support/rgba_picture.h"
#include "support/screen_on_desktop.h"

namespace {

using testing_support::findImage;
using testing_support::findLabel;
using testing_support::findTag;
using testing_support::Probe;

using Look = testing_support::ScreenLook;
const auto& kLooks = testing_support::kScreenLooks;

class ShopOnDesktop : public testing_support::ScreenOnDesktop {
  protected:
    // Runs the shared look set-up first and then fills both purses. Call it before creating a
    // shop, so that the counts are already in place and the purse labels have several digits to
    // draw.
    void useLook(const Look& look) {
        ScreenOnDesktop::useLook(look);
        DataManager* data = DataManager::getInstance();
        data->setJewel(2480);
        data->setHonor(135);
    }
    // The picture's name is built from `what` and the look, so two renders in the same look need
    // different `what` values. Gems and gold, for example, would otherwise be kept under one name.
    void render(const std::string& what, const Look& look, const std::vector<Probe>& probes) {
        renderKept("shop_" + what + "_" + look.name + ".png", probes);
    }
};

// The pieces of the shown list's rows.
std::vector<Probe> rowProbes(ShopLayer* shop, const std::string& tab) {
    // Expects each list item to have at least one child, because front() takes the first as the
    // row's face. The pieces are then found by their type among the face's children, so a new kind
    // of child is reported as a picture.
    std::vector<Probe> probes;
    int index = 0;
    for (const auto& item : shop->getList()->getItems()) {
        const std::string row = tab + " row " + std::to_string(index++);
        eng::Node* face = item->getChildren().front();
        probes.push_back({row + ": background", face});
        // Labels are told apart by order alone: the first under the face is the amount, a later
        // one the bonus. A row without a bonus simply adds one probe fewer.
        int labels = 0;
        for (eng::Node* child : face->getChildren()) {
            if (dynamic_cast<eng::Label*>(child) != nullptr)
                probes.push_back({row + (labels++ == 0 ? ": amount" : ": bonus"), child});
            else if (auto* buy = dynamic_cast<eng::ui::Button*>(child)) {
                // A button gives two probes, its background and its title, so that a price that
                // fails to draw is not covered by the background's pixels.
                probes.push_back({row + ": buy button", buy->getRendererNormal()});
                probes.push_back({row + ": price", buy->getTitleLabel()});
            } else
                probes.push_back({row + ": picture", child});
        }
    }
    return probes;
}

std::vector<Probe> frameProbes(ShopLayer* shop) {
    // Collects what surrounds the list and stays the same for both tabs. The probes hold raw node
    // pointers, so they are valid only as long as the shop's nodes are.
    std::vector<Probe> probes = {
        {"back button", shop->getChildByTag(ShopLayer::TAG_BACK_BUTTON)},
        {"gems tab", shop->getTab(ShopLayer::SHOP_DIAMOND)->getRendererNormal()},
        {"gold tab", shop->getTab(ShopLayer::SHOP_GOLD)->getRendererNormal()},
        {"gems count", shop->getCount(ShopLayer::SHOP_DIAMOND)},
        {"gold count", shop->getCount(ShopLayer::SHOP_GOLD)},
        {"gem icon", findImage(shop, "style_classic_res/Sp_QL_HuoBi01.png")},
        {"gold icon", findImage(shop, "style_classic_res/Sp_QL_HuoBi02.png")},
    };
    return probes;
}

TEST_F(ShopOnDesktop, BothTabsDrawEveryPieceInEachLook) {
    for (const Look& look : kLooks) {
        SCOPED_TRACE(look.name);
        useLook(look);
        ShopLayer* shop = ShopLayer::create(ShopLayer::SHOP_DIAMOND);
        ASSERT_NE(shop, nullptr);
        scene()->addChild(shop, 0, ShopLayer::TAG_SHOP_LAYER);
        // The frames run before the probes are collected, so the pointers are taken from a shop
        // that has already been through its first updates.
        stepFrames(2);
        std::vector<Probe> probes = frameProbes(shop);
        for (const Probe& row : rowProbes(shop, "gems"))
            probes.push_back(row);
        render("gems", look, probes);

        // The same shop is switched to gold instead of a new one being made, so this part also
        // covers replacing the list shown first.
        shop->createShopList(ShopLayer::SHOP_GOLD);
        shop->createTips(ShopLayer::SHOP_GOLD);
        stepFrames(2);
        // Collected from scratch after the switch, since the gems probes point at the rows of the
        // earlier list.
        probes = frameProbes(shop);
        for (const Probe& row : rowProbes(shop, "gold"))
            probes.push_back(row);
        eng::Node* band = shop->getChildByTag(ShopLayer::TAG_TIPS);
        // A missing band is passed on as a null node instead of being dereferenced here. front()
        // still needs an existing band to have a child.
        probes.push_back({"shortage tip", band ? band->getChildren().front() : nullptr});
        render("gold", look, probes);
    }
}

TEST_F(ShopOnDesktop, TheHeartShopDrawsEveryPieceInEachLook) {
    for (const Look& look : kLooks) {
        SCOPED_TRACE(look.name);
        useLook(look);
        DataManager* data = DataManager::getInstance();
        // The heart count and a start time 100 seconds in the past are stored before create(), so
        // the window finds a countdown already under way.
        eng::KeyValueStore::instance().setIntegerForKey("heart_number", 3);
        data->setHpStartTime(data->getCurSystemTime() - 100);
        ShopHp* shop = ShopHp::create();
        ASSERT_NE(shop, nullptr);
        scene()->addChild(shop, 0, ShopHp::TAG_SHOP_HP);
        // Gives the window time to finish opening before its nodes are probed.
        stepSeconds(0.2f);
        const bool classic = look.style == STYLE_CLASSIC;
        // The panel's pictures have the same file names in both folders, so this prefix is the one
        // thing that depends on the style.
        const std::string ui = classic ? "style_classic_ui/" : "ui/";
        eng::Node* panel = shop->getRoot();
        std::vector<Probe> probes = {
            {"panel", findImage(panel, ui + "Sp_QL_tlsdDi.png"), panel},
            {"close button", findTag(panel, BaseWin::TAG_CLOSE_BUTTON)},
            {"heart", findImage(panel, ui + "Sp_QL_tlsdXin.png")},
            {"clock", findImage(panel, ui + "Sp_QL_tlsdShiZhong.png")},
            {"hearts", findTag(panel, ShopHp::TAG_HEARTS_TEXT)},
            {"countdown", findTag(panel, ShopHp::TAG_COUNTDOWN_TEXT)},
            {"hint", findTag(panel, ShopHp::TAG_HINT_TEXT)},
        };
        // Tags run on from the first pack's tag, while names and picture files count from one.
        // Pack 0 has the tag TAG_FIRST_BUY_BUTTON + 0 and the picture Sp_QL_tlsdBao01.png. The
        // zero in the file name is fixed text, so this pattern suits one-digit pack numbers.
        for (int pack = 0; pack < ShopHp::kPackSlots; ++pack) {
            const std::string name = "pack " + std::to_string(pack + 1);
            auto* buy = dynamic_cast<eng::ui::Button*>(
                panel->getChildByTag(ShopHp::TAG_FIRST_BUY_BUTTON + pack));
            ASSERT_NE(buy, nullptr);
            probes.push_back(
                {name + ": amount", findTag(panel, ShopHp::TAG_FIRST_PACK_TEXT + pack)});
            probes.push_back(
                {name + ": picture",
                 findImage(panel, ui + "Sp_QL_tlsdBao0" + std::to_string(pack + 1) + ".png")});
            probes.push_back({name + ": buy button", buy->getRendererNormal()});
            probes.push_back({name + ": price", buy->getTitleLabel()});
            // The coin is recognised by being the last child of the buy button. Adding another
            // child after it would make this probe look at the wrong node.
            probes.push_back({name + ": coin", buy->getChildren().back()});
        }
        render("hearts", look, probes);
    }
}

}  // namespace
