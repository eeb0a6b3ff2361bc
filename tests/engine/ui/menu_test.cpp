/*
 * Sends taps and drags to a menu of two image items and checks which callback runs, which item
 * shows as selected, and which touches go on to what lies behind. The items cover x 150..250 and
 * 350..450, both at y 275..325, and the test points are chosen against those ranges. The callbacks
 * made by item() append names to activated, so its content shows both what ran and in which order.
 */
#include "engine/ui/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/sprite.h"
#include "engine/scene/texture.h"
#include "engine/ui/layout.h"
#include "engine/ui/menu_item.h"
#include "support/widget_fixture.h"

namespace {

using eng::Size;
using eng::Vec2;
using eng::ui::Menu;
using eng::ui::MenuItemImage;

// A menu at (0, 0) with "yes" centred at (200, 300) and "no" at (400, 300),
// both 100 x 50; the callbacks record the item names.
class MenuTest : public testing_support::WidgetFixture {
  protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        // The images must exist before the items are made, because create gives null when one is
        // missing.
        writeImage("up.png", 100, 50);
        writeImage("down.png", 100, 50);
        yes = item("yes", Vec2(200, 300));
        no = item("no", Vec2(400, 300));
        menu = Menu::create({yes, no});
        scene()->addChild(menu);
    }
    MenuItemImage* item(const std::string& name, Vec2 position) {
        // The name is captured by copy, since the callback runs long after the parameter is gone.
        MenuItemImage* made = MenuItemImage::create(
            "up.png", "down.png", [this, name](eng::Ref*) { activated.push_back(name); });
        made->setPosition(position);
        return made;
    }

    MenuItemImage* yes = nullptr;
    MenuItemImage* no = nullptr;
    Menu* menu = nullptr;
    std::vector<std::string> activated;
};

TEST_F(MenuTest, ATapOnAnItemRunsItsCallback) {
    EXPECT_EQ(menu->getPosition(), Vec2());
    // Both taps are off-centre, so the whole item area counts and not just its middle.
    tap(Vec2(220, 310));
    tap(Vec2(390, 290));
    EXPECT_EQ(activated, (std::vector<std::string>{"yes", "no"}));
}

TEST_F(MenuTest, TheItemUnderTheFingerAtTheEndIsTheOneThatRuns) {
    touchDown(0, Vec2(200, 300));
    EXPECT_EQ(menu->getSelectedItem(), yes);
    EXPECT_TRUE(yes->isSelected());
    EXPECT_EQ(yes->getShownImage()->getTexture()->getPath(), "down.png");
    // The finger slides across without lifting, and the selection moves with it.
    touchMove(0, Vec2(400, 300));
    EXPECT_FALSE(yes->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), no);
    // This point is on neither item, so the release runs nothing and the normal image comes back.
    touchMove(0, Vec2(300, 600));
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    touchUp(0);
    EXPECT_TRUE(activated.empty());
    EXPECT_EQ(yes->getShownImage(), yes->getNormalImage());
}

TEST_F(MenuTest, DisabledItemsAndMenusTakeNoTouch) {
    no->setEnabled(false);
    tap(Vec2(400, 300));
    menu->setEnabled(false);
    tap(Vec2(200, 300));
    // Covers both taps: one on a disabled item, one on an enabled item of a disabled menu.
    EXPECT_TRUE(activated.empty());
    menu->setEnabled(true);
    tap(Vec2(200, 300));
    EXPECT_EQ(activated, (std::vector<std::string>{"yes"}));
}

TEST_F(MenuTest, ATouchOnNoItemPassesOnAndOneOnAnItemIsSwallowed) {
    eng::ui::Layout* behind = eng::ui::Layout::create();
    behind->setContentSize(Size(640, 1136));
    behind->setTouchEnabled(true);
    int reached = 0;
    behind->addClickEventListener([&](eng::Ref*) { ++reached; });
    // The order of -1 puts the layout behind the menu although it is added later.
    scene()->addChild(behind, -1);

    tap(Vec2(10, 10));
    EXPECT_EQ(reached, 1);
    tap(Vec2(200, 300));
    EXPECT_EQ(reached, 1);
}

TEST_F(MenuTest, ACallbackMayRemoveTheMenu) {
    // The menu is taken out of the scene while it is still handling the touch that started the
    // callback.
    yes->setCallback([this](eng::Ref*) { menu->removeFromParent(); });
    tap(Vec2(200, 300));
    EXPECT_EQ(menu->getParent(), nullptr);
    // A further frame must run normally with the menu gone.
    stepFrame();
}

TEST_F(MenuTest, AnItemWithAMissingImageIsNotMade) {
    // One missing image is enough, even though the other exists.
    EXPECT_EQ(MenuItemImage::create("up.png", "absent.png", nullptr), nullptr);
    EXPECT_TRUE(logged("absent.png"));
}

}  // namespace
