/*
 * Works out the reward once, credits it while the window is built, then plays a timed show that
 * only reveals what is already paid. In init, drawContents fills gemAmount_ and items_,
 * addContents lays them out hidden and stores the items, creditGems pays the gems and createAni
 * starts the shaking. From there callbacks take over: the shaking ends in onBeginAniEvt, which
 * plays the opening movement, and openBox finishes the show on completion, on the timeout, or
 * directly when there is no usable movement. revealed_ links the two halves by listing the nodes
 * that stay hidden until openBox.
 */
#include "over/RewardWin.h"

#include <algorithm>
#include <string>

#include "BaseScene.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "data/PlayerTypes.h"
#include "engine/action/composite_actions.h"
#include "engine/action/instant_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/ui/armature/armature.h"
#include "engine/ui/armature/armature_animation.h"
#include "engine/ui/armature/armature_data_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"

namespace {

const char* const kArmatureFile = "Animation/baoxiang.ExportJson";
const char* const kArmatureName = "baoxiang";
const char* const kOpeningMovement = "kaixiang";
const char* const kOpenMovement = "xunhuan";
const char* const kRaysImage = "image/Sp_rewardBg.png";
const char* const kFont = "Arial";
constexpr float kAmountFontSize = 64;
constexpr float kGoldFontSize = 32;
// Names the pending timeout, so that openBox cancels exactly the timer onBeginAniEvt scheduled.
const std::string kOpeningTimeoutKey = "RewardWin::openingTimeout";

const eng::Color3B kFineBackground(40, 82, 139);
const eng::Color3B kClassicBackground(127, 127, 127);

struct StyleImages {
    const char* gem;
    float gemScale;
    const char* gold;
    const char* close;
};
const StyleImages kFineImages{"image/Sp_QL_HuoBi04.png", 1.0f, "image/Sp_QL_HuoBi02.png",
                              "ui/Bt_QL_zt_fh.png"};
const StyleImages kClassicImages{"style_classic_res/Sp_QL_HuoBi01.png", 1.5f,
                                 "style_classic_res/Sp_QL_HuoBi02.png",
                                 "style_classic_res/Bt_QL_zt_f.png"};

// The image, or a blank sprite when it cannot be loaded (logged), so the
// layout stays whole.
eng::Sprite* spriteOf(const std::string& path) {
    eng::Sprite* sprite = eng::Sprite::create(path);
    return sprite != nullptr ? sprite : eng::Sprite::create();
}

eng::Label* countLabel(int count) {
    eng::Label* label =
        eng::Label::createWithSystemFont("x" + std::to_string(count), kFont, kAmountFontSize);
    // Anchored at the left edge, half way up, so its position is where the text begins and longer
    // counts grow away from the icon.
    label->setAnchorPoint(eng::Vec2(0, 0.5f));
    return label;
}

// The content size leaves out the node's own scale, so it is multiplied in: a picture 80 wide at
// scale 1.5 gives 60. The scale must be set before this is called.
float halfWidth(const eng::Node* node) {
    return node->getContentSize().width * node->getScaleX() / 2;
}

}  // namespace

RewardWin* RewardWin::create() {
    return eng::createAutoreleased<RewardWin>([](RewardWin& win) { return win.init(); });
}

// Pairs with addArmatureFileInfo in init, so the chest's registered data goes when the window
// does.
RewardWin::~RewardWin() {
    eng::ui::ArmatureDataManager::instance().removeArmatureFileInfo(kArmatureFile);
}

