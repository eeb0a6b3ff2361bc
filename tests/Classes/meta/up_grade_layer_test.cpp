/*
 * Checks the level-up window: the songs and reward it lists for a level, its banner, and where its
 * close button leads. Most tests store a level and let openAt() build the window on a plain scene,
 * then read labels and sprites back from the reward panel by position and image path. The last
 * test reaches it through the result screen, where the level-up flag opens it. Level, language and
 * style must be set before the window is created, because it is built from them.
 */
#include "meta/UpGradeLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/PlayerTypes.h"
#include "engine/core/director.h"
#include "engine/platform/device.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/label.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture.h"
#include "engine/ui/armature/armature.h"
#include "engine/ui/armature/armature_animation.h"
#include "engine/ui/armature/armature_data_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "over/BaseOver.h"
#include "reward_window_fixture.h"
#include "select/SelectScene.h"

namespace {

const char* const kLevelUpSound = "music/levelup.mp3";

class UpGradeLayerTest : public RewardWindowFixture {
  protected:
    // The window at `level`, added to a plain running scene.
    UpGradeLayer* openAt(int level) {
        // The level goes straight into the store before the window is created, so no experience
        // has to be earned to reach it.
        eng::KeyValueStore::instance().setIntegerForKey("game_lv", level);
        scene_ = eng::Scene::create();
        runScene(scene_);
        UpGradeLayer* window = UpGradeLayer::create();
        if (window != nullptr)
            scene_->addChild(window);
        return window;
    }
    // The reward panel's label standing at `y`, or null.
    static eng::Label* labelAt(eng::Node* panel, float y) {
        // Compares heights exactly, which works because the tests ask for the very values that the
        // window places its labels at. The first match in child order is returned.
        for (eng::Node* child : panel->getChildren()) {
            auto* label = dynamic_cast<eng::Label*>(child);
            if (label != nullptr && label->getPosition().y == y)
                return label;
        }
        return nullptr;
    }
    static std::string imageOf(const eng::Sprite* sprite) {
        // A sprite without a texture gives an empty string, so searching a panel that holds such
        // sprites does not crash.
        return sprite->getTexture() != nullptr ? sprite->getTexture()->getPath() : "";
    }
    // The song rows of the panel, top down: "badge @ y | name @ x".
    static std::vector<std::string> songRows(eng::Node* panel) {
        // Rows are gathered in child order and not sorted by height. The expected lists run from y
        // 182 down to 40, so they also check the order in which the rows were added.
        std::vector<std::string> rows;
        for (eng::Node* child : panel->getChildren()) {
            auto* badge = dynamic_cast<eng::Sprite*>(child);
            // Difficulty badges are recognised by their image path, which leaves out the reward
            // icon and other sprites. The name belonging to a badge is the label at exactly the
            // same height.
            if (badge == nullptr || imageOf(badge).find("YanZouDJ") == std::string::npos)
                continue;
            const eng::Vec2 at = badge->getPosition();
            eng::Label* name = labelAt(panel, at.y);
            // Positions are written as whole numbers, with the name's x multiplied by ten to keep
            // one decimal: 184 + 38 x 0.6 + 5 = 211.8 becomes 2118.
            rows.push_back(
                imageOf(badge) + " @ " + std::to_string(int(at.x)) + "," +
                std::to_string(int(at.y)) + " | " +
                (name ? name->getString() + " @ " + std::to_string(int(name->getPosition().x * 10))
                      : "<no name>"));
        }
        return rows;
    }
    static std::string row(int musicId, int y) {
        // The record is used without a null check, so call this only with songs that Music.json
        // has; 999 below is deliberately never passed in.
        const DataMusic* music = JsonManager::getInstance()->getMusicWithID(musicId);
        // A 38-pixel badge puts its name 38 x 0.6 + 5 to the right of 184.
        return "Icon/Sp_QL_YanZouDJ0" + std::to_string(music->Difficulty) + ".png @ 184," +
               std::to_string(y) + " | " + music->Name + " @ 2118";
    }

