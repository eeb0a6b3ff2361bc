// One page of the limited-package carousel: what a package holds, its price
// and the time left, and the same page shown for another package.
#include <cstdio>
#include <string>

#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "engine/base/log.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "meta/LimitPackageCarousel.h"
#include "meta/ShopLayer.h"

namespace {

const char* const kPanelImage = "image/Sp_QL_SCDi.png";
const eng::Rect kPanelCaps(40, 40, 40, 40);
const char* const kLimitedBanner = "image/Sp_QL_SCDi02.png";
const char* const kUnlimitedBanner = "image/Sp_QL_SCDi01.png";
const char* const kGemIcon = "image/Sp_QL_HuoBi01.png";
const char* const kGoldIcon = "image/Sp_QL_HuoBi02.png";
const char* const kGemBadge = "image/Sp_QL_SCBX01.png";
const char* const kGoldBadge = "image/Sp_QL_SCBX02.png";
const char* const kBuyImage = "image/Bt_QL_zsgm01.png";
const char* const kItemIcons[3] = {"Icon/Sp_QL_jdnd.png", "Icon/Sp_QL_EXPjc.png",
                                   "Icon/Sp_QL_rc.png"};

constexpr int kGoldHeadline = 1;  // "package_type": gold is the big number
// The banner and the item icons all carry tag -1, so a tag lookup could not tell them apart. The
// banner is the one among them whose picture changes with the package, hence it gets a name to be
// found by.
const char* const kBannerName = "limit banner";

// Places on the panel.
const eng::Vec2 kBannerAt(91, 219);
// Middle of the headline pair, icon plus amount; the x of both is worked out from it in
// showContents.
constexpr float kHeadlineCentreX = 232;
constexpr float kHeadlineY = 242;
const eng::Vec2 kSecondIconAt(132, 179);
const eng::Vec2 kSecondAmountAt(165, 179);
const eng::Vec2 kItemIconAt[3] = {{296, 179}, {132, 121}, {296, 121}};
const eng::Vec2 kItemCountAt[3] = {{331, 179}, {165, 121}, {331, 121}};
const eng::Vec2 kBadgeAt(516, 180);
const eng::Vec2 kBuyAt(516, 82);
const eng::Vec2 kCountdownAt(516, 40.5f);
constexpr float kHeadlineIconScale = 0.9f;
constexpr float kSecondIconScale = 0.8f;
constexpr float kItemIconScale = 0.5f;
constexpr float kHeadlineFontSize = 36;
constexpr float kAmountFontSize = 26;
constexpr float kCountdownFontSize = 24;
constexpr float kBuyTitleSize = 30;

using Carousel = LimitPackageCarousel;
const int kItemCountTags[3] = {Carousel::TAG_ITEM1_COUNT, Carousel::TAG_ITEM2_COUNT,
                               Carousel::TAG_ITEM3_COUNT};

// The text starts empty and is filled later through its tag. The panel holds it once added, so the
// returned pointer is only good while the panel keeps its child.
eng::ui::Text* addText(eng::Node* panel, int tag, float size, eng::Vec2 anchor, eng::Vec2 at) {
    eng::ui::Text* text = eng::ui::Text::create("", "Arial", size);
    text->setTag(tag);
    text->setAnchorPoint(anchor);
    text->setPosition(at);
    panel->addChild(text);
    return text;
}

// A missing picture leaves an empty sprite, so the tags stay in place.
eng::Sprite* addSprite(eng::Node* panel, const char* path, int tag, eng::Vec2 at) {
    eng::Sprite* sprite = eng::Sprite::create(path);
    if (sprite == nullptr) {
        sprite = eng::Sprite::create();
    }
    sprite->setTag(tag);
    sprite->setPosition(at);
    panel->addChild(sprite);
    return sprite;
}

// A tag that is absent or belongs to something other than a text is passed over without a word.
void setText(eng::Node* panel, int tag, int value) {
    if (auto* text = dynamic_cast<eng::ui::Text*>(panel->getChildByTag(tag))) {
        text->setString(std::to_string(value));
    }
}

// Pictures, amounts and items of `package`; the headline pair centred again.
// The banner follows the package too: a slot may pair a limited package with
// an unlimited one.
void showContents(eng::Node* panel, const DataLimitPackage& package) {
    if (auto* banner = dynamic_cast<eng::Sprite*>(panel->getChildByName(kBannerName))) {
        banner->setTexture(package.limit_times != 0 ? kLimitedBanner : kUnlimitedBanner);
    }
    // Only type 1 puts gold first; every other value falls to gems. With gold 5000 and gem 100,
    // type 1 shows 5000 as the headline and 100 as the second amount, with icons and badge swapped
    // to match.
    const bool goldFirst = package.package_type == kGoldHeadline;
    auto* headIcon = dynamic_cast<eng::Sprite*>(panel->getChildByTag(Carousel::TAG_HEADLINE_ICON));
    auto* secondIcon = dynamic_cast<eng::Sprite*>(panel->getChildByTag(Carousel::TAG_SECOND_ICON));
    auto* badge = dynamic_cast<eng::Sprite*>(panel->getChildByTag(Carousel::TAG_BADGE));
    // The three sprites are used unchecked, so the panel must be fully built. Both callers see to
    // that: createPageViewUnit adds them before calling, and updateLimitPackageData looks for the
    // buy button, which is added after them.
    headIcon->setTexture(goldFirst ? kGoldIcon : kGemIcon);
    secondIcon->setTexture(goldFirst ? kGemIcon : kGoldIcon);
    badge->setTexture(goldFirst ? kGoldBadge : kGemBadge);

    setText(panel, Carousel::TAG_HEADLINE_AMOUNT, goldFirst ? package.gold : package.gem);
    setText(panel, Carousel::TAG_SECOND_AMOUNT, goldFirst ? package.gem : package.gold);
    const int items[3] = {package.item1, package.item2, package.item3};
    for (int i = 0; i < 3; ++i) {
        setText(panel, kItemCountTags[i], items[i]);
    }

    // Measured only after the new picture and number are set, as both widths depend on them. The
    // icon is anchored at its left edge and the amount at its right, so they meet without a gap. A
    // 45 wide icon, scale included, and a 75 wide amount make 120: the icon starts at 232 - 60 =
    // 172 and the amount ends at 292.
    eng::Node* amount = panel->getChildByTag(Carousel::TAG_HEADLINE_AMOUNT);
    const float pair = headIcon->getBoundingBox().size.width + amount->getContentSize().width;
    headIcon->setPositionX(kHeadlineCentreX - pair / 2);
    amount->setPositionX(kHeadlineCentreX + pair / 2);

    if (auto* buy = dynamic_cast<eng::ui::Button*>(panel->getChildByTag(Carousel::TAG_BUY_BUTTON))) {
        buy->setTitleText(ShopLayer::priceTitle(package.price));
    }
}

}  // namespace

