/*
 * Tooltips for items and reward boxes are created under a chosen style or language, then their
 * direct children are read to check texts, pictures, tints and places. Set-up writes the images
 * into the fixture's folder, which is searched first. Style and language live in shared state, so
 * a test that needs a particular one sets it before it creates the tip.
 */
#include "Base/ExplainTips.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/PlayerTypes.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture.h"
#include "kit_fixture.h"

namespace {

class ExplainTipsTest : public KitFixture {
  protected:
    void SetUp() override {
        KitFixture::SetUp();
        // The item tip takes its content size from this background, so the 280 by 120 here is what
        // the size check expects.
        writeImage("test/Item_TipsBg.png", 280, 120);
        writeImage("test/Tips_Bg02.png", 340, 170);
        for (const char* icon :
             {"style_classic_res/Sp_QL_HuoBi01.png", "image/Sp_QL_HuoBi03.png",
              "Icon/Sp_QL_jdnd.png", "Icon/Sp_QL_EXPjc.png", "Icon/Sp_QL_rc.png"})
            writeImage(icon, 60, 60);
    }
    // Looks at direct children only and keeps their order, so an index into the result names a
    // certain label.
    static std::vector<eng::Label*> labels(const eng::Node* tips) {
        std::vector<eng::Label*> found;
        for (eng::Node* child : tips->getChildren())
            if (auto* label = dynamic_cast<eng::Label*>(child))
                found.push_back(label);
        return found;
    }
    // The background is a sprite too and comes first in the result; the icons start at index 1.
    static std::vector<std::string> sprites(const eng::Node* tips) {
        std::vector<std::string> found;
        for (eng::Node* child : tips->getChildren())
            if (auto* sprite = dynamic_cast<eng::Sprite*>(child))
                found.push_back(sprite->getTexture()->getPath());
        return found;
    }
};

TEST_F(ExplainTipsTest, ItemTipShowsTheItemTextOnTheStyleTint) {
    // Written before the first tip is made, so the item table is read from this row. The tip must
    // show its Text and not its Name.
    writeFile("English_Json/Item.json",
              R"([{"ItemID": 201, "Name": "Slow down", "Value": 20, "Text": "Slows the tiles"}])");
    struct Case {
        int style;
        eng::Color3B tint;
    };
    for (const Case& c : {Case{STYLE_CLASSIC, {82, 89, 107}}, Case{STYLE_FINE, {116, 85, 255}}}) {
        DataManager::getInstance()->setStyle(c.style);
        ExplainTips* tips = ExplainTips::createItemTips(201);
        ASSERT_NE(tips, nullptr);
        EXPECT_EQ(tips->getBackground()->getColor(), c.tint);
        EXPECT_EQ(tips->getContentSize(), eng::Size(280, 120));
        const std::vector<eng::Label*> texts = labels(tips);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->getString(), "Slows the tiles");
        EXPECT_EQ(texts[0]->getFontSize(), 24);
        EXPECT_EQ(texts[0]->getMaxLineWidth(), 240);
        EXPECT_EQ(texts[0]->getHorizontalAlignment(), eng::TextHAlignment::Left);
    }
}

TEST_F(ExplainTipsTest, ItemWithoutARowShowsNoTextAndLogs) {
    // A missing row still gives a tip with one label, left empty, and the log line is the only
    // sign of the gap.
    ExplainTips* tips = ExplainTips::createItemTips(299);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(labels(tips)[0]->getString(), "");
    EXPECT_TRUE(logged("no Item.json row for item 299"));
}

TEST_F(ExplainTipsTest, ChineseBoxTipNamesTheAmountInYellow) {
    // This drops the game's singletons as well as switching the language, so it has to come before
    // the tip is created.
    useChinese(true);
    struct Case {
        int boxId;
        const char* word;
    };
    // The word depends on the box number: 101, 104 and 106 each have their own, while 107 gets an
    // empty label and not a missing one.
    for (const Case& c : {Case{101, "少量"}, Case{104, "中量"}, Case{106, "大量"}, Case{107, ""}}) {
        ExplainTips* tips = ExplainTips::createBoxTips(c.boxId);
        ASSERT_NE(tips, nullptr);
        const std::vector<eng::Label*> texts = labels(tips);
        ASSERT_EQ(texts.size(), 2u);
        // The run of spaces leaves a gap in the sentence, and the second label, on the same
        // height, puts the coloured word there.
        EXPECT_EQ(texts[0]->getString(), "额外获得         奖品");
        EXPECT_EQ(texts[0]->getAnchorPoint(), eng::Vec2(0, 0.5f));
        EXPECT_EQ(texts[0]->getPosition(), eng::Vec2(-155, 51));
        EXPECT_EQ(texts[1]->getString(), c.word) << c.boxId;
        EXPECT_EQ(texts[1]->getTextColor(), eng::Color4B(255, 255, 0, 255));
        EXPECT_EQ(texts[1]->getPosition(), eng::Vec2(-17, 51));
    }
}

TEST_F(ExplainTipsTest, EnglishBoxTipHasTheSentenceAndTheClassicIcons) {
    DataManager::getInstance()->setStyle(STYLE_CLASSIC);
    ExplainTips* tips = ExplainTips::createBoxTips(104);
    ASSERT_NE(tips, nullptr);
    const std::vector<eng::Label*> texts = labels(tips);
    // Box 104 has an amount word in Chinese, but the English tip has the sentence alone.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->getString(), "You may get the following rewards");
    EXPECT_EQ(texts[0]->getFontSize(), 18);
    // Comparing the whole list also fixes the order of the children, which lets the last one be
    // taken as the Sp_QL_rc icon below.
    EXPECT_EQ(sprites(tips),
              (std::vector<std::string>{"test/Tips_Bg02.png", "style_classic_res/Sp_QL_HuoBi01.png",
                                        "Icon/Sp_QL_jdnd.png", "Icon/Sp_QL_EXPjc.png",
                                        "Icon/Sp_QL_rc.png"}));
    EXPECT_EQ(tips->getChildren().back()->getPosition(), eng::Vec2(103, -22));
    EXPECT_FLOAT_EQ(tips->getChildren().back()->getScale(), 0.6f);
}

TEST_F(ExplainTipsTest, FineBoxTipUsesTheLargerGemIcon) {
    DataManager::getInstance()->setStyle(STYLE_FINE);
    ExplainTips* tips = ExplainTips::createBoxTips(101);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(sprites(tips)[1], "image/Sp_QL_HuoBi03.png");
    EXPECT_EQ(tips->getBackground()->getColor(), eng::Color3B(116, 85, 255));
}

}  // namespace