    // Looks at direct children only, and gives null once the window has been removed, which is how
    // the last test sees that it closed.
    static UpGradeLayer* windowOn(eng::Node* screen) {
        for (eng::Node* child : screen->getChildren())
            if (auto* window = dynamic_cast<UpGradeLayer*>(child))
                return window;
        return nullptr;
    }

    eng::Scene* scene_ = nullptr;
};

TEST_F(UpGradeLayerTest, ListsUpToThreeSongsOfTheLevelByCatalogueId) {
    // The rows stand out of id order, carry different unlock types and include a song without a
    // record, so sorting, filtering and skipping each have something to act on.
    writeFile("English_Json/Configure.json", R"([
        {"ID": 3004, "MusicID": 101, "Limit": 5, "UnlockType": 1},
        {"ID": 3001, "MusicID": 102, "Limit": 5, "UnlockType": 1},
        {"ID": 3003, "MusicID": 103, "Limit": 5, "UnlockType": 2},
        {"ID": 3002, "MusicID": 104, "Limit": 5, "UnlockType": 0},
        {"ID": 3010, "MusicID": 105, "Limit": 6, "UnlockType": 1},
        {"ID": 3011, "MusicID": 999, "Limit": 6, "UnlockType": 1},
        {"ID": 3012, "MusicID": 106, "Limit": 6, "UnlockType": 1}
    ])");
    DataManager::getInstance()->setStyle(STYLE_FINE);
    struct Case {
        const char* what;
        int level;
        std::vector<std::string> rows;
    };
    // At level 5 the ids 3001, 3002 and 3003 give songs 102, 104 and 103, and 3004 with song 101
    // is left out as the fourth. At level 6 song 999 is skipped without using up a place, so 105
    // and 106 take the top two. The places are 71 apart: 182, 111 and 40.
    const Case cases[] = {
        {"none", 7, {}},
        {"two, past a song without a Music.json record", 6, {row(105, 182), row(106, 111)}},
        {"four: the three lowest ids, whatever opens them",
         5,
         {row(102, 182), row(104, 111), row(103, 40)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UpGradeLayer* window = openAt(c.level);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(songRows(window->getRewardPanel()), c.rows);
        // The reward line stays above the songs.
        ASSERT_NE(window->getRewardIcon(), nullptr);
        EXPECT_EQ(window->getRewardIcon()->getPosition(), eng::Vec2(184, 253));
    }
    EXPECT_TRUE(logged("UpGradeLayer: song 999 has no Music.json record"));
}

// The reward of the new level with its type's icon, fitted to the gold
// coin's size; a type DataManager does not pay, or no row, shows no line.
TEST_F(UpGradeLayerTest, ShowsTheRewardOfTheLevelWithItsTypesIcon) {
    // The row of the level just reached holds the reward to show. Type 4 at level 5 has an amount
    // but is not a type to be shown, and level 6 has no row at all.
    writeFile("English_Json/Grade.json", R"([
        {"Level": 1, "Exp": 100, "Reward_type": 1, "Reward": 0},
        {"Level": 2, "Exp": 100, "Reward_type": 1, "Reward": 100},
        {"Level": 3, "Exp": 100, "Reward_type": 3, "Reward": 30},
        {"Level": 4, "Exp": 100, "Reward_type": 202, "Reward": 2},
        {"Level": 5, "Exp": 100, "Reward_type": 4, "Reward": 500}
    ])");
    struct Case {
        const char* what;
        int style;
        int level;
        const char* icon;  // null: no reward line
        float scale;
        const char* amount;
    };
    // The fine gem is scaled by 48 / 72, about 0.67, to come out as large as the coin. The classic
    // pictures both use 0.8.
    const Case cases[] = {
        {"fine gold", STYLE_FINE, 2, "image/Sp_QL_HuoBi02.png", 1, "x100"},
        {"classic gold", STYLE_CLASSIC, 2, "style_classic_res/Sp_QL_HuoBi02.png", 0.8f, "x100"},
        {"fine gems", STYLE_FINE, 3, "image/Sp_QL_HuoBi04.png", 48.0f / 72, "x30"},
        {"classic gems", STYLE_CLASSIC, 3, "style_classic_res/Sp_QL_HuoBi01.png", 0.8f, "x30"},
        {"a play item: its Item.json icon", STYLE_FINE, 4, "Icon/Sp_QL_EXPjc.png", 0.4f, "x2"},
        {"experience", STYLE_FINE, 5, nullptr, 0, ""},
        {"no Grade.json row", STYLE_CLASSIC, 6, nullptr, 0, ""},
    };
    // Read from the text table instead of being written out, so the check follows the table's
    // wording.
    const std::string heading = JsonManager::getInstance()->getTextString(133);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataManager::getInstance()->setStyle(c.style);
        UpGradeLayer* window = openAt(c.level);
        ASSERT_NE(window, nullptr);
        eng::Node* panel = window->getRewardPanel();
        eng::Sprite* icon = window->getRewardIcon();
        // The heading stands at 318, while the amount shares the height of 253 with the icon.
        eng::Label* title = labelAt(panel, 318);
        // Without a reward the whole line must be missing: icon, heading and amount. The rest of
        // the loop needs an icon, so the case ends here.
        if (c.icon == nullptr) {
            EXPECT_EQ(icon, nullptr);
            EXPECT_EQ(title, nullptr);
            EXPECT_EQ(labelAt(panel, 253), nullptr);
            continue;
        }
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(imageOf(icon), c.icon);
        EXPECT_FLOAT_EQ(icon->getScale(), c.scale);
        EXPECT_EQ(icon->getPosition(), eng::Vec2(184, 253));
        eng::Label* amount = labelAt(panel, 253);
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(amount->getString(), c.amount);
        // The amount starts 0.6 of the drawn icon width plus 5 to the right of the icon's position
        // at 184. For an icon drawn 48 wide that is 184 + 28.8 + 5 = 217.8.
        EXPECT_FLOAT_EQ(amount->getPosition().x,
                        184 + icon->getContentSize().width * c.scale * 0.6f + 5);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getString(), heading);
        EXPECT_EQ(title->getPosition().x, 174);
    }
    EXPECT_TRUE(logged("UpGradeLayer: level 6 has no Grade.json row"));
}