bool RewardWin::init() {
    if (!BaseWin::init()) {
        return false;
    }
    MusicManager::getInstance()->playGetReward();
    const eng::Vec2 centre(winSize_.width / 2, winSize_.height / 2);

    background_ = eng::ui::Layout::create();
    background_->setContentSize(winSize_);
    background_->setBackgroundColorType(eng::ui::Layout::BackgroundColorType::Solid);
    background_->setBackgroundColor(style_ == STYLE_CLASSIC ? kClassicBackground : kFineBackground);
    background_->setTouchEnabled(true);
    addChild(background_);

    // Added before the chest, so the rays turn behind it. They stay hidden until the shaking ends.
    rays_ = spriteOf(kRaysImage);
    rays_->setPosition(centre);
    rays_->setScale(2.0f);
    rays_->setVisible(false);
    addChild(rays_);

    eng::ui::ArmatureDataManager::instance().addArmatureFileInfo(kArmatureFile);
    chest_ = eng::ui::Armature::create(kArmatureName);
    // A missing armature does not fail the window: chest_ stays null, and the later steps test for
    // that and run the show without it.
    if (chest_ != nullptr) {
        chest_->setPosition(centre);
        addChild(chest_);
    }

    // Must run before the next two calls, which read its results, and only once per window, since
    // it adds to items_ without clearing it.
    drawContents();
    addContents();
    creditGems();
    addCloseButton();
    createAni();
    return true;
}

void RewardWin::drawContents() {
    DekaronDataManager* challenges = DekaronDataManager::getInstance();
    // A negative base reward counts as 0. It is set before the box is looked up, so without a box
    // these gems are still shown and credited, with no bonus and no items.
    gemAmount_ = std::max(0, challenges->getCurRewardWithID(kModeId));
    const int boxId = challenges->getStarChallengeBoxID();
    const DataRewardBox* box = JsonManager::getInstance()->getBoxWithID(boxId);
    if (box == nullptr) {
        eng::log("RewardWin: no box %d; the cycle's reward alone", boxId);
        return;
    }
    eng::Random& random = eng::random();
    if (box->Random > 0) {
        gemAmount_ += random.intInRange(0, box->Random);
    }
    for (int draw = 0; draw < box->Num; ++draw) {
        // The remainder is 0, 1 or 2, so a raw value of 7 gives 1 and item 202. The draws are
        // independent, and the same item can come up again.
        const int itemId = kFirstItem + static_cast<int>(random.lrand48() % kItemKinds);
        // A repeated item raises the count of its entry: drawing 202, 201, 202 leaves {202, 2} and
        // {201, 1}. That keeps items_ at no more than kItemKinds entries, which the layouts in
        // addContents depend on.
        auto drawn = std::find_if(items_.begin(), items_.end(), [itemId](const ItemCount& item) {
            return item.itemId == itemId;
        });
        if (drawn == items_.end()) {
            items_.push_back({itemId, 1});
        } else {
            ++drawn->count;
        }
    }
}

// Besides placing the icons and counts, this stores the drawn items in DataManager, so a second
// call would pay them again.
void RewardWin::addContents() {
    const StyleImages& images = style_ == STYLE_CLASSIC ? kClassicImages : kFineImages;
    const float w = winSize_.width;
    const float h = winSize_.height;
    currencyIcon_ = spriteOf(images.gem);
    currencyIcon_->setScale(images.gemScale);
    eng::Label* amount = countLabel(gemAmount_);
    const float iconHalf = halfWidth(currencyIcon_);

    // Where the items go, by how many kinds were drawn; with none the gems
    // stand where the two-item layout puts them.
    std::vector<eng::Vec2> itemPlaces;
    float labelGap = 0;
    if (items_.size() == 1) {
        currencyIcon_->setPosition(eng::Vec2(w / 2 - 150, 0.7f * h));
        itemPlaces = {eng::Vec2(w / 2 + 150, 0.7f * h)};
        labelGap = 5;
    } else if (items_.size() == 3) {
        // Three kinds: the first stands beside the gems, the other two in a row 130 below. In a
        // window 1000 high the rows are at 800 and 670.
        const float y = 0.8f * h;
        currencyIcon_->setPosition(eng::Vec2(w / 2 - 150, y));
        itemPlaces = {eng::Vec2(w / 2 + 150, y), eng::Vec2(w / 2 - 120, y - 130),
                      eng::Vec2(w / 2 + 120, y - 130)};
    } else {
        // Serves no items and two kinds. Moved left by half its width, the gem icon ends at the
        // window's middle and its count starts there. More than three kinds would find no places
        // here, so raising kItemKinds needs another layout.
        const float y = 0.8f * h;
        currencyIcon_->setPosition(eng::Vec2(w / 2 - iconHalf, y));
        if (items_.size() == 2) {
            itemPlaces = {eng::Vec2(w / 2 - 150, y - 130), eng::Vec2(w / 2 + 150, y - 130)};
        }
    }
    // iconHalf includes the icon's scale, so the text starts at the visible right edge, plus the
    // gap.
    amount->setPosition(currencyIcon_->getPosition() + eng::Vec2(iconHalf + labelGap, 0));
    addRevealed(currencyIcon_);
    addRevealed(amount);

    const JsonManager* tables = JsonManager::getInstance();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const ItemCount& item = items_[i];
        const DataItem* record = tables->getItemID(item.itemId);
        // A missing record costs only the picture: the count is still shown and the item still
        // credited below.
        if (record == nullptr) {
            eng::log("RewardWin: item %d has no Item.json record; shown without its icon",
                     item.itemId);
        }
        eng::Sprite* icon = spriteOf(record != nullptr ? record->Icon : "");
        icon->setPosition(itemPlaces[i]);
        eng::Label* label = countLabel(item.count);
        label->setPosition(itemPlaces[i] + eng::Vec2(halfWidth(icon) + labelGap, 0));
        addRevealed(icon);
        addRevealed(label);
        itemSprites_.push_back(icon);
        DataManager::getInstance()->addItemNumberWithItemID(item.itemId, item.count);
    }
    if (!items_.empty()) {
        eng::log("========%d=========", static_cast<int>(items_.size()));
    }
}

