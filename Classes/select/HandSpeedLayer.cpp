/*
 * Builds the entry window of one challenge mode and runs the checks between its start button and
 * the play screen. create() confirms that the mode row exists, then init() fixes price_ and
 * cycleStart_, fills root_ with the rule lines and the button, and adds the ways to close.
 * dressStartButton() draws price_ and startGame() checks the balance against the same field, so
 * the player pays what the button showed. The charge sits in a callback handed to
 * ChallengeStart::enterPlayScreen(), which is reached only after the period and balance checks
 * pass.
 */
#include "select/HandSpeedLayer.h"

#include <algorithm>
#include <string>

#include "Base/MessageTips.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "data/MusicOpern.h"
#include "data/MusicTableRecords.h"
#include "data/PlayerTypes.h"
#include "engine/platform/analytics.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/scale9_sprite.h"
#include "meta/ShopLayer.h"
#include "select/ChallengeStart.h"

namespace {

const char* const kFinePanel = "ui/Sp_QL_tcDiC.png";
const char* const kClassicPanel = "style_classic_ui/Sp_QL_tcDiC.png";
const char* const kFineStart = "ui/Bt_QL_xitongdi02.png";
const char* const kClassicStart = "style_classic_ui/Bt_QL_zt_jx.png";
const char* const kCloseButton = "style_classic_ui/Bt_QL_gb.png";
const char* const kFineGold = "image/Sp_QL_HuoBi02.png";
const char* const kClassicGold = "style_classic_res/Sp_QL_HuoBi02.png";
// Item name sent to analytics; it is not shown in the window, so it does not come from the text
// table.
const char* const kAnalyticsItem = "手速模式次数购买";
const char* const kFont = "Arial";
constexpr float kFontSize = 24;
constexpr float kFreeTitleSize = 28;
constexpr float kGoldScale = 0.8f;
constexpr float kColumnGap = 24;  // between a rule column and what follows it
constexpr float kPriceGap = 4;    // between the classic coin and its price

// Returns a label without a parent, or null when it cannot be made; callers check for null and add
// it to their own node.
eng::Label* faceLabel(const std::string& text, eng::Vec2 position) {
    eng::Label* label = eng::Label::createWithSystemFont(text, kFont, kFontSize);
    if (label != nullptr)
        label->setPosition(position);
    return label;
}

}  // namespace

HandSpeedLayer* HandSpeedLayer::create() {
    // addRuleLines() reads the row's texts without a null check, so a missing row has to end
    // creation here.
    if (ChallengeStart::modeRow(kMode, "HandSpeedLayer") == nullptr)
        return nullptr;
    return eng::createAutoreleased<HandSpeedLayer>([](HandSpeedLayer& win) { return win.init(); });
}

int HandSpeedLayer::priceOfNextStart() {
    DekaronDataManager* dekaron = DekaronDataManager::getInstance();
    if (dekaron->getNumberHandSpeed() > 0)
        return 0;
    const int unit = JsonManager::getInstance()->getInitValueWithID(kPriceUnitId);
    // The count is capped at 9 before 1 is added: 0 bought plays cost 1 unit, 9 cost 10 units, and
    // 25 still cost 10.
    const int steps = std::min(dekaron->getBuyHandSpeedNumber(), kMaxPriceSteps - 1) + 1;
    return unit * steps;
}

bool HandSpeedLayer::init() {
    if (!BaseWin::init())
        return false;
    eng::Sprite* panel = eng::Sprite::create(style_ == STYLE_CLASSIC ? kClassicPanel : kFinePanel);
    if (panel == nullptr)
        return false;  // the texture cache logged the path
    panel->setPosition(eng::Vec2(winSize_.width / 2, winSize_.height / 2));
    addChild(panel);
    setRoot(panel);

    // The order matters: the helpers below add to root_, so setRoot() comes first, and
    // dressStartButton() reads price_, so the price is set before the button is made.
    price_ = priceOfNextStart();
    addRuleLines();
    addStartButton();
    cycleStart_ = DekaronDataManager::getInstance()->getDekaronStartTimeWithID(kMode);

    eng::ui::Button* close = eng::ui::Button::create(kCloseButton);
    close->setPosition(eng::Vec2(445, 281));
    panel->addChild(close, 0, TAG_CLOSE_BUTTON);
    createClose();
    createBeginAni();

    addOutsideTapClose();
    return true;
}