// Hours are not carried into days, so 90061 seconds reads 25:01:01. The casts match %lld whatever
// type int64_t is on the platform.
std::string LimitPackageCarousel::countdownText(int64_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds % 3600 / 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

// Needs pageView_ in place, as the page takes its size. The page comes back without a parent, and
// the caller has to add it.
eng::ui::Layout* LimitPackageCarousel::createPageViewUnit(int index) {
    const eng::Size size = pageView_->getContentSize();
    eng::ui::Layout* page = eng::ui::Layout::create();
    page->setContentSize(size);

    eng::ui::ImageView* panel = eng::ui::ImageView::create(kPanelImage);
    // Nine-slice drawing lets the panel stretch to the page's size while its corners keep their
    // shape.
    panel->setScale9Enabled(true);
    panel->setCapInsets(kPanelCaps);
    panel->setContentSize(size);
    panel->setTag(TAG_PANEL);
    panel->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    page->addChild(panel);

    // An index outside the list throws here, so callers pass it already wrapped into range.
    const int packageId = packageIds_.at(static_cast<size_t>(index));
    const DataLimitPackage* package = JsonManager::getInstance()->getLimitPackage(packageId);
    if (package == nullptr) {
        // The data layer lists only packages of the table.
        eng::log("LimitPackageCarousel: package %d has no record; its page stays empty",
                 packageId);
        // Such a page has a panel but no buy button, and that is how updateLimitPackageData
        // recognises it later.
        return page;
    }

    // The banner, currency and badge pictures given here are placeholders; showContents sets the
    // ones that suit the package.
    addSprite(panel, kLimitedBanner, -1, kBannerAt)->setName(kBannerName);
    // The x of 0 is provisional for both halves of the headline, until showContents centres the
    // pair.
    addSprite(panel, kGemIcon, TAG_HEADLINE_ICON, eng::Vec2(0, kHeadlineY))
        ->setAnchorPoint(eng::Vec2(0, 0.5f));
    panel->getChildByTag(TAG_HEADLINE_ICON)->setScale(kHeadlineIconScale);
    addText(panel, TAG_HEADLINE_AMOUNT, kHeadlineFontSize, eng::Vec2(1, 0.5f),
            eng::Vec2(0, kHeadlineY));
    addSprite(panel, kGoldIcon, TAG_SECOND_ICON, kSecondIconAt)->setScale(kSecondIconScale);
    addText(panel, TAG_SECOND_AMOUNT, kAmountFontSize, eng::Vec2(0, 0.5f), kSecondAmountAt);
    // The item icons are the same for every package, so they need no tag; only the counts beside
    // them are looked up again.
    for (int i = 0; i < 3; ++i) {
        addSprite(panel, kItemIcons[i], -1, kItemIconAt[i])->setScale(kItemIconScale);
        addText(panel, kItemCountTags[i], kAmountFontSize, eng::Vec2(0, 0.5f), kItemCountAt[i]);
    }
    addSprite(panel, kGemBadge, TAG_BADGE, kBadgeAt);

    eng::ui::Button* buy = eng::ui::Button::create(kBuyImage);
    buy->setTag(TAG_BUY_BUTTON);
    buy->setPosition(kBuyAt);
    buy->setTitleFontSize(kBuyTitleSize);
    panel->addChild(buy);
    eng::ui::Text* countdown =
        addText(panel, TAG_COUNTDOWN, kCountdownFontSize, eng::Vec2(0.5f, 0.5f), kCountdownAt);

    // Must follow the last addChild, because it finds each piece by tag or name.
    showContents(panel, *package);
    // A package that is not on sale keeps its contents on view but loses the button and the
    // countdown, whose text is then left empty.
    const bool onSale = DataManager::getInstance()->isShowLimitPackageID(packageId);
    buy->setVisible(onSale);
    countdown->setVisible(onSale);
    if (onSale) {
        countdown->setString(countdownText(timeLeft(packageId)));
    }
    bindBuyButton(panel, packageId);
    return page;
}

// Reuses the nodes of a built page and swaps only what depends on the package. The countdown text
// is not written here.
void LimitPackageCarousel::updateLimitPackageData(eng::ui::Layout* page, int packageId) {
    eng::Node* panel = page != nullptr ? page->getChildByTag(TAG_PANEL) : nullptr;
    const DataLimitPackage* package = JsonManager::getInstance()->getLimitPackage(packageId);
    // A null page ends up here too, through the null panel. The button test keeps showContents
    // away from a page that was left empty.
    if (panel == nullptr || panel->getChildByTag(TAG_BUY_BUTTON) == nullptr ||
        package == nullptr) {
        eng::log("LimitPackageCarousel: no page to show package %d on", packageId);
        return;
    }
    showContents(panel, *package);
    bindBuyButton(panel, packageId);
}

// Called again whenever a page changes its package: the listener holds the package id by value, so
// an old one would go on buying the package shown before.
void LimitPackageCarousel::bindBuyButton(eng::Node* panel, int packageId) {
    auto* buy = dynamic_cast<eng::ui::Button*>(panel->getChildByTag(TAG_BUY_BUTTON));
    if (buy == nullptr) {
        return;
    }
    const bool onSale = DataManager::getInstance()->isShowLimitPackageID(packageId);
    buy->setTouchEnabled(onSale);
    if (onSale) {
        buy->addTouchEventListener(
            [this, packageId](eng::Ref* sender, eng::ui::Widget::TouchEventType touch) {
                onBuyLimitPackageEvt(sender, touch, packageId);
            });
    } else {
        // Dropping the listener as well as the touch leaves no handler for the previous package on
        // a recycled page.
        buy->addTouchEventListener(nullptr);
    }
}
