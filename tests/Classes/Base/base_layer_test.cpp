/*
 * Checks BaseLayer through a small layer that supplies the panel, texts and button it works on.
 * The heart tests store a heart count and a restore start time, call createHpTime and read the two
 * labels back, moving time by frame steps or by calling updateHpRestore with a large step. The
 * others check the panel's scaling, the close button and the dimming overlay. The state has to be
 * stored before createHpTime runs, because that call fills the labels.
 */
#include "Base/BaseLayer.h"

#include <string>

#include "../shell_fixture.h"
#include "data/DataManager.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"

namespace {

// A 400 x 300 panel at the window's centre holding the heart texts and the
// close button, found by name.
class HeartsLayer : public BaseLayer {
  public:
    static HeartsLayer* create() {
        return eng::createAutoreleased<HeartsLayer>([](HeartsLayer& l) { return l.init(); });
    }
    bool init() override {
        if (!BaseLayer::init()) {
            return false;
        }
        auto* panel = eng::ui::Layout::create();
        panel->setContentSize(eng::Size(400, 300));
        panel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        panel->setPosition(eng::Vec2(320, 568));
        for (const char* name : {"Label_Time", "Label_Total"}) {
            eng::ui::Text* text = eng::ui::Text::create("", "Arial", 24);
            text->setName(name);
            panel->addChild(text);
        }
        auto* closeButton = eng::ui::Button::create("close.png");
        closeButton->setName("close");
        closeButton->setPosition(eng::Vec2(370, 270));
        panel->addChild(closeButton);
        addChild(panel);
        // The root is the panel, not the layer: the scaling tests read its scale, and text() looks
        // the labels up among its children.
        setRoot(panel);
        return true;
    }
    // The cast is unchecked and the lookup result is used directly, so the name must be one of the
    // two labels made in init.
    std::string text(const std::string& name) const {
        return static_cast<eng::ui::Text*>(getRoot()->getChildByName(name))->getString();
    }
};

class BaseLayerTest : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        searchFixtureFolder("base", 1);
        // The picture is written before any layer opens, since init builds the close button from
        // it.
        writeImage("close.png", 40, 40);
        runScene(eng::Scene::create());
    }
    HeartsLayer* open() {
        HeartsLayer* layer = HeartsLayer::create();
        scene()->addChild(layer);
        return layer;
    }
    // Leaves `seconds` until the next heart by moving the start time back. With 300 s per heart
    // and 75 s wanted, the start lies 225 s in the past.
    void setHearts(int hearts, int seconds) {
        DataManager& dm = *DataManager::getInstance();
        eng::KeyValueStore::instance().setIntegerForKey("heart_number", hearts);
        dm.setHpStartTime(dm.getCurSystemTime() - (dm.getHpRestore() - seconds));
    }
};

TEST_F(BaseLayerTest, FullHeartsShowText132WithoutACountdown) {
    HeartsLayer* layer = open();
    layer->createHpTime();
    EXPECT_EQ(layer->text("Label_Total"), "5");
    EXPECT_EQ(layer->text("Label_Time"), "Full");
    // At the cap there is nothing to count down, so the update must not be scheduled at all.
    EXPECT_FALSE(layer->isScheduled("BaseLayer::updateHpRestore"));
}

TEST_F(BaseLayerTest, AStepPastZeroRestartsAtTheFullPeriod) {
    setHearts(2, 75);
    HeartsLayer* layer = open();
    layer->createHpTime();
    EXPECT_EQ(layer->text("Label_Total"), "2");
    EXPECT_EQ(layer->text("Label_Time"), "01:15");
    stepSeconds(1.0f);
    EXPECT_EQ(layer->text("Label_Time"), "01:14");

    // About 74 s are left, so this single step crosses zero. It adds the third heart and the label
    // shows a whole period again, five minutes.
    layer->updateHpRestore(74.4f);
    EXPECT_EQ(layer->text("Label_Total"), "3");
    EXPECT_EQ(layer->text("Label_Time"), "05:00");
}