void RewardWin::creditGems() {
    auto* screen = dynamic_cast<BaseScene*>(SceneManager::getInstance()->getCurSceneLayer());
    // The early return keeps the two routes apart, so the same gems are not paid once through the
    // top bar and again directly.
    if (screen != nullptr) {
        screen->updateHonorNumber(gemAmount_);
        return;
    }
    // Opened elsewhere: the gems still go into the purse.
    eng::log("RewardWin: the current screen has no top bar; %d gems credited directly", gemAmount_);
    DataManager::getInstance()->addGold(gemAmount_);
}

void RewardWin::addCloseButton() {
    const StyleImages& images = style_ == STYLE_CLASSIC ? kClassicImages : kFineImages;
    closeButton_ = eng::ui::Button::create(images.close);
    // Half the height plus 50 leaves the button's lower edge 50 above the window's bottom: one 80
    // high is centred at 90.
    closeButton_->setPosition(
        eng::Vec2(winSize_.width / 2, closeButton_->getContentSize().height / 2 + 50));
    // Removal can destroy the window and this button with it, so nothing may follow it in the
    // handler. Closing needs no bookkeeping, because the reward was paid in init.
    closeButton_->addClickEventListener([this](eng::Ref*) { removeFromParentAndCleanup(true); });
    addRevealed(closeButton_);
}

// revealed_ holds plain pointers that stay valid because the nodes are also children; one removed
// before openBox would have to leave the list too.
void RewardWin::addRevealed(eng::Node* node) {
    node->setVisible(false);
    addChild(node);
    revealed_.push_back(node);
}

void RewardWin::createAni() {
    if (chest_ == nullptr) {
        // Nothing to shake: the box opens when the shaking would have ended.
        runAction(eng::Sequence::create({eng::DelayTime::create(kShakeSeconds),
                                         eng::CallFunc::create([this] { onBeginAniEvt(); })}));
        return;
    }
    // The steps add up to kShakeSeconds: 13 of 0.08 make 1.04, then 0.15, 0.25, 0.35 and 0.1 bring
    // it to 1.89. Changing a duration means changing that constant, which times the show without a
    // chest.
    std::vector<eng::FiniteTimeAction*> shake{eng::ScaleTo::create(0.08f, 0.6f)};
    for (int i = 0; i < 6; ++i) {
        shake.push_back(eng::ScaleTo::create(0.08f, 0.7f));
        shake.push_back(eng::ScaleTo::create(0.08f, 0.6f));
    }
    shake.push_back(eng::ScaleTo::create(0.15f, 0.55f));
    shake.push_back(eng::ScaleTo::create(0.25f, 0.5f));
    shake.push_back(eng::ScaleTo::create(0.35f, 0.47f));
    shake.push_back(eng::ScaleTo::create(0.1f, 1.3f));
    shake.push_back(eng::CallFunc::create([this] { onBeginAniEvt(); }));
    chest_->runAction(eng::Sequence::create(shake));
}

