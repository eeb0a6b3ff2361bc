/*
 * Checks the player card's contents and its reaction to touches, without looking at pixels. Each
 * test stores a level and experience, builds a card on a fresh scene, steps frames or sends
 * touches, and then reads the card's nodes by tag. Level, experience, portrait and name live in
 * shared stores that the card reads, so they have to be set before it opens. Tables are replaced
 * through writeFile, which swaps the scene and releases the game's singletons, so a table must be
 * written before the card that should show it is opened.
 */
#include "meta/PlayerLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicOpern.h"
#include "data/PlayerTypes.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/label.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture.h"
#include "engine/ui/layout.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "meta/UserHeadLayer.h"
#include "meta/UserNameLayer.h"
#include "reward_window_fixture.h"

namespace {

// Five levels; level 5 is the top.
const char* const kGrades = R"([
    {"Level": 1, "Icon": "Icon/Sp_QL_Badge1.png", "Res": "First", "Exp": 200, "Reward_type": 1, "Reward": 0},
    {"Level": 2, "Icon": "Icon/Sp_QL_Badge2.png", "Res": "Second", "Exp": 0, "Reward_type": 1, "Reward": 100},
    {"Level": 3, "Icon": "Icon/Sp_QL_Badge3.png", "Res": "Third", "Exp": 300, "Reward_type": 3, "Reward": 30},
    {"Level": 4, "Icon": "Icon/Sp_QL_Badge3.png", "Res": "Fourth", "Exp": 400, "Reward_type": 202, "Reward": 2},
    {"Level": 5, "Icon": "Icon/Sp_QL_Badge4.png", "Res": "Top", "Exp": 100, "Reward_type": 7, "Reward": 9}
])";

// Supplies the five-level table and helpers that find nodes by tag. Lookups that miss return null
// or a marker text, so a wrong card shows up as a failed comparison where the helper can absorb
// it.
class PlayerLayerTest : public RewardWindowFixture {
  protected:
    void SetUp() override {
        // The base goes first because it puts the scratch folder on the search path; only then do
        // the files below win over the shipped ones.
        RewardWindowFixture::SetUp();
        writeFile("English_Json/Grade.json", kGrades);
        // The same rows serve both languages, so a test that switches to Chinese still meets
        // levels 1 to 5.
        writeFile("Chinese_Json/Grade.json", kGrades);
    }

    // The card at `level` with `experience`, on a plain running scene.
    PlayerLayer* openAt(int level, int experience, int style = STYLE_FINE) {
        // Done at every opening, because writeFile may have released the game's singletons since
        // the last one.
        MusicOpern::GetInstance()->loadingInstrumentWithID(101);  // the button sounds
        eng::KeyValueStore::instance().setIntegerForKey("game_lv", level);
        eng::KeyValueStore::instance().setIntegerForKey("game_experience", experience);
        setStyle(style);
        // A new scene for each opening takes the earlier card off the screen, so a pointer from a
        // previous openAt must not be used unless the test retained it.
        scene_ = eng::Scene::create();
        runScene(scene_);
        PlayerLayer* card = PlayerLayer::create();
        if (card != nullptr)
            scene_->addChild(card);
        return card;
    }
    // Searches the direct children of the card's root only, and returns null when the tag is
    // absent.
    static eng::Node* at(const PlayerLayer* card, int tag) {
        return card->getRoot()->getChildByTag(tag);
    }
    // Panel 802 has to exist, hidden or not, as it is used without a check.
    static eng::Node* inReward(const PlayerLayer* card, int tag) {
        return at(card, 802)->getChildByTag(tag);
    }
    static std::string textOf(eng::Node* node) {
        auto* text = dynamic_cast<eng::ui::Text*>(node);
        // The marker differs from an empty string, so a missing node is not mistaken for a blank
        // text.
        return text != nullptr ? text->getString() : "<no text>";
    }
    static std::string imageOf(eng::Node* node) {
        auto* sprite = dynamic_cast<eng::Sprite*>(node);
        // A missing node, a node of another type and a sprite without a texture all read as an
        // empty path.
        return sprite != nullptr && sprite->getTexture() != nullptr ? sprite->getTexture()->getPath()
                                                                    : "";
    }
    static std::vector<std::string> songs(const PlayerLayer* card) {
        return {textOf(inReward(card, 501)), textOf(inReward(card, 502)),
                textOf(inReward(card, 503))};
    }
    // Returns the first Label directly under the root, or null. The layout's own texts are not
    // Labels, so a result means that the card made a separate title.
    static eng::Label* titleLabel(const PlayerLayer* card) {
        for (eng::Node* child : card->getRoot()->getChildren())
            if (auto* label = dynamic_cast<eng::Label*>(child))
                return label;
        return nullptr;
    }
    // A touch from `from` to `to`, and one frame.
    void drag(eng::Vec2 from, eng::Vec2 to) {
        // The finger lifts where the last move left it, so the touch ends at `to`, even when both
        // points are the same.
        touchDown(0, from);
        touchMove(0, to);
        touchUp(0);
        stepFrame();
    }

