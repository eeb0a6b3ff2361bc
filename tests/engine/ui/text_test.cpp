/*
 * Checks that a text widget keeps its size, alignment, colour, shadow and font in step with the
 * label that draws it. By default the label's size sets the widget's; after
 * ignoreContentAdaptWithSize(false) the widget's size sets the area the label wraps in. The texts
 * never join the scene and no frame is stepped, so a getter must give the new value right after a
 * setter.
 */
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include "engine/scene/label.h"
#include "support/director_fixture.h"

namespace {

using eng::Size;
using eng::ui::Text;

using TextTest = testing_support::DirectorFixture;

TEST_F(TextTest, FollowsItsLabelsSize) {
    Text* text = Text::create("Score", "Arial", 28);
    ASSERT_NE(text, nullptr);
    eng::Label* label = text->getTextRenderer();
    EXPECT_EQ(text->getContentSize(), label->getContentSize());
    const float shortWidth = text->getContentSize().width;
    text->setString("Score 12345");
    EXPECT_GT(text->getContentSize().width, shortWidth);
    EXPECT_EQ(text->getContentSize(), text->getAutoRenderSize());
    // The label sits at half the widget's width and height, and must be moved again whenever the
    // string changes the size.
    EXPECT_EQ(label->getPosition(),
              eng::Vec2(text->getContentSize().width / 2, text->getContentSize().height / 2));

    text->setFontSize(56);
    EXPECT_FLOAT_EQ(text->getFontSize(), 56);
    EXPECT_EQ(text->getContentSize(), label->getContentSize());
}

TEST_F(TextTest, OwnSizeBecomesTheTextArea) {
    Text* text = Text::create("a few words that wrap", "Arial", 20);
    // Comes before setContentSize, so that the 60 x 200 is kept as the text area and not replaced
    // by the label's own size.
    text->ignoreContentAdaptWithSize(false);
    text->setContentSize(Size(60, 200));
    EXPECT_EQ(text->getContentSize(), Size(60, 200));
    EXPECT_EQ(text->getTextAreaSize(), Size(60, 200));
    EXPECT_GT(text->getTextRenderer()->getStringNumLines(), 1u);

    text->setTextHorizontalAlignment(eng::TextHAlignment::Center);
    text->setTextVerticalAlignment(eng::TextVAlignment::Bottom);
    EXPECT_EQ(text->getTextRenderer()->getHorizontalAlignment(), eng::TextHAlignment::Center);
    EXPECT_EQ(text->getTextRenderer()->getVerticalAlignment(), eng::TextVAlignment::Bottom);
}

TEST_F(TextTest, PassesColourShadowAndFontToTheLabel) {
    Text* text = Text::create("é中", "Arial", 20);
    // Five bytes in UTF-8, but the length counts characters.
    EXPECT_EQ(text->getStringLength(), 2u);
    text->setTextColor(eng::Color4B(1, 2, 3, 4));
    text->enableShadow(eng::Color4B(232, 150, 0, 255), Size(2, -2), 0);
    text->setFontName("Verdana-Bold");
    // Read after the font change, so the checks also show that colour and shadow outlast a new
    // font.
    const eng::Label* label = text->getTextRenderer();
    EXPECT_EQ(label->getTextColor(), eng::Color4B(1, 2, 3, 4));
    EXPECT_TRUE(label->isShadowEnabled());
    EXPECT_EQ(label->getShadowColor(), eng::Color4B(232, 150, 0, 255));
    EXPECT_EQ(label->getShadowOffset(), Size(2, -2));
    EXPECT_EQ(text->getFontName(), "Verdana-Bold");
    text->disableShadow();
    EXPECT_FALSE(label->isShadowEnabled());
}

}  // namespace