void HandSpeedLayer::addRuleLines() {
    const DataDekaronMode* mode = JsonManager::getInstance()->getDekaronModeWithID(kMode);
    // Entries alternate left, right, left, right; the choice of width in the loop relies on this
    // order.
    const struct {
        const std::string& text;
        eng::Vec2 position;
    } lines[] = {{mode->explain, {48, 227}},
                 {mode->explain2, {288, 227}},
                 {mode->explain3, {48, 178}},
                 {mode->explain4, {288, 178}}};
    // A long line is scaled down to its column, so it never runs off the panel.
    const float columnWidth[] = {lines[1].position.x - lines[0].position.x - kColumnGap,
                                 root_->getContentSize().width - lines[1].position.x - kColumnGap};
    int column = 0;
    for (const auto& line : lines) {
        // Even entries take the left width, 288 - 48 - 24 = 216, and odd ones the right. The
        // counter advances before the null check, so a label that fails does not shift the widths
        // of the later ones.
        const float width = columnWidth[column++ % 2];
        eng::Label* label = faceLabel(line.text, line.position);
        if (label == nullptr)
            continue;
        label->setAnchorPoint(eng::Vec2(0, 0.5f));
        if (label->getContentSize().width > width)
            label->setScale(width / label->getContentSize().width);
        root_->addChild(label);
    }
}

void HandSpeedLayer::addStartButton() {
    startButton_ = eng::ui::Button::create(style_ == STYLE_CLASSIC ? kClassicStart : kFineStart);
    startButton_->setPosition(eng::Vec2(240, 85));
    root_->addChild(startButton_);
    dressStartButton();
    startButton_->addTouchEventListener(
        [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            onStartEvt(sender, type);
        });
}

void HandSpeedLayer::dressStartButton() {
    const std::string& play = JsonManager::getInstance()->getTextString(kPlayText);
    const bool classic = style_ == STYLE_CLASSIC;
    // A free start shows neither coin nor price. The fine style writes the play text as the
    // button's title; the classic style leaves its image as it is.
    if (price_ == 0) {
        if (!classic) {
            startButton_->setTitleText(play);
            startButton_->setTitleFontSize(kFreeTitleSize);
        }
        return;
    }
    eng::Node* face = startButton_->getRendererNormal();
    const eng::Vec2 goldAt = classic ? eng::Vec2(144, 24) : eng::Vec2(174, 50);
    eng::Sprite* gold = eng::Sprite::create(classic ? kClassicGold : kFineGold);
    if (gold != nullptr) {
        gold->setScale(kGoldScale);
        gold->setPosition(goldAt);
        face->addChild(gold);
    }
    eng::Label* price = faceLabel(std::to_string(price_), classic ? goldAt : eng::Vec2(213, 50));
    if (price == nullptr)
        return;
    face->addChild(price);
    // The fine style has fixed places for the play text, coin and price, so nothing is measured
    // and the work ends here.
    if (!classic) {
        if (eng::Label* label = faceLabel(play, eng::Vec2(102, 50)))
            face->addChild(label);
        return;
    }
    // Coin and price side by side, the pair centred where the coin alone would stand.
    price->setAnchorPoint(eng::Vec2(0, 0.5f));
    // The content size ignores the sprite's scale, so the scale is applied again. A coin 50 wide
    // counts as 40; with the gap of 4 and a price 36 wide the pair is 80, so left = 144 - 40 =
    // 104, the coin's centre is 124 and the price starts at 148. A missing coin counts as 0.
    const float coinWidth = gold != nullptr ? gold->getContentSize().width * kGoldScale : 0;
    const float left = goldAt.x - (coinWidth + kPriceGap + price->getContentSize().width) / 2;
    if (gold != nullptr)
        gold->setPositionX(left + coinWidth / 2);
    price->setPositionX(left + coinWidth + kPriceGap);
}

void HandSpeedLayer::onStartEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::Ended)
        return;
    MusicManager::getInstance()->playButton();
    startGame();
}

void HandSpeedLayer::startGame() {
    const DataDekaronMode* mode = JsonManager::getInstance()->getDekaronModeWithID(kMode);
    // A row that cannot be found is treated like a period that is over. This check precedes the
    // gold check, so an expired mode never sends the player to the shop.
    if (mode == nullptr || ChallengeStart::isPeriodOver(*mode, cycleStart_)) {
        MessageTips::create(
            JsonManager::getInstance()->getTextString(ChallengeStart::kPeriodOverText), "",
            [this] { createCloseAni(); });
        return;
    }
    DataManager* data = DataManager::getInstance();
    // A balance equal to the price is enough.
    if (data->getJewel() < price_) {
        ShopLayer::openOnShortage(ShopLayer::SHOP_GOLD, TAG_GOLD_SHOP, 0);
        return;
    }
    DekaronDataManager* dekaron = DekaronDataManager::getInstance();
    dekaron->setGameType(GameType::HandSpeed);
    MusicOpern::GetInstance()->initAnalyticalData();
    MusicOpern::GetInstance()->analyticalData();
    // Copied to a local so that the callback captures the number and not this.
    const int price = price_;
    // The play screen replaces this window, so nothing of it is used below.
    ChallengeStart::enterPlayScreen([price, data, dekaron] {
        data->addJewel(-price);
        eng::Analytics::instance().itemPurchase(kAnalyticsItem, 1, price);
        // Free starts must not raise the price. With a unit of 100 and two bought plays this start
        // costs 300; the count then becomes 3 and the next window asks 400, unless free plays are
        // available again.
        if (price > 0)
            dekaron->addBuyHandSpeedNumber(1);
    });
}