void RewardWin::onBeginAniEvt() {
    auto* flash = eng::ui::Layout::create();
    // Centred on the window's lower left corner at twice its size, the flash reaches from minus
    // one width to plus one width, and likewise in height, so it covers the whole window. It fades
    // out in half a second.
    flash->setContentSize(eng::Size(winSize_.width * 2, winSize_.height * 2));
    flash->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    flash->setPosition(eng::Vec2(0, 0));
    flash->setBackgroundColorType(eng::ui::Layout::BackgroundColorType::Solid);
    flash->setBackgroundColor(eng::Color3B(255, 255, 255));
    flash->setBackgroundColorOpacity(255);
    addChild(flash);
    flash->runAction(eng::FadeTo::create(0.5f, 0));

    const StyleImages& images = style_ == STYLE_CLASSIC ? kClassicImages : kFineImages;
    eng::Label* gold = eng::Label::createWithSystemFont(
        std::to_string(DataManager::getInstance()->getJewel()), kFont, kGoldFontSize);
    const eng::Size goldSize = gold->getContentSize();
    // Positions are centres: the counter ends 30 from the right edge and 10 below the top, and the
    // coin stands to its left with a gap of 10.
    gold->setPosition(eng::Vec2(winSize_.width - goldSize.width / 2 - 30,
                                winSize_.height - goldSize.height / 2 - 10));
    addChild(gold);
    eng::Sprite* coin = spriteOf(images.gold);
    coin->setPosition(gold->getPosition() -
                      eng::Vec2(goldSize.width / 2 + coin->getContentSize().width / 2 + 10, 0));
    addChild(coin);

    // At 45 degrees a second a full turn takes 8 seconds, repeated for as long as the window
    // stays.
    rays_->setVisible(true);
    rays_->runAction(
        eng::RepeatForever::create(eng::RotateBy::create(1.0f, kRaysDegreesPerSecond)));

    const eng::ui::MovementData* opening =
        chest_ != nullptr ? chest_->getArmatureData().findMovement(kOpeningMovement) : nullptr;
    // A looping movement has no end to wait for, so it is treated like a missing one. Past this
    // check chest_ is known to be non-null.
    if (opening == nullptr || opening->loop) {
        eng::log("RewardWin: the chest has no one-off \"%s\"; the box opens at once",
                 kOpeningMovement);
        openBox();
        return;
    }
    // Set before play, so the end of even a very short movement is reported.
    chest_->getAnimation()->setMovementEventCallback(
        [this](eng::ui::Armature* armature, eng::ui::MovementEventType type,
               const std::string& movement) { onAnimation(armature, type, movement); });
    chest_->getAnimation()->play(kOpeningMovement);
    // A movement that never reports its end does not keep the box shut.
    scheduleOnce([this](float) { openBox(); }, kOpeningTimeoutSeconds, kOpeningTimeoutKey);
}

void RewardWin::onAnimation(eng::ui::Armature*, eng::ui::MovementEventType type,
                            const std::string&) {
    // The movement's name needs no check: the callback is attached only for the opening movement,
    // and openBox removes it before playing the next one.
    if (type == eng::ui::MovementEventType::COMPLETE) {
        openBox();
    }
}

void RewardWin::openBox() {
    // Completion and timeout can both arrive; the first opens the box and the flag makes the other
    // do nothing.
    if (open_) {
        return;
    }
    open_ = true;
    unschedule(kOpeningTimeoutKey);
    if (chest_ != nullptr) {
        chest_->getAnimation()->setMovementEventCallback(nullptr);
        chest_->getAnimation()->play(kOpenMovement);
    }
    for (eng::Node* node : revealed_) {
        node->setVisible(true);
    }
}
