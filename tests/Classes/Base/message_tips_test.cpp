/*
 * Drives the message boxes as a player would: each test opens a box through one of the create
 * calls, taps fixed world points, steps frames and then looks at the callbacks and the running
 * scene. The box is found by its tag and not through a returned pointer, so a null result means
 * that it has closed. Only one box can be shown at a time, so a test that opens several must close
 * or remove each before the next. The tap points hold only for the picture sizes written in the
 * set-up.
 */
#include "Base/MessageTips.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/PlayerTypes.h"
#include "engine/scene/label.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "kit_fixture.h"

namespace {

using eng::ui::Widget;

class MessageTipsTest : public KitFixture {
  protected:
    void SetUp() override {
        KitFixture::SetUp();
        // The dialogs take their layout from these pictures, so changing a size here can move the
        // buttons away from the tap points declared below.
        writeImage("test/TipsBg_01.png", 554, 306);
        writeImage("image/dialogBg.png", 548, 326);
        writeImage("style_classic_ui/Sp_QL_tcDiC.png", 480, 300);
        writeImage("style_classic_ui/Bt_QL_xitongdi.png", 200, 80);
        writeImage("ui/Sp_QL_tcDiC.png", 480, 360);
        writeImage("image/Sp_QL_czcg.png", 100, 100);
        writeImage("ui/Bt_QL_ok.png", 200, 80);
        writeImage("ui/Bt_QL_ok_cn.png", 200, 80);
    }

    eng::Node* shownBox() const { return findByTagPath({MessageTips::TAG_MESSAGE_TIPS}); }
    // Every label text of the shown box, depth first.
    std::vector<std::string> texts() const {
        std::vector<std::string> found;
        // The lambda calls itself, which needs a named std::function captured by reference. A node
        // is recorded before its children, so the result follows the tree's order, with the
        // message ahead of the button's caption in the expected lists.
        std::function<void(eng::Node*)> visit = [&](eng::Node* node) {
            if (auto* label = dynamic_cast<eng::Label*>(node))
                found.push_back(label->getString());
            for (eng::Node* child : node->getChildren())
                visit(child);
        };
        if (eng::Node* box = shownBox())
            visit(box);
        return found;
    }
    // A touch-enabled widget under the box that counts its taps.
    void addWidgetBeneath() {
        // Must be called before the box is created, so that the box lies above the panel. Only the
        // Ended event is counted, so one tap adds one however many events it sends.
        auto* panel = eng::ui::Layout::create();
        panel->setContentSize(director().getWinSize());
        panel->setTouchEnabled(true);
        panel->addTouchEventListener([this](eng::Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::Ended)
                ++tapsBeneath;
        });
        scene()->addChild(panel);
    }

    // World points on the boxes, from the picture sizes above and the window
    // centre (320, 568).
    const eng::Vec2 okBoxButton{320, 460};
    // YES and NO lie 137 units to either side of the window's centre line: 320 - 137 = 183 and 320
    // + 137 = 457.
    const eng::Vec2 confirmYes{183, 451};
    const eng::Vec2 confirmNo{457, 451};
    const eng::Vec2 dimmedArea{320, 100};
    const eng::Vec2 insideDialog{320, 650};
    const eng::Vec2 purchaseButton{320, 493};
    int tapsBeneath = 0;
};

TEST_F(MessageTipsTest, OkBoxSitsOnTheRunningSceneAndClosesAfterItsCallback) {
    int oks = 0;
    MessageTips::create("Period over", "", [&] { ++oks; });
    eng::Node* box = shownBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getLocalZOrder(), MessageTips::kZOrder);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Period over", "Ok"}));
    tap(okBoxButton);
    EXPECT_EQ(oks, 1);
    // The closing delay is longer than one stepped frame but over by the second, so the box must
    // survive exactly this step. The callback has already run by then.
    stepFrame();
    EXPECT_NE(shownBox(), nullptr);  // 0.02 s later, not at once
    stepFrame();
    EXPECT_EQ(shownBox(), nullptr);
}