    // The scene of the latest openAt, kept so that a test can tell whether the card is still on
    // it.
    eng::Scene* scene_ = nullptr;
};

// The bar grows 5 percent a frame up to the target; the text shows the
// experience each step stands for.
TEST_F(PlayerLayerTest, ExperienceBarFillsToTheLevelsShare) {
    struct Case {
        const char* what;
        int level;
        int experience;
        std::vector<float> percents;  // after each of the first frames
        const char* text;             // at the end
        float bar;                    // at the end
    };
    // 75 of 200 is 37.5 percent: seven steps of 5 reach 35, and the eighth is cut to 37.5 and
    // stays there. A needed amount of 0 skips the growth and gives 100 on the first frame. 130 of
    // 100 still starts at 5 and ends capped at 100, while its text keeps the real 130.
    const Case cases[] = {
        {"75 of 200", 1, 75, {5, 10, 15, 20, 25, 30, 35, 37.5f, 37.5f, 37.5f}, "75/200", 37.5f},
        {"none gathered", 1, 0, {0, 0, 0}, "0/200", 0},
        {"needed 0: full at once", 2, 40, {100, 100}, "40/0", 100},
        {"above Exp at the top", 5, 130, {5}, "130/100", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerLayer* card = openAt(c.level, c.experience);
        ASSERT_NE(card, nullptr);
        std::vector<float> shown;
        for (size_t i = 0; i < c.percents.size(); ++i) {
            stepFrame();
            shown.push_back(card->getShownPercent());
        }
        // Exact comparison of floats works here because multiples of 5 and 37.5 have exact binary
        // values.
        EXPECT_EQ(shown, c.percents);
        // Even a full bar takes 20 frames, so 40 more are enough for every case to settle.
        stepFrames(40);
        EXPECT_EQ(card->getExpText()->getString(), c.text);
        EXPECT_FLOAT_EQ(card->getExpBar()->getPercent(), c.bar);
    }
}

TEST_F(PlayerLayerTest, ExperienceTextStepsWithTheBarAndStartsAtZero) {
    PlayerLayer* card = openAt(1, 75);
    ASSERT_NE(card, nullptr);
    // Read before any frame has run: the needed amount is already there, the gathered one still
    // counts from zero.
    EXPECT_EQ(card->getExpText()->getString(), "0/200");
    std::vector<std::string> texts;
    for (int i = 0; i < 8; ++i) {
        stepFrame();
        texts.push_back(card->getExpText()->getString());
    }
    // Five percent of 200 is 10, so each frame adds 10 until the eighth stops at the real 75
    // instead of going on to 80.
    EXPECT_EQ(texts, (std::vector<std::string>{"10/200", "20/200", "30/200", "40/200", "50/200",
                                               "60/200", "70/200", "75/200"}));
}

// Level, badge and title by style and language; what a missing row would
// fill stays hidden.
TEST_F(PlayerLayerTest, ShowsTheLevelItsBadgeAndTitle) {
    PlayerLayer* card = openAt(3, 10, STYLE_CLASSIC);
    ASSERT_NE(card, nullptr);
    // The classic style writes the level with an LV prefix and has neither badge nor title, while
    // the fine style below shows the bare number.
    EXPECT_EQ(textOf(at(card, 401)), "LV3");
    EXPECT_EQ(at(card, 301), nullptr);
    EXPECT_EQ(titleLabel(card), nullptr);

    card = openAt(3, 10, STYLE_FINE);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(textOf(at(card, 401)), "3");
    EXPECT_EQ(imageOf(at(card, 301)), "Icon/Sp_QL_Badge3.png");
    eng::Label* title = titleLabel(card);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Third");
    EXPECT_EQ(title->getFontName(), "fonts/Marker Felt.ttf");
    // The label stands exactly where the layout's text 602 is, and that text is hidden so the
    // title does not appear twice.
    EXPECT_EQ(title->getPosition(), at(card, 602)->getPosition());
    EXPECT_FALSE(at(card, 602)->isVisible());

    useChinese(true);
    card = openAt(3, 10, STYLE_FINE);
    ASSERT_NE(card, nullptr);
    // In Chinese the title goes into the layout's own text, which stays visible, and no label is
    // made.
    EXPECT_EQ(textOf(at(card, 602)), "Third");
    EXPECT_TRUE(at(card, 602)->isVisible());
    EXPECT_EQ(titleLabel(card), nullptr);
}

TEST_F(PlayerLayerTest, HidesWhatAMissingGradeRowWouldFill) {
    // Row 3 is left out on purpose while 4 and 5 remain, so level 3 lacks its own row but still
    // has a next one, and level 2 has its own row but no next one.
    writeFile("English_Json/Grade.json", R"([
        {"Level": 1, "Exp": 100}, {"Level": 2, "Exp": 100}, {"Level": 4, "Exp": 100},
        {"Level": 5, "Exp": 100}
    ])");
    PlayerLayer* card = openAt(3, 50);
    ASSERT_NE(card, nullptr);
    // The frames run past any filling of the bar, so the check also covers a frame update showing
    // a hidden piece again.
    stepFrames(30);
    for (int tag : {301, 401, 602, 603, 10000})
        EXPECT_FALSE(at(card, tag)->isVisible()) << tag;
    EXPECT_EQ(titleLabel(card), nullptr);
    // The reward panel depends on the next level's row, here row 4, not on the missing row of the
    // current level.
    EXPECT_TRUE(at(card, 802)->isVisible());
    EXPECT_TRUE(logged("PlayerLayer: level 3 has no Grade.json row"));

    card = openAt(2, 50);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(at(card, 401)->isVisible());
    EXPECT_FALSE(at(card, 802)->isVisible());
    // A gap after level 2 does not make it the top level, since rows 4 and 5 exist; both the
    // reward and the top-level text stay hidden.
    EXPECT_FALSE(at(card, 604)->isVisible());
}

