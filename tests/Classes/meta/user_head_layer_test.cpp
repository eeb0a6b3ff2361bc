/*
 * Opens the portrait window on a fresh RecordingCard, taps its cells and buttons at real window
 * points, and checks the outcome in three places: the portrait id held by DekaronDataManager, the
 * ids the card was told through updateUserHead, and whether the window still hangs on the card.
 * open() has to run before the other helpers, because it sets card and win, which they
 * dereference. Calling it again builds a new scene and card, so a loop pass starts with an empty
 * heads list.
 */
#include "meta/UserHeadLayer.h"

#include <gtest/gtest.h>

#include <vector>

#include "Classes/game/play_fixture.h"
#include "Classes/meta/user_window_card.h"
#include "data/DekaronDataManager.h"
#include "data/PlayerTypes.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/scale9_sprite.h"

namespace {

// The portrait window on a recording card, 150 below the centre as the card
// places it, on the shipped layouts and tables.
class UserHeadLayerTest : public PlayFixture {
  protected:
    // Returns void because ASSERT_NE needs that; a failed assert leaves open() alone, not the test
    // that called it.
    void open() {
        eng::Scene* scene = eng::Scene::create();
        runScene(scene);
        card = RecordingCard::create();
        scene->addChild(card);
        win = UserHeadLayer::create();
        ASSERT_NE(win, nullptr);
        win->setPosition(eng::Vec2(0, -150));
        // isOpen() looks for this same tag 1002, and the order 99 keeps the window above a sibling
        // added at 0.
        card->addChild(win, 99, 1002);
        stepSeconds(0.2f);
    }
    static DekaronDataManager& players() { return *DekaronDataManager::getInstance(); }
    eng::ui::Button* button(int tag) const {
        return dynamic_cast<eng::ui::Button*>(win->getRoot()->getChildByTag(tag));
    }
    // Row 0 holds 101..103, row 1 104..106.
    eng::ui::Button* cell(int imageId) const {
        // Portrait ids start at 101 and a row has three cells: 104 gives index 3, so row 3 / 3 = 1
        // and column 3 % 3 = 0. An id below 101 would give a negative index.
        auto* list = dynamic_cast<eng::ui::ListView*>(
            win->getRoot()->getChildByTag(UserHeadLayer::TAG_LIST));
        const int index = imageId - 101;
        eng::Node* row = list->getItems().at(index / 3).get();
        return dynamic_cast<eng::ui::Button*>(row->getChildren().at(index % 3));
    }
    // Half the content size is the node's centre in its own coordinates, which windowPoint turns
    // into a place to tap. The 0.3 s afterwards let the click and a closing window finish before
    // the caller checks.
    void tapOn(const eng::Node* node) {
        const eng::Size size = node->getContentSize();
        tap(windowPoint(node, eng::Vec2(size.width / 2, size.height / 2)));
        stepSeconds(0.3f);
    }
    // Asks the card and not win, so it can still be called after the window has left.
    bool isOpen() const { return card->getChildByTag(1002) != nullptr; }

    RecordingCard* card = nullptr;
    UserHeadLayer* win = nullptr;
};

TEST_F(UserHeadLayerTest, ATapShowsThePortraitOkStoresItAndCancelPutsTheStoredOneBack) {
    struct Case {
        const char* what;
        int tapped;  // 0: none
        int button;
        int stored;
        // The ids the card is told, in order; a cancelled preview adds the stored id as a second
        // call.
        std::vector<int> shown;
    };
    const Case cases[] = {
        {"104 then OK", 104, UserHeadLayer::TAG_OK, 104, {104}},
        {"104 then cancel", 104, UserHeadLayer::TAG_CANCEL, 102, {104, 102}},
        {"OK alone", 0, UserHeadLayer::TAG_OK, 102, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case leaves 104 stored, so the starting id is set again on each pass.
        players().setHeadImageID(102);
        open();
        if (c.tapped != 0) {
            // The tap is a preview: the card hears 104 while the stored id stays 102 until OK.
            tapOn(cell(c.tapped));
            EXPECT_TRUE(isOpen());
            EXPECT_EQ(players().getHeadImageID(), 102);
        }
        tapOn(button(c.button));
        EXPECT_FALSE(isOpen());
        EXPECT_EQ(players().getHeadImageID(), c.stored);
        EXPECT_EQ(card->heads, c.shown);
    }
}

TEST_F(UserHeadLayerTest, RemovedByTheCardItStoresNothing) {
    players().setHeadImageID(102);
    open();
    tapOn(cell(104));
    // Takes the window away without OK or cancel. The card keeps the preview 104, as no second
    // call puts 102 back.
    win->removeFromParent();
    stepFrame();
    EXPECT_EQ(players().getHeadImageID(), 102);
    EXPECT_EQ(card->heads, std::vector<int>{104});
}

TEST_F(UserHeadLayerTest, ItNeitherDimsNorBlocksTheCard) {
    open();
    bool reached = false;
    // A touchable layer under the window, standing in for the card's own controls; it notes a
    // touch that ends on it.
    auto* below = eng::ui::Layout::create();
    below->setContentSize(eng::Size(640, 1136));
    below->setTouchEnabled(true);
    below->addTouchEventListener([&reached](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        reached = reached || type == eng::ui::Widget::TouchEventType::Ended;
    });
    // Added after the window, but order 0 against 99 still puts it underneath.
    card->addChild(below, 0);
    tap(eng::Vec2(320, 1100));
    stepFrame();
    EXPECT_TRUE(reached);
    EXPECT_EQ(win->getOverlay(), nullptr);
}

TEST_F(UserHeadLayerTest, FramesAndPortraitsComeFromTheStylesFolders) {
    struct Case {
        int style;
        const char* frame;
        const char* portrait;
    };
    const Case cases[] = {
        {STYLE_FINE, "image/Sp_QL_touxiang02.png", "Icon/Sp_QL_Head04.png"},
        {STYLE_CLASSIC, "style_classic_res/Sp_QL_touxiang02.png",
         "style_classic_res/Sp_QL_Head04.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        // The style is set before open(), so the window is built in it.
        setStyle(c.style);
        open();
        eng::ui::Button* frame = cell(104);
        EXPECT_EQ(frame->getNormalFile(), c.frame);
        bool shown = false;
        // The portrait is a sprite somewhere among the children of the button's normal picture, so
        // they are searched by texture path; children that are no sprite or have no texture are
        // passed over.
        for (eng::Node* child : frame->getRendererNormal()->getChildren()) {
            auto* sprite = dynamic_cast<eng::Sprite*>(child);
            shown = shown || (sprite && sprite->getTexture() &&
                              sprite->getTexture()->getPath() == c.portrait);
        }
        EXPECT_TRUE(shown);
    }
}

}  // namespace