TEST_F(MessageTipsTest, OnlyTheFirstOfTwoBoxesIsShownAndCalledBack) {
    std::vector<std::string> calls;
    MessageTips::create("first", "", [&] { calls.push_back("first"); });
    MessageTips::create("second", "", [&] { calls.push_back("second"); });
    // Two empty callbacks select the toast form, which is turned away like the second box while
    // another one is open.
    MessageTips::create("toast", MessageTips::Callback(), MessageTips::Callback());
    EXPECT_EQ(texts()[0], "first");
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
    tap(okBoxButton);
    // The extra frames give a box that had merely been queued the time to appear, so the null
    // check also shows that the later requests were dropped.
    stepFrames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_EQ(shownBox(), nullptr);
}

TEST_F(MessageTipsTest, DimmingPanelSwallowsTouchesAndOkBoxIgnoresThem) {
    addWidgetBeneath();
    MessageTips::create("", "", MessageTips::Callback());
    // The box has an empty callback and an empty message. The tap must neither reach the panel
    // beneath nor close the box, and the empty message still has a label of its own, the first in
    // the list.
    tap(dimmedArea);
    stepFrames(3);
    EXPECT_EQ(tapsBeneath, 0);
    EXPECT_NE(shownBox(), nullptr);
    EXPECT_EQ(texts()[0], "");
}

TEST_F(MessageTipsTest, ConfirmationRunsTheTappedSideOnly) {
    struct Case {
        eng::Vec2 point;
        int oks;
        int cancels;
    };
    // The second case can open its box only because the first one has closed. If the first stayed,
    // the new request would be ignored and its counts would remain 0.
    for (const Case& c : {Case{confirmYes, 1, 0}, Case{confirmNo, 0, 1}}) {
        int oks = 0, cancels = 0;
        MessageTips::create(
            "Buy it?", [&] { ++oks; }, [&] { ++cancels; });
        tap(c.point);
        stepFrames(2);
        EXPECT_EQ(oks, c.oks);
        EXPECT_EQ(cancels, c.cancels);
        EXPECT_EQ(shownBox(), nullptr);
    }
}

TEST_F(MessageTipsTest, ConfirmationWrapsItsTitleBetweenWords) {
    const std::string title = "Spend 10 gems for gold and go on playing the next song now?";
    MessageTips::create(
        title, [] {}, MessageTips::Callback());
    const eng::Label* label = nullptr;
    std::function<void(eng::Node*)> find = [&](eng::Node* node) {
        if (auto* text = dynamic_cast<eng::Label*>(node); text && text->getString() == title)
            label = text;
        for (eng::Node* child : node->getChildren())
            find(child);
    };
    find(shownBox());
    ASSERT_NE(label, nullptr);
    ASSERT_GT(label->getLines().size(), 1u) << "the title is wider than the box";
    std::string joined;
    // Joining the lines with single spaces restores the title only if each break replaced a space.
    // A break inside "playing" would come back as "pla ying" and fail the comparison.
    for (const eng::LabelLine& line : label->getLines())
        joined += (joined.empty() ? "" : " ") + line.text;
    EXPECT_EQ(joined, title) << "each line ends at a space, never inside a word";
}