TEST_F(PlayerLayerTest, NextLevelShowsItsRewardOrTheTopLevelText) {
    // Can be kept for the whole test because nothing below writes a table, which would release it.
    const JsonManager* tables = JsonManager::getInstance();
    struct Case {
        const char* what;
        int level;
        const char* icon;  // null: the layout's
        const char* amount;
    };
    // The reward comes from the row after the player's level: level 1 reads row 2, with type 1 and
    // amount 100, and shows the gold icon with x100. Level 4 reads row 5, whose type 7 has no icon
    // of its own.
    const Case cases[] = {
        {"gold", 1, "ui/Sp_QL_HuoBi02.png", "x100"},
        {"gems", 2, "ui/Sp_QL_HuoBi01.png", "x30"},
        {"an item", 3, "Icon/Sp_QL_EXPjc.png", "x2"},
        {"another type keeps the layout's icon", 4, nullptr, "x9"},
    };
    for (int style : {STYLE_FINE, STYLE_CLASSIC}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(style));
            PlayerLayer* card = openAt(c.level, 0, style);
            ASSERT_NE(card, nullptr);
            EXPECT_TRUE(at(card, 802)->isVisible());
            EXPECT_FALSE(at(card, 604)->isVisible());
            EXPECT_EQ(textOf(inReward(card, 402)), tables->getTextString(112));
            EXPECT_EQ(imageOf(inReward(card, 303)), c.icon ? c.icon : "ui/Sp_QL_HuoBi02.png");
            EXPECT_EQ(textOf(inReward(card, 403)), c.amount);
        }
        // Level 5 has no following row, so the two blocks change places: 802 is hidden and 604
        // shown.
        PlayerLayer* top = openAt(5, 0, style);
        ASSERT_NE(top, nullptr);
        EXPECT_FALSE(at(top, 802)->isVisible());
        EXPECT_TRUE(at(top, 604)->isVisible());
        EXPECT_EQ(textOf(at(top, 604)), tables->getTextString(165));
    }
}

