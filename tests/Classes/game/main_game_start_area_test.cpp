/*
 * Checks the band under the start row, where a player arms or buys items before the start tap.
 * Depending on the newcomer guide and the game type, it holds a hint, item slots or the song's
 * best score. Tests prepare owned items and texts, build the screen, then press slots through real
 * touches and compare the pictures with the state in DataManager. Slots are found by item id,
 * which is also their tag. The last tests cover the drawing order of the tooltip and a refresh
 * that comes after the band has scrolled away.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/PlayerTypes.h"
#include "engine/core/renderer.h"
#include "engine/scene/label.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/MainGame.h"
#include "meta/ShopItem.h"
#include "play_fixture.h"

namespace {

// Joins the challenge record written by a test with the id that begin asks for; both sides must
// use it.
constexpr int kCompetitiveId = 5001;

class MainGameStartAreaTest : public PlayFixture {
  protected:
    // One song playable as a classic game and as the challenge of `type`.
    MainGame* start(GameType type) {
        TestSong song;
        if (type != GameType::Classic) {
            song.competitiveId = kCompetitiveId;
            song.competitiveType = static_cast<int>(type);
        }
        writeSongs({song});
        return begin(type);
    }
    // Builds the play screen of the songs written already.
    MainGame* begin(GameType type) {
        // Split from start so that a test can write its own song, texts or best score before the
        // screen is built.
        return type == GameType::Classic ? startClassic() : startChallenge(type, {kCompetitiveId});
    }

    static eng::ui::Button* slot(MainGame* play, int itemId) {
        // Gives null when the area has no slot for the item; the area itself must exist.
        return dynamic_cast<eng::ui::Button*>(play->getStartArea()->getChildByTag(itemId));
    }
    static std::vector<eng::ui::Button*> slots(MainGame* play) {
        std::vector<eng::ui::Button*> found;
        for (eng::Node* child : play->getStartArea()->getChildren())
            if (auto* button = dynamic_cast<eng::ui::Button*>(child))
                found.push_back(button);
        return found;
    }
    static std::string markPicture(eng::ui::Button* button) {
        // The mark is the slot's child with tag 103. A missing mark or texture gives a readable
        // text, so the comparison fails instead of crashing.
        auto* mark = dynamic_cast<eng::Sprite*>(button->getChildByTag(103));
        return mark && mark->getTexture() ? mark->getTexture()->getPath() : "<none>";
    }
    static std::vector<std::string> labels(eng::Node* parent) {
        std::vector<std::string> texts;
        for (eng::Node* child : parent->getChildren())
            if (auto* label = dynamic_cast<eng::Label*>(child))
                texts.push_back(label->getString());
        return texts;
    }
    static eng::Vec2 slotPoint(eng::ui::Button* button) {
        return windowPoint(button, eng::Vec2(60, 60));
    }
    // Steps a frame after the tap, so the checks that follow see its effect.
    void tapSlot(eng::ui::Button* button) {
        tap(slotPoint(button));
        stepFrame();
    }
};

TEST_F(MainGameStartAreaTest, TheAreaIsAQuarterScreenBandUnderTheStartRow) {
    // With the guide finished the band offers its items; the newcomer test leaves this call out
    // and gets the hint alone.
    finishNewbieGuide();
    for (int style : {STYLE_CLASSIC, STYLE_FINE}) {
        SCOPED_TRACE(style);
        setStyle(style);
        MainGame* play = start(GameType::Classic);
        ASSERT_NE(play, nullptr);
        eng::LayerColor* area = play->getStartArea();
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->getLocalZOrder(), 999);
        EXPECT_EQ(area->getPosition(), eng::Vec2(0, 0));
        EXPECT_EQ(area->getContentSize(), eng::Size(W, H / 4));
        const eng::Color4B colour = style == STYLE_CLASSIC ? eng::Color4B(255, 204, 0, 191)
                                                           : eng::Color4B(69, 46, 128, 255);
        EXPECT_EQ(area->getColor4B(), colour);
    }
}

TEST_F(MainGameStartAreaTest, ANewcomerSeesOnlyTheHintInEveryGameType) {
    for (GameType type :
         {GameType::Classic, GameType::HandSpeed, GameType::ZeroError, GameType::StarChallenge}) {
        SCOPED_TRACE(static_cast<int>(type));
        MainGame* play = start(type);
        ASSERT_NE(play, nullptr);
        eng::LayerColor* area = play->getStartArea();
        // One child means that no slot is built next to the hint, so a newcomer cannot arm or buy
        // anything here.
        ASSERT_EQ(area->getChildren().size(), 1u);
        auto* hint = dynamic_cast<eng::Label*>(area->getChildren()[0]);
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->getString(), "Tap the bottom tile to start");
        EXPECT_EQ(hint->getPosition(), eng::Vec2(W / 2, H / 8));
    }
}

TEST_F(MainGameStartAreaTest, EachGameTypeHasItsSlotsOnTheBand) {
    finishNewbieGuide();
    // Zero error is left out, as it has no slots. Hand speed offers item 203 alone, in line with
    // its speed, which takes no slow-down.
    const struct {
        GameType type;
        std::vector<std::pair<int, float>> slots;  // item, centre x
    } cases[] = {
        {GameType::Classic, {{201, W / 4}, {202, W / 2}, {203, 3 * W / 4}}},
        {GameType::HandSpeed, {{203, W / 2}}},
        {GameType::StarChallenge, {{201, W * 0.333f}, {203, W * 0.667f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        MainGame* play = start(c.type);
        ASSERT_NE(play, nullptr);
        std::vector<eng::ui::Button*> found = slots(play);
        ASSERT_EQ(found.size(), c.slots.size());
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i]->getTag(), c.slots[i].first);
            EXPECT_FLOAT_EQ(found[i]->getPosition().x, c.slots[i].second);
            EXPECT_FLOAT_EQ(found[i]->getPosition().y, H / 8);
        }
        // The strip behind the slots is the first child, so it is drawn before them.
        auto* band = dynamic_cast<eng::LayerColor*>(play->getStartArea()->getChildren()[0]);
        ASSERT_NE(band, nullptr);
        EXPECT_FLOAT_EQ(band->getContentSize().height, H / 4 * 0.106f);
        // The strip's position is its lower edge, so half its height is added to compare its
        // middle with the slots' centre at H / 8.
        EXPECT_FLOAT_EQ(band->getPosition().y + band->getContentSize().height / 2, H / 8);
    }
}

TEST_F(MainGameStartAreaTest, ZeroErrorShowsTheSongAndItsClassicBestInsteadOfSlots) {
    finishNewbieGuide();
    TestSong song;
    song.name = "Zero Song";
    song.competitiveId = kCompetitiveId;
    song.competitiveType = 102;
    writeSongs({song});
    // The best score is saved under the music id, not the challenge id: the challenge shows what
    // was reached in the classic game.
    DataManager::getInstance()->saveBestScore(song.musicId, 87);
    MainGame* play = begin(GameType::ZeroError);
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(slots(play).empty());
    EXPECT_EQ(labels(play->getStartArea()), (std::vector<std::string>{"Zero Song", "Best: 87"}));
}

// The colon joins the best score only when the text does not end in one.
TEST_F(MainGameStartAreaTest, TheBestLabelHasOneColon) {
    finishNewbieGuide();
    // Trailing spaces are skipped when looking for the colon but kept in the label, and the
    // full-width colon counts as well. \"Best: \" stays as it is, while \"Best\" gets a colon and
    // becomes \"Best:87\".
    const struct {
        const char* text;
        const char* label;
    } cases[] = {
        {"Best: ", "Best: 87"},     {"Best:", "Best:87"},           {"Best", "Best:87"},
        {"最高分：", "最高分：87"}, {"最高分：  ", "最高分：  87"}, {"", ":87"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The old screen is left before its text table is replaced. The tables load on first use
        // after writeSongs, so the new text is written ahead of it.
        leavePlayScreen();
        writeFile("English_Json/Text.json",
                  std::string("[{\"ID\": 114, \"Text\": \"") + c.text + "\"}]");
        TestSong song;
        song.competitiveId = kCompetitiveId;
        song.competitiveType = 102;
        writeSongs({song});
        DataManager::getInstance()->saveBestScore(song.musicId, 87);
        MainGame* play = begin(GameType::ZeroError);
        ASSERT_NE(play, nullptr);
        // The best score is the last label, after the song name.
        EXPECT_EQ(labels(play->getStartArea()).back(), c.label);
    }
}

TEST_F(MainGameStartAreaTest, ATapArmsAndDisarmsAnOwnedItem) {
    finishNewbieGuide();
    giveItem(201, 3, false);
    setStyle(STYLE_CLASSIC);
    MainGame* play = start(GameType::Classic);
    ASSERT_NE(play, nullptr);
    eng::ui::Button* slowDown = slot(play, 201);
    ASSERT_NE(slowDown, nullptr);
    // Three pieces are owned but none is armed: the slot shows the unarmed mark, and the child
    // with tag 102 gives the number.
    EXPECT_EQ(markPicture(slowDown), "style_classic_res/Bt_QL_gmwcD.png");
    EXPECT_TRUE(slowDown->getChildByTag(102)->isVisible());
    EXPECT_EQ(dynamic_cast<eng::Label*>(slowDown->getChildByTag(102))->getString(), "3");

    tapSlot(slowDown);
    EXPECT_EQ(markPicture(slowDown), "style_classic_res/Bt_QL_gmwcC.png");
    EXPECT_TRUE(DataManager::getInstance()->isUsingItemWithItemID(201));
    // The same tap works as a switch, so the second one disarms the item and brings the first mark
    // back. Mark and stored state are checked together, since they could drift apart.
    tapSlot(slowDown);
    EXPECT_EQ(markPicture(slowDown), "style_classic_res/Bt_QL_gmwcD.png");
    EXPECT_FALSE(DataManager::getInstance()->isUsingItemWithItemID(201));

    EXPECT_EQ(playedEffects().size(), 2u) << "the button sound at each tap";
    EXPECT_FALSE(play->isStarted()) << "a slot tap is not a tap on the field";
}

TEST_F(MainGameStartAreaTest, AnArmedItemShowsItsMarkFromTheStart) {
    finishNewbieGuide();
    // Armed before the screen is built, so the mark must come from the stored state and not from a
    // tap.
    giveItem(203, 2, true);
    setStyle(STYLE_FINE);
    MainGame* play = start(GameType::HandSpeed);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(markPicture(slot(play, 203)), "image/Bt_QL_gmwc.png");
}

TEST_F(MainGameStartAreaTest, WithNoneOwnedTheSlotSellsAndRefreshesAfterBuying) {
    finishNewbieGuide();
    giveItem(202, 0, false);
    setStyle(STYLE_FINE);
    // The purchase below is paid from these jewels.
    DataManager::getInstance()->setJewel(1000);
    MainGame* play = start(GameType::Classic);
    ASSERT_NE(play, nullptr);
    eng::ui::Button* bonus = slot(play, 202);
    EXPECT_EQ(markPicture(bonus), "ui/Bt_QL_gm.png");
    // With nothing owned the children 101 and 102 are hidden, not absent, so a later refresh can
    // show them again.
    EXPECT_FALSE(bonus->getChildByTag(101)->isVisible());
    EXPECT_FALSE(bonus->getChildByTag(102)->isVisible());

    // With none owned the tap opens the shop and must not arm the item.
    tapSlot(bonus);
    auto* shop = dynamic_cast<ShopItem*>(play->getChildByTag(MainGame::TAG_ITEM_SHOP));
    ASSERT_NE(shop, nullptr);
    auto* text = dynamic_cast<eng::ui::Text*>(shop->getRoot()->getChildByTag(ShopItem::TAG_TEXT));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "50% more experience this game") << "the shop of item 202";
    // One above the HUD's 9999, so the window covers it.
    EXPECT_EQ(shop->getLocalZOrder(), 10000);
    EXPECT_FALSE(DataManager::getInstance()->isUsingItemWithItemID(202));
    stepFrames(5);  // the window has opened

    // The bundle tags are consecutive, and the second bundle holds five pieces.
    eng::Node* fivePack = shop->getRoot()->getChildByTag(ShopItem::TAG_FIRST_BUNDLE + 1);
    tap(windowPoint(fivePack->getChildByTag(ShopItem::TAG_BUNDLE_BUY), eng::Vec2(20, 20)));
    stepFrame();

    EXPECT_EQ(DataManager::getInstance()->getItemNumberWithItemID(202), 5);
    // The slot is refreshed in place: the button fetched before the purchase is still the one on
    // the band.
    EXPECT_TRUE(bonus->getChildByTag(101)->isVisible());
    EXPECT_TRUE(bonus->getChildByTag(102)->isVisible());
    EXPECT_EQ(dynamic_cast<eng::Label*>(bonus->getChildByTag(102))->getString(), "5");
    EXPECT_EQ(markPicture(bonus), "image/Bt_QL_gmwcB.png");
    EXPECT_FALSE(DataManager::getInstance()->isUsingItemWithItemID(202))
        << "a purchase does not arm the item";
}

TEST_F(MainGameStartAreaTest, TheTooltipShowsWhileTheSlotIsPressed) {
    finishNewbieGuide();
    giveItem(203, 1, false);
    MainGame* play = start(GameType::Classic);
    ASSERT_NE(play, nullptr);
    eng::ui::Button* shield = slot(play, 203);

    // Released on the slot: the tooltip goes and the item is armed.
    touchDown(1, slotPoint(shield));
    stepFrame();
    eng::Node* tip = play->getChildByTag(MainGame::TAG_ITEM_TIP);
    ASSERT_NE(tip, nullptr);
    // The tooltip is a child of the play screen, not of the band, and stands just above the band's
    // upper edge at H / 4.
    EXPECT_EQ(tip->getPosition(), eng::Vec2(W / 2, H / 4 + 57));
    touchUp(1);
    stepFrame();
    EXPECT_EQ(play->getChildByTag(MainGame::TAG_ITEM_TIP), nullptr);
    EXPECT_TRUE(DataManager::getInstance()->isUsingItemWithItemID(203));

    // Released away from the slot: the tooltip goes and nothing else happens.
    touchDown(2, slotPoint(shield));
    stepFrame();
    EXPECT_NE(play->getChildByTag(MainGame::TAG_ITEM_TIP), nullptr);
    // Moving off the slot before the release cancels the tap, wherever the press began.
    touchMove(2, eng::Vec2(W / 2, H * 0.75f));
    touchUp(2);
    stepFrame();
    EXPECT_EQ(play->getChildByTag(MainGame::TAG_ITEM_TIP), nullptr);
    // Still armed: a second completed tap would have switched the item off. For the same reason
    // one sound has been played, that of the first press.
    EXPECT_TRUE(DataManager::getInstance()->isUsingItemWithItemID(203));
    EXPECT_EQ(playedEffects().size(), 1u);
}

// Drawable nodes in the order one frame draws them.
class DrawOrder : public eng::Renderer {
  public:
    // Clears the list for every frame, so it holds the nodes of the latest one and not those of
    // earlier frames.
    void beginFrame() override { drawn.clear(); }
    void drawNode(const eng::Node& node, const eng::AffineTransform&) override {
        drawn.push_back(&node);
    }
    // Positions in the order of the nodes drawn inside `ancestor`'s subtree.
    std::vector<size_t> within(const eng::Node* ancestor) const {
        // Climbs from each drawn node to the root and keeps its position once the ancestor is met.
        // The result is in rising order: front is the first part drawn, back the last.
        std::vector<size_t> positions;
        for (size_t i = 0; i < drawn.size(); ++i)
            for (const eng::Node* n = drawn[i]; n; n = n->getParent())
                if (n == ancestor) {
                    positions.push_back(i);
                    break;
                }
        return positions;
    }
    // Plain pointers without ownership, valid as long as the scene keeps these nodes.
    std::vector<const eng::Node*> drawn;
};

TEST_F(MainGameStartAreaTest, TheTooltipIsDrawnAboveTheField) {
    finishNewbieGuide();
    giveItem(201, 1, false);
    MainGame* play = start(GameType::Classic);
    ASSERT_NE(play, nullptr);
    touchDown(1, slotPoint(slot(play, 201)));
    stepFrame();
    const eng::Node* tip = play->getChildByTag(MainGame::TAG_ITEM_TIP);
    ASSERT_NE(tip, nullptr);

    DrawOrder order;
    director().setRenderer(&order);
    stepFrame();
    // The director must not keep a pointer to the local recorder, so the fixture's renderer is put
    // back before any assertion can leave the test.
    director().setRenderer(&renderer());
    const std::vector<size_t> tiles = order.within(play->getTileLayer());
    const std::vector<size_t> tipParts = order.within(tip);
    ASSERT_FALSE(tiles.empty());
    ASSERT_FALSE(tipParts.empty());
    // If the first part of the tooltip comes after the last part of the field, the whole tooltip
    // lies above it.
    EXPECT_GT(tipParts.front(), tiles.back());
    touchUp(1);
}

TEST_F(MainGameStartAreaTest, ALateRefreshAfterTheAreaHasGoneDoesNothing) {
    finishNewbieGuide();
    MainGame* play = start(GameType::Classic);
    ASSERT_NE(play, nullptr);
    ASSERT_NE(play->getTileLayer(), nullptr);
    // The start tap, then the scroll carries the area away.
    const auto* startRow = play->getTileLayer()->getChildren().at(1);
    // Child 0 of the layer is the line holder, so the start row is child 1. The point is the
    // centre of its tile in column 1.
    tap(windowPoint(startRow, eng::Vec2(W / 8, H / 8)));
    stepFrame();
    ASSERT_TRUE(play->isStarted());
    // The limit of two seconds stops the loop if the area never goes; the assertion after it then
    // reports that.
    for (int frame = 0; frame < 120 && play->getStartArea() != nullptr; ++frame)
        stepFrame();
    ASSERT_EQ(play->getStartArea(), nullptr);
    play->updateItem(201);  // must not touch the removed slots
}

}  // namespace