TEST_F(UpGradeLayerTest, TheBannerOfTheLanguageComesInThenLoops) {
    struct Case {
        bool chinese;
        int style;
        const char* banner;
        const char* file;
        const char* close;
        float closeY;
    };
    // The language decides the banner and its file, while the style decides the close button's
    // image and height.
    const Case cases[] = {
        {false, STYLE_FINE, "levelup_en", "Animation/levelup_en.ExportJson", "image/Bt_QL_Back.png",
         0.17f * H},
        {true, STYLE_CLASSIC, "shengji", "Animation/shengji.ExportJson",
         "style_classic_res/Bt_QL_zt_f.png", 0.15f * H},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.banner);
        useChinese(c.chinese);
        DataManager::getInstance()->setStyle(c.style);
        // Empties the list of recorded sounds, so the next call returns just those played by the
        // opening window.
        takeEffects();
        UpGradeLayer* window = openAt(2);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(takeEffects(), std::vector<std::string>{kLevelUpSound});
        eng::ui::Button* close = window->getCloseButton();
        EXPECT_EQ(close->getNormalFile(), c.close);
        EXPECT_EQ(close->getPosition(), eng::Vec2(W / 2, c.closeY));
        // Panel and banner are placed relative to the close button, 65 and 635 above it, so both
        // move with the style's button height.
        EXPECT_FLOAT_EQ(window->getRewardPanel()->getPosition().y, c.closeY + 65);

        eng::ui::Armature* banner = window->getBanner();
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->getArmatureData().name, c.banner);
        EXPECT_EQ(banner->getScale(), 2.0f);
        EXPECT_EQ(banner->getPosition(), close->getPosition() + eng::Vec2(0, 635));
        EXPECT_EQ(banner->getAnimation()->getCurrentMovementID(), "ruhua");
        // The shipped "ruhua" lasts 36 frames; "xunhuan" then loops for good.
        stepFrames(35);
        EXPECT_EQ(banner->getAnimation()->getCurrentMovementID(), "ruhua");
        // Two more frames make 37, just past the 36 of the entrance, so the change is pinned down
        // to within a frame or so.
        stepFrames(2);
        EXPECT_EQ(banner->getAnimation()->getCurrentMovementID(), "xunhuan");
        // Long enough for a movement that played just once to have ended; the loop must still be
        // running.
        stepSeconds(5.0f);
        EXPECT_EQ(banner->getAnimation()->getCurrentMovementID(), "xunhuan");
        EXPECT_TRUE(banner->getAnimation()->isPlaying());

        EXPECT_TRUE(eng::ui::ArmatureDataManager::instance().isFileRegistered(c.file));
        // The animation file stays registered while the window is shown and is given up when the
        // window goes, so the check after removal guards against files piling up.
        window->removeFromParent();
        stepFrame();
        EXPECT_FALSE(eng::ui::ArmatureDataManager::instance().isFileRegistered(c.file));
    }
}