TEST_F(MessageTipsTest, OnlyTheFirstPressIsAnswered) {
    using Callback = MessageTips::Callback;
    // The three openers share one signature so that the table can treat them alike. The OK box has
    // no cancel side, so its second argument is dropped. They are named objects because the table
    // holds references to them.
    const std::function<void(Callback, Callback)> okBox = [](Callback ok, Callback) {
        MessageTips::create("Period over", "", ok);
    };
    const std::function<void(Callback, Callback)> confirmation = [](Callback ok, Callback cancel) {
        MessageTips::create("Buy it?", ok, cancel);
    };
    const std::function<void(Callback, Callback)> unlock = [](Callback ok, Callback cancel) {
        MessageTips::createBuyMusic(300, ok, cancel);
    };
    struct Case {
        const char* what;
        const std::function<void(Callback, Callback)>& open;
        eng::Vec2 first, second;
        int oks, cancels;
    };
    const Case cases[] = {
        {"OK twice", okBox, okBoxButton, okBoxButton, 1, 0},
        {"YES twice", confirmation, confirmYes, confirmYes, 1, 0},
        {"YES then NO", confirmation, confirmYes, confirmNo, 1, 0},
        {"NO twice", confirmation, confirmNo, confirmNo, 0, 1},
        {"unlock YES twice", unlock, confirmYes, confirmYes, 1, 0},
        {"unlock NO then YES", unlock, confirmNo, confirmYes, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int oks = 0, cancels = 0;
        c.open([&] { ++oks; }, [&] { ++cancels; });
        tap(c.first);
        // One frame leaves the box in the tree but already closing, which is the moment when a
        // second press could be answered by mistake. In "YES then NO" the late NO must leave the
        // counts at 1 and 0.
        stepFrame();
        ASSERT_NE(shownBox(), nullptr);  // still closing
        tap(c.second);
        stepFrames(2);
        EXPECT_EQ(oks, c.oks);
        EXPECT_EQ(cancels, c.cancels);
        EXPECT_EQ(shownBox(), nullptr);
    }
}

TEST_F(MessageTipsTest, EmptyCancelStillCloses) {
    int oks = 0;
    // An empty cancel with a filled OK callback is still a confirmation; only when both are empty
    // does this call make a toast.
    MessageTips::create(
        "Buy it?", [&] { ++oks; }, MessageTips::Callback());
    tap(confirmNo);
    stepFrames(2);
    EXPECT_EQ(oks, 0);
    EXPECT_EQ(shownBox(), nullptr);
}

TEST_F(MessageTipsTest, FixedLiteralsFollowTheLanguage) {
    struct Case {
        bool chinese;
        std::vector<std::string> okBox, confirmation, unlock;
    };
    const Case cases[] = {
        {false,
         {"m", "Ok"},
         {"Cost Diamond!", "YES", "NO"},
         {"Unlock music 300 golds", "YES", "NO"}},
        {true,
         {"m", "确定"},
         {"确定使用钻石购买", "确定", "取消"},
         {"使用300金币解锁音乐", "确定", "取消"}},
    };
    for (const Case& c : cases) {
        useChinese(c.chinese);
        MessageTips::create("m", "", MessageTips::Callback());
        EXPECT_EQ(texts(), c.okBox);
        // No button is tapped in this test, so the box is removed by hand. Otherwise the next
        // create call would be ignored and the old texts read again.
        scene()->removeChildByTag(MessageTips::TAG_MESSAGE_TIPS);
        // An empty title makes the confirmation show its own fixed question. The OK callback does
        // nothing but must not be empty, or a toast would appear instead.
        MessageTips::create(
            "", [] {}, MessageTips::Callback());
        EXPECT_EQ(texts(), c.confirmation);
        scene()->removeChildByTag(MessageTips::TAG_MESSAGE_TIPS);
        MessageTips::createBuyMusic(
            300, [] {}, [] {});
        EXPECT_EQ(texts(), c.unlock);
        scene()->removeChildByTag(MessageTips::TAG_MESSAGE_TIPS);
    }
}

TEST_F(MessageTipsTest, UnlockClosesOnATapOutsideWithoutCancelling) {
    int oks = 0, cancels = 0;
    MessageTips::createBuyMusic(
        300, [&] { ++oks; }, [&] { ++cancels; });
    // A tap on the dialog itself, away from its buttons, must change nothing. The tap at (320,
    // 100) falls outside and closes the box with neither callback run, so this way out differs
    // from pressing NO.
    tap(insideDialog);
    stepFrames(3);
    ASSERT_NE(shownBox(), nullptr);
    tap(dimmedArea);
    stepFrames(2);
    EXPECT_EQ(shownBox(), nullptr);
    EXPECT_EQ(oks + cancels, 0);
}

TEST_F(MessageTipsTest, UnlockButtonsStillWorkUnderTheOutsidePanel) {
    int oks = 0, cancels = 0;
    MessageTips::createBuyMusic(
        300, [&] { ++oks; }, [&] { ++cancels; });
    tap(confirmYes);
    stepFrames(2);
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(shownBox(), nullptr);
    // The counters are shared by both boxes. The first tap must leave the box closed, or this
    // second one would not open and the cancel count would stay 0.
    MessageTips::createBuyMusic(
        300, [&] { ++oks; }, [&] { ++cancels; });
    tap(confirmNo);
    stepFrames(2);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(shownBox(), nullptr);
}

TEST_F(MessageTipsTest, ToastFadesOutAndLeavesAfterOneAndAHalfSeconds) {
    addWidgetBeneath();
    MessageTips::create("Saved", MessageTips::Callback(), MessageTips::Callback());
    eng::Node* band = shownBox()->getChildByTag(MessageTips::TAG_TOAST_BAND);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->getPosition(), eng::Vec2(320, 568));
    EXPECT_EQ(band->getContentSize(), eng::Size(640, 120));
    EXPECT_EQ(texts(), (std::vector<std::string>{"Saved"}));
    tap(dimmedArea);
    // Unlike the dimmed boxes, the toast lets touches through to what lies beneath it.
    EXPECT_EQ(tapsBeneath, 1);
    // The steps add up to 0.95, 1.25, 1.45 and 1.52 s. The band is still opaque at the first,
    // partly faded at the second, still in the tree at the third and gone at the last, which
    // brackets the end at 1.5 s.
    stepSeconds(0.95f);
    EXPECT_EQ(band->getOpacity(), 255);
    stepSeconds(0.3f);
    EXPECT_GT(band->getOpacity(), 60);
    EXPECT_LT(band->getOpacity(), 200);
    stepSeconds(0.2f);
    ASSERT_NE(shownBox(), nullptr);
    stepSeconds(0.07f);
    EXPECT_EQ(shownBox(), nullptr);
}

