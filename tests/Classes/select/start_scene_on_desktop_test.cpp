// The title screen drawn by the SDL renderer offscreen, as the desktop host's
// --screenshot draws it, in both styles and both languages: every piece must
// put its own pixels on the picture. The pictures are kept next to the test
// program (title_<style>_<language>.png, title_choice_<language>.png).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/PlayerTypes.h"
#include "engine/scene/label.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "select/RowSprite.h"
#include "select/StartScene.h"
#include "support/screen_on_desktop.h"

namespace {

using Picture = testing_support::RgbaPicture;
using testing_support::findImage;
using testing_support::findName;
using testing_support::findTag;
using testing_support::Probe;

// The name ends up in the picture's file name and in the failure trace; the value is what the
// engine is switched to.
struct Language {
    const char* name;
    eng::Language language;
};
const Language kLanguages[] = {{"en", eng::Language::English}, {"zh", eng::Language::Chinese}};

// Holds the player's state for the title itself. The style choice test does not use it, because it
// needs a player who has not chosen yet.
class StartSceneOnDesktop : public testing_support::ScreenOnDesktop {
  protected:
    // The title of a player past the guide with a task to claim, the demo
    // playing for a while.
    StartScene* showTitle(int style) {
        // All of this is stored before the scene is built. The finished guide leads past the style
        // choice, and the sign-in is set after the day's data is updated, so it applies to the
        // current day.
        DataManager* data = DataManager::getInstance();
        data->setFinishNewbieGuide(true);
        data->updateCurDayData();
        data->setCurDaySignIn(true);
        data->setStyle(style);
        // A task that can be claimed is what makes the badge appear, and the badge is one of the
        // probed pieces.
        data->setCanGetTaskWithID(101, true);
        runScene(StartScene::scene());
        stepSeconds(1.5f);
        // Gives null if the scene's first child is not the title, which the caller asserts.
        return dynamic_cast<StartScene*>(scene()->getChildren().front());
    }
};

// Lists the pieces of the fine title, each with a name for the failure message and the node to
// look at. The task button is searched below the body root here, while in the classic style it is
// a direct child of the title.
std::vector<Probe> fineProbes(StartScene* title) {
    eng::Node* task = findTag(title->getBodyRoot(), StartScene::TAG_TASK_BUTTON);
    std::vector<Probe> probes = {
        {"backdrop", findImage(title, "image/Sp_QLStart_Di.png")},
        {"title", findImage(title->getTitleArt(), "image/Sp_QLStart_Biaoti.png")},
        {"start button", findImage(title, "image/Bt_QLStart.png")},
        {"star", findImage(title, "image/Bt_QLStart_Xingxing.png")},
        {"task button", findImage(task, "image/Bt_QLRenWu.png")},
        {"task badge", findTag(task, StartScene::TAG_TASK_BADGE)},
    };
    // The first, a middle and the last bar stand for the whole row.
    for (int key : {1, 8, 16}) {
        RowSprite* lower = title->getLowerBar(key);
        RowSprite* upper = title->getUpperBar(key);
        // A bar is probed through its segment 0, so the check does not depend on how high the demo
        // has pushed it.
        probes.push_back({"lower bar " + std::to_string(key), lower, lower->getSegment(0)});
        probes.push_back({"upper bar " + std::to_string(key), upper, upper->getSegment(0)});
    }
    return probes;
}

std::vector<Probe> classicProbes(StartScene* title) {
    // The blocks of the checker have no tag to find them by, so they are collected by type, in
    // child order. Another colour layer placed directly on the title would change the count and
    // the meaning of the positions.
    std::vector<eng::Node*> blocks;
    for (eng::Node* child : title->getChildren()) {
        if (dynamic_cast<eng::LayerColor*>(child) != nullptr) {
            blocks.push_back(child);
        }
    }
    eng::Node* task = title->getChildByTag(StartScene::TAG_TASK_BUTTON);
    std::vector<Probe> probes = {
        {"task button", findImage(task, "style_classic_res/Bt_QLRenWu.png")},
        {"task badge", findTag(task, StartScene::TAG_TASK_BADGE)},
        {"logo", findImage(title, "style_classic_res/Sp_QLLogo.png")},
        {"start button", findImage(title, "style_classic_res/Bt_QLStart.png")},
        {"keyboard", findImage(title, "style_classic_res/Sp_QL_GQ01.png")},
    };
    // Positions 1 and 2 are read only when there are exactly three blocks. The first block gets no
    // probe.
    if (blocks.size() == 3) {
        probes.push_back({"upper right black quarter", blocks[1]});
        probes.push_back({"lower left black quarter", blocks[2]});
    } else {
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // and the other pieces are still probed.
        ADD_FAILURE() << "the checker has " << blocks.size() << " blocks";
    }
    // The keys come from the title's own lists, so each one gets a probe, however many there are.
    for (size_t i = 0; i < title->getWhiteKeys().size(); ++i) {
        probes.push_back({"white key " + std::to_string(i), title->getWhiteKeys()[i]});
    }
    for (size_t j = 0; j < title->getBlackKeys().size(); ++j) {
        probes.push_back({"black key " + std::to_string(j), title->getBlackKeys()[j]});
    }
    return probes;
}

TEST_F(StartSceneOnDesktop, EveryPieceDrawsInBothStylesAndLanguages) {
    struct Style {
        const char* name;
        int style;
    };
    for (const Language& language : kLanguages) {
        for (const Style& s : {Style{"fine", STYLE_FINE}, Style{"classic", STYLE_CLASSIC}}) {
            SCOPED_TRACE(std::string(s.name) + " " + language.name);
            // Switched before the title is built, so its texts and images are made in this
            // language.
            useLanguage(language.language);
            StartScene* title = showTitle(s.style);
            ASSERT_NE(title, nullptr);
            // The two styles have different pieces. If the wrong title opened, stopping here is
            // clearer than a long list of pieces not found.
            ASSERT_EQ(title->getStyle(), s.style);
            // The picture of the complete screen, against which the single pieces are checked
            // further down.
            std::unique_ptr<Picture> whole = render("whole.png");
            ASSERT_TRUE(whole->loaded());
            // Two styles times two languages leave four files, such as title_fine_en.png.
            EXPECT_TRUE(keep(std::string("title_") + s.name + "_" + language.name + ".png"));
            expectEachDraws(s.style == STYLE_FINE ? fineProbes(title) : classicProbes(title),
                            *whole);
        }
    }
}

TEST_F(StartSceneOnDesktop, TheStyleChoiceDrawsInBothLanguages) {
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.name);
        useLanguage(language.language);
        // No style is stored and the guide is not marked as finished, so the scene opens with the
        // choice. The test only looks and taps nothing, so the second language meets the choice
        // again.
        runScene(StartScene::scene());
        stepSeconds(0.5f);
        StartScene* title = dynamic_cast<StartScene*>(scene()->getChildren().front());
        ASSERT_NE(title, nullptr);
        // The buttons and texts are searched below this root, so nothing elsewhere on the title
        // can be taken for them.
        eng::Node* guide = findName(title, "StartGuide_root");
        auto* classic =
            dynamic_cast<eng::ui::Button*>(findTag(guide, StartScene::TAG_GUIDE_CLASSIC));
        auto* fine = dynamic_cast<eng::ui::Button*>(findTag(guide, StartScene::TAG_GUIDE_FINE));
        // Both casts must succeed, because the probes below ask the buttons for their title nodes.
        ASSERT_NE(classic, nullptr);
        ASSERT_NE(fine, nullptr);
        std::unique_ptr<Picture> whole = render("whole.png");
        ASSERT_TRUE(whole->loaded());
        EXPECT_TRUE(keep(std::string("title_choice_") + language.name + ".png"));
        // Each button is probed twice, for its preview image and for its title. Otherwise a
        // missing text could hide behind an image that draws well.
        expectEachDraws(
            {
                {"card", findImage(guide, "image/Sp_QLGuide_Di.png")},
                {"question", findTag(guide, StartScene::TAG_GUIDE_TITLE)},
                {"hint", findTag(guide, StartScene::TAG_GUIDE_HINT)},
                {"classic preview", findImage(classic, "image/Bt_QLGuide_Classic.png")},
                {"classic title", classic->getTitleRenderer()},
                {"fine preview", findImage(fine, "image/Bt_QLGuide_Fine.png")},
                {"fine title", fine->getTitleRenderer()},
            },
            *whole);
    }
}

}  // namespace