// Opened by the result screen after a game that raised the level: the
// window takes the screen's touches; its close leads a newcomer straight to
// the song list without a sound, anyone else back to the results.
TEST_F(UpGradeLayerTest, TheCloseLeadsANewcomerToTheSongListAndOthersBack) {
    for (bool newcomer : {true, false}) {
        SCOPED_TRACE(newcomer ? "newcomer" : "guide finished");
        setStyle(STYLE_FINE);
        // A newcomer is a player whose guide is not finished, hence the negation.
        DataManager::getInstance()->setFinishNewbieGuide(!newcomer);
        finishClassicGame(kSong, 100, 0);
        // Raised by hand after the game and before the results are shown, because the result
        // screen opens the window according to this flag.
        DataManager::getInstance()->setUpGrade(true);
        BaseOver* screen = showResults();
        ASSERT_NE(screen, nullptr);
        stepFrame();
        UpGradeLayer* window = windowOn(screen);
        ASSERT_NE(window, nullptr);

        eng::Node* back = screen->getLayoutRoot()->getChildByTag(BaseOver::TAG_BACK_BUTTON);
        ASSERT_NE(back, nullptr);
        tapOn(back);
        // Leaves time for a change of scene, so that a tap reaching the covered button would show
        // up in the next check.
        stepSeconds(0.5f);
        EXPECT_EQ(SceneManager::getInstance()->getCurSceneType(), SceneManager::SCENE_OVER)
            << "the results' back button lies under the window";

        // Drops sounds from the earlier steps, so what is counted after the tap belongs to the
        // close button.
        takeEffects();
        tapOn(window->getCloseButton());
        if (newcomer) {
            // Read before time moves on, so that sounds of the song list being opened are not
            // mistaken for the button's.
            EXPECT_TRUE(takeEffects().empty());
            stepSeconds(0.5f);
            EXPECT_EQ(SceneManager::getInstance()->getCurSceneType(), SceneManager::SCENE_SELECT);
            EXPECT_NE(dynamic_cast<SelectScene*>(SceneManager::getInstance()->getCurSceneLayer()),
                      nullptr);
            // SceneManager's record alone could change without the picture changing, so the
            // running scene is compared as well.
            EXPECT_EQ(eng::Director::getInstance()->getRunningScene(),
                      SceneManager::getInstance()->getCurSceneLayer()->getParent());
        } else {
            EXPECT_EQ(takeEffects().size(), 1u) << "the button sound";
            // The window is searched for anew because the pointer from before the tap may no
            // longer be valid. The result screen, in contrast, must be the same object as before
            // and not one built again.
            EXPECT_EQ(windowOn(screen), nullptr);
            EXPECT_EQ(results(), screen);
            EXPECT_EQ(SceneManager::getInstance()->getCurSceneType(), SceneManager::SCENE_OVER);
        }
    }
}

}  // namespace