TEST_F(MessageTipsTest, PurchaseSuccessRemovesTheStoreBlocker) {
    // The second round has no blocker, so confirming must also work when there is nothing to
    // remove.
    for (bool blocker : {true, false}) {
        if (blocker)
            scene()->addChild(eng::Node::create(), 0, MessageTips::TAG_STORE_BLOCKER);
        MessageTips::create(50);
        EXPECT_EQ(texts(), (std::vector<std::string>{"You have got 50 gems", "Ok"}));
        tap(purchaseButton);
        // Checked before the closing frames are stepped, so the blocker has to go with the tap
        // itself and not with the box.
        EXPECT_EQ(scene()->getChildByTag(MessageTips::TAG_STORE_BLOCKER), nullptr);
        stepFrames(2);
        EXPECT_EQ(shownBox(), nullptr);
    }
}

TEST_F(MessageTipsTest, FineStylePurchaseSuccess) {
    struct Case {
        bool chinese;
        std::string text;
        std::string button;
    };
    const Case cases[] = {
        {false, "You get 50 diamonds,\nThanks for your patronage!", "ui/Bt_QL_ok.png"},
        {true, "您已获得50钻石,\n感谢您的惠顾!", "ui/Bt_QL_ok_cn.png"},
    };
    for (const Case& c : cases) {
        useChinese(c.chinese);
        DataManager::getInstance()->setStyle(STYLE_FINE);
        MessageTips::create(50);
        ASSERT_NE(shownBox(), nullptr);
        // The button's caption is empty in this style because the word is part of the picture, so
        // the language is checked through the picture's file name instead.
        EXPECT_EQ(texts(), (std::vector<std::string>{c.text, ""}));
        // Relies on the order of the tree: the background is the box's first child and the button
        // is the background's last. A child added after the button would make the cast or the file
        // check fail.
        const eng::Node* background = shownBox()->getChildren().front();
        const auto* button = dynamic_cast<eng::ui::Button*>(background->getChildren().back());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getNormalFile(), c.button);
        // The button sits lower in this style: 493 - 32 puts the tap at a height of 461.
        tap(purchaseButton + eng::Vec2(0, -32));
        stepFrames(2);
        EXPECT_EQ(shownBox(), nullptr);
    }
}

}  // namespace
