/*
 * Assembles static tooltips out of a background sprite, labels and icons placed at fixed offsets
 * from the node's origin. Both kinds start with addBackground, which reads the interface style,
 * picks the tint and sets the node's size; only then are the text and icons added on top. A
 * missing background makes the setup fail, while a missing label or icon is simply left out.
 */
#include "Base/ExplainTips.h"

#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/PlayerTypes.h"
#include "data/RuleTableRecords.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"

namespace {

const eng::Color3B kClassicTint(82, 89, 107);
const eng::Color3B kFineTint(116, 85, 255);

// The amount word of a Chinese box tooltip; empty for other ids.
const char* amountWord(int boxId) {
    switch (boxId) {
        case 101:
        case 102:
            return "少量";
        case 103:
        case 104:
            return "中量";
        case 105:
        case 106:
            return "大量";
        default:
            return "";
    }
}

// Icons share one row at y -22, so callers give only the x and the scale.
void addIcon(eng::Node* parent, const char* path, float x, float scale) {
    eng::Sprite* icon = eng::Sprite::create(path);
    if (!icon)
        return;
    icon->setPosition(x, -22);
    icon->setScale(scale);
    parent->addChild(icon);
}

eng::Label* addLabel(eng::Node* parent, const std::string& text, float size) {
    eng::Label* label = eng::Label::createWithSystemFont(text, "Arial", size);
    if (label)
        parent->addChild(label);
    return label;
}

}  // namespace

ExplainTips* ExplainTips::createItemTips(int itemId) {
    return eng::createAutoreleased<ExplainTips>(
        [itemId](ExplainTips& tips) { return tips.initItemTips(itemId); });
}

ExplainTips* ExplainTips::createBoxTips(int boxId) {
    return eng::createAutoreleased<ExplainTips>(
        [boxId](ExplainTips& tips) { return tips.initBoxTips(boxId); });
}

// Has to run before the other children are added, so that the background is drawn beneath them,
// and before style_ is read.
bool ExplainTips::addBackground(const char* path) {
    style_ = DataManager::getInstance()->getStyle();
    background_ = eng::Sprite::create(path);
    if (!background_)
        return false;
    background_->setColor(style_ == STYLE_CLASSIC ? kClassicTint : kFineTint);
    addChild(background_);
    setContentSize(background_->getContentSize());
    return true;
}

bool ExplainTips::initItemTips(int itemId) {
    if (!Node::init() || !addBackground("test/Item_TipsBg.png"))
        return false;
    std::string text;
    if (const DataItem* item = JsonManager::getInstance()->getItemID(itemId))
        text = item->Text;
    else
        eng::log("ExplainTips: no Item.json row for item %d", itemId);
    // The label is created even for an empty text. Its line width is limited to 240, so longer
    // texts wrap instead of running on.
    if (eng::Label* label = addLabel(this, text, 24)) {
        label->setMaxLineWidth(240);
        label->setHorizontalAlignment(eng::TextHAlignment::Left);
    }
    return true;
}

bool ExplainTips::initBoxTips(int boxId) {
    if (!Node::init() || !addBackground("test/Tips_Bg02.png"))
        return false;
    const bool chinese = DataManager::getInstance()->isChinese();
    // The run of spaces in the Chinese sentence leaves the gap in which the amount word is placed
    // below, on the same y of 51. A change to the sentence or its size has to keep the two
    // aligned.
    eng::Label* sentence =
        addLabel(this, chinese ? "额外获得         奖品" : "You may get the following rewards",
                 chinese ? 26 : 18);
    if (sentence) {
        // Anchored at its left edge, so the sentence starts at x -155 in either language, however
        // long it is.
        sentence->setAnchorPoint(eng::Vec2(0, 0.5f));
        sentence->setPosition(-155, 51);
    }
    if (chinese) {
        if (eng::Label* amount = addLabel(this, amountWord(boxId), 26)) {
            amount->setTextColor(eng::Color4B(255, 255, 0, 255));
            amount->setPosition(-17, 51);
        }
    }
    // Only the first icon depends on the style; the other three are shared by both.
    if (style_ == STYLE_CLASSIC)
        addIcon(this, "style_classic_res/Sp_QL_HuoBi01.png", -115, 1);
    else
        addIcon(this, "image/Sp_QL_HuoBi03.png", -115, 1.2f);
    addIcon(this, "Icon/Sp_QL_jdnd.png", -44, 0.6f);
    addIcon(this, "Icon/Sp_QL_EXPjc.png", 26, 0.6f);
    addIcon(this, "Icon/Sp_QL_rc.png", 103, 0.6f);
    return true;
}