// Songs opening at the next level, numbered by their place among the
// catalogue's common songs.
TEST_F(PlayerLayerTest, NextLevelListsTheSongsItOpens) {
    struct Case {
        const char* what;
        const char* catalogue;
        std::vector<std::string> texts;
    };
    const DataMusic* a = JsonManager::getInstance()->getMusicWithID(101);
    const DataMusic* b = JsonManager::getInstance()->getMusicWithID(102);
    const DataMusic* c3 = JsonManager::getInstance()->getMusicWithID(103);
    ASSERT_TRUE(a && b && c3);
    // The names are copied because the writeFile calls below release the tables that these records
    // belong to.
    const std::string an = a->Name, bn = b->Name, cn = c3->Name;
    // The player is at level 1, so entries with Limit 2 are the ones to list. The first catalogue
    // is out of order and has four of them: the card sorts by ID and fills its three lines. In the
    // last one entry 3 names song 999, which has no record; it takes number 3 but no line, so the
    // next song is shown as 4.
    const Case cases[] = {
        {"four: the first three by id",
         R"([{"ID": 4, "MusicID": 104, "Limit": 2}, {"ID": 1, "MusicID": 101, "Limit": 2},
             {"ID": 3, "MusicID": 103, "Limit": 2}, {"ID": 2, "MusicID": 102, "Limit": 2}])",
         {"1." + an, "2." + bn, "3." + cn}},
        {"none: the layout's texts", R"([{"ID": 1, "MusicID": 101, "Limit": 1}])",
         {"-", "-", "-"}},
        {"a rare song before a listed one is not counted",
         R"([{"ID": 1, "MusicID": 101, "Limit": 1}, {"ID": 2, "MusicID": 102, "Limit": 1, "Type": 3},
             {"ID": 3, "MusicID": 103, "Limit": 2}])",
         {"2." + cn, "-", "-"}},
        {"a rare song opening at the next level is numbered and listed",
         R"([{"ID": 1, "MusicID": 101, "Limit": 1}, {"ID": 2, "MusicID": 102, "Limit": 2, "Type": 3},
             {"ID": 3, "MusicID": 999, "Limit": 2}, {"ID": 4, "MusicID": 103, "Limit": 2}])",
         {"2." + bn, "4." + cn, "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("English_Json/Configure.json", c.catalogue);
        PlayerLayer* card = openAt(1, 0);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(songs(card), c.texts);
    }
    EXPECT_TRUE(logged("PlayerLayer: song 999 has no Music.json record"));
}