TEST_F(BaseLayerTest, TheLastHeartStopsTheCountdown) {
    setHearts(4, 2);
    HeartsLayer* layer = open();
    layer->createHpTime();
    stepSeconds(1.0f);
    EXPECT_EQ(layer->text("Label_Time"), "00:01");
    // One second is left, so 1.5 s earns the fifth heart. That reaches the cap, and the timer has
    // to be unscheduled as well as the label changed.
    layer->updateHpRestore(1.5f);
    EXPECT_EQ(layer->text("Label_Total"), "5");
    EXPECT_EQ(layer->text("Label_Time"), "Full");
    EXPECT_FALSE(layer->isScheduled("BaseLayer::updateHpRestore"));
}

TEST_F(BaseLayerTest, WithoutSecondsPerHeartNoCountdownRuns) {
    // 0 s per heart, cap 5.
    searchFixtureFolder("player/zero_rules", 0);
    // The rest means something only if the other rules were really loaded, so the test stops here
    // otherwise.
    ASSERT_EQ(DataManager::getInstance()->getHpRestore(), 0);
    eng::KeyValueStore::instance().setIntegerForKey("heart_number", 3);
    HeartsLayer* layer = open();
    layer->createHpTime();
    EXPECT_EQ(layer->text("Label_Total"), "3");
    // Three hearts are below the cap, so "Full" would be wrong, and with no period there is no
    // time to show either.
    EXPECT_EQ(layer->text("Label_Time"), "");
    EXPECT_FALSE(layer->isScheduled("BaseLayer::updateHpRestore"));
}

TEST_F(BaseLayerTest, ScalesInBehindABlockerAndOutStaying) {
    HeartsLayer* layer = open();
    layer->createBeginWidgetAni();
    EXPECT_FLOAT_EQ(layer->getRoot()->getScale(), 0.01f);
    EXPECT_EQ(layer->getChildrenCount(), 3u);  // overlay, panel, blocker
    // The two spare frames let the scaling finish and the blocker go, which the child count of two
    // confirms.
    stepSeconds(BaseLayer::kScaleSeconds + 2 * kFrame);
    EXPECT_FLOAT_EQ(layer->getRoot()->getScale(), 1.0f);
    EXPECT_EQ(layer->getChildrenCount(), 2u);

    layer->createEndWidgetAni();
    stepSeconds(BaseLayer::kScaleSeconds + 2 * kFrame);
    EXPECT_NEAR(layer->getRoot()->getScale(), 0.01f, 1e-5);
    // The closing animation only shrinks the panel; it does not take the layer off the scene.
    EXPECT_NE(layer->getParent(), nullptr);
}

TEST_F(BaseLayerTest, CloseButtonRemovesTheLayerAtOnce) {
    // The reference keeps the layer alive once it has left the scene, so its parent can still be
    // read.
    eng::RefPtr<HeartsLayer> layer(open());
    layer->createClose();
    // The button's place in the panel is added to the panel's lower left corner (120, 418), which
    // gives (490, 688).
    tap(eng::Vec2(320 - 200 + 370, 568 - 150 + 270));
    EXPECT_EQ(layer->getParent(), nullptr);
}

TEST_F(BaseLayerTest, OverlayDimsUntilItsColourIsSwitchedOff) {
    HeartsLayer* layer = open();
    EXPECT_EQ(layer->getOverlay()->getBackgroundColorOpacity(), 180);
    EXPECT_TRUE(layer->getOverlay()->isTouchEnabled());
    // This clears the colour type, so the overlay itself stays and can still be asked for its
    // state.
    layer->removeLayoutColor();
    EXPECT_EQ(layer->getOverlay()->getBackgroundColorType(),
              eng::ui::Layout::BackgroundColorType::None);
}

}  // namespace