TEST_F(PlayerLayerTest, ShowsTheStoredPortraitAndNameAndWhatTheWindowsTellIt) {
    DekaronDataManager::getInstance()->setHeadImageID(103);
    DekaronDataManager::getInstance()->setUserName("Ann");
    for (int style : {STYLE_FINE, STYLE_CLASSIC}) {
        // Both styles use the same picture names, from different folders.
        const std::string folder = style == STYLE_CLASSIC ? "style_classic_res/" : "Icon/";
        PlayerLayer* card = openAt(1, 0, style);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(imageOf(card->getHeadSprite()), folder + "Sp_QL_Head03.png");
        EXPECT_EQ(card->getNameText()->getString(), "Ann");

        card->updateUserHead(105);
        EXPECT_EQ(imageOf(card->getHeadSprite()), folder + "Sp_QL_Head05.png");
        // An unknown id must leave the last good portrait in place, here that of 105, not fall
        // back to the stored 103.
        card->updateUserHead(999);  // no row: the portrait stays
        EXPECT_EQ(imageOf(card->getHeadSprite()), folder + "Sp_QL_Head05.png");
        // updateUserName takes no argument, so the new name has to be stored before the card is
        // told.
        DekaronDataManager::getInstance()->setUserName("Bo");
        card->updateUserName();
        EXPECT_EQ(card->getNameText()->getString(), "Bo");
        // Puts the first name back, as the next style's card is expected to open with it. The
        // portrait needs no such step: updateUserHead changes only the card, and the stored 103
        // remains.
        DekaronDataManager::getInstance()->setUserName("Ann");
    }
}

TEST_F(PlayerLayerTest, NameButtonOpensOneWindowAndASecondTapIsSilent) {
    PlayerLayer* card = openAt(1, 0);
    ASSERT_NE(card, nullptr);
    stepFrames(10);
    // Empties the record of sounds, so the counts below belong to the taps alone.
    takeEffects();
    tapOn(at(card, 702));
    auto* window = dynamic_cast<UserNameLayer*>(card->getChildByTag(1001));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getLocalZOrder(), 99);
    EXPECT_EQ(takeEffects().size(), 1u);
    // The window's overlay swallows every touch; let the second tap reach
    // the card's button, which must not open a second window.
    window->getOverlay()->setTouchEnabled(false);
    tapOn(at(card, 702));
    // The same pointer under the tag means that the window was neither closed nor replaced by the
    // second tap.
    EXPECT_EQ(card->getChildByTag(1001), window);
    EXPECT_TRUE(takeEffects().empty());
}

TEST_F(PlayerLayerTest, PortraitButtonOpensThenRemovesTheWindow) {
    PlayerLayer* card = openAt(1, 0);
    ASSERT_NE(card, nullptr);
    stepFrames(10);
    takeEffects();
    eng::Node* button = at(card, 701);
    tapOn(button);
    auto* window = dynamic_cast<UserHeadLayer*>(card->getChildByTag(1002));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getLocalZOrder(), 99);
    EXPECT_EQ(window->getPosition(), eng::Vec2(0, -150));
    EXPECT_EQ(takeEffects().size(), 1u);
    // Unlike the name window, this one leaves its button within reach, and the same button closes
    // it again, with a sound each time.
    tapOn(button);
    EXPECT_EQ(card->getChildByTag(1002), nullptr);
    EXPECT_EQ(takeEffects().size(), 1u);
    // The second tap removes only the portrait window; the card itself stays on its scene.
    EXPECT_EQ(card->getParent(), scene_);
}

TEST_F(PlayerLayerTest, ATouchEndingOutsideThePanelClosesTheCard) {
    struct Case {
        const char* what;
        eng::Vec2 from, to;
        bool closes;
    };
    const eng::Vec2 inside(W / 2, H / 2), outside(W / 2, 40);
    // The mixed cases show that only the end of the touch decides: a drag from outside to inside
    // keeps the card, and the reverse closes it.
    const Case cases[] = {
        {"inside", inside, inside, false},
        {"began outside, ended inside", outside, inside, false},
        {"outside", outside, outside, true},
        {"began inside, ended outside", inside, outside, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerLayer* card = openAt(1, 0);
        ASSERT_NE(card, nullptr);
        // Closing takes the card off its parent, which could destroy it; the extra reference keeps
        // getParent() callable until the matching release below.
        card->retain();
        stepFrames(10);
        drag(c.from, c.to);
        // Leaves time for the card to close before its parent is checked.
        stepFrames(20);
        EXPECT_EQ(card->getParent() != nullptr, !c.closes);
        card->release();
    }
}

}  // namespace
