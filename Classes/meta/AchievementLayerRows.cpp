// The achievements screen's rows in both looks: stage text, reward, and the
// claim button or the progress ring.
#include <algorithm>
#include <cstdio>

#include "Base/CListView.h"
#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "engine/action/composite_actions.h"
#include "engine/action/progress_actions.h"
#include "engine/base/log.h"
#include "engine/scene/label.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "meta/AchievementLayer.h"
#include "meta/RewardIcon.h"

namespace {

// Fine row.
const char* const kRowImage = "image/Sp_QL_cjDi.png";
const char* const kTitlePlateImage = "image/Sp_QL_cjziDi.png";
const char* const kTitleIconImage = "image/Sp_QL_cj_icon.png";
const char* const kRewardPlateImage = "ui/Sp_QL_cjzsDi.png";
const char* const kGoldImage = "ui/Sp_QL_HuoBi02.png";
const char* const kGemImage = "ui/Sp_QL_HuoBi01.png";
const char* const kClaimImage = "image/Bt_QL_get.png";
const char* const kRingImage = "ui/Sp_QL_cjjd.png";
constexpr float kRowHeight = 112;
// Fine row positions are in the coordinates of the piece's parent. The plates, the claim button
// and the ring sit in the background picture, while the title icon, the stage text, the reward
// icon and the amount sit in their plate, so moving a plate takes its contents along.
const eng::Vec2 kTitlePlateAt(174, 56);
const eng::Vec2 kTitleIconAt(30, 28.5f);
const eng::Vec2 kStageTextAt(189, 28.5f);
constexpr float kStageFontSize = 22;
// Longer texts wrap beside the plate's icon: other languages at a smaller
// size, Chinese only when it would run over the icon.
constexpr float kStageTextWidth = 250;
constexpr float kStageSmallFontSize = 18;
const eng::Vec2 kRewardPlateAt(427, 56);
const eng::Vec2 kRewardIconAt(60, 13.5f);
const eng::Vec2 kAmountAt(113.5f, 13.5f);
constexpr float kAmountFontSize = 24;
const eng::Vec2 kClaimAt(557, 56);
const eng::Vec2 kRingAt(556, 56);
const eng::Color3B kRingTrackColor(76, 111, 224);
const eng::Color3B kRingColor(128, 229, 255);

// Classic row.
const char* const kClassicRowImage = "style_classic_res/Sp_QL_cjDi.png";
const char* const kClassicGoldImage = "style_classic_res/Sp_QL_HuoBi02.png";
const char* const kClassicGemImage = "style_classic_res/Sp_QL_HuoBi01.png";
const char* const kClassicClaimImage = "style_classic_res/Bt_QL_getJ.png";
const char* const kClassicRingTrackImage = "style_classic_res/Bt_QL_getC.png";
const char* const kClassicRingImage = "style_classic_res/Bt_QL_getD.png";
constexpr float kClassicRowHeight = 110;
constexpr float kClassicMiddle = 55;
constexpr float kClassicStageX = 80;
// The stage text wraps before the reward icon.
constexpr float kClassicStageWidth = 310;
constexpr float kClassicIconX = 419;
constexpr float kClassicAmountX = 456;

// Both rows.
constexpr float kValueFontSize = 20;
const eng::Color4B kValueColor(128, 229, 255, 255);
// Item icons are drawn large; every reward icon is fitted into this square.
constexpr float kRewardIconSide = 44;
// In percent points, not pixels or degrees: an entry at 40 percent sweeps to 45 and comes back to
// 40.
constexpr float kRingOvershoot = 5;
constexpr float kRingSettle = 0.1f;
constexpr float kFullRing = 100;

// The stage a row shows: the current one, or the last one past the end.
struct ShownStage {
    // Points into the record's own stage list and is not owned. Null means there is nothing to
    // show, and buildRow then makes no row.
    const RewardData* stage = nullptr;
    // Takes precedence over the entry's percent: a finished row gets the full ring and no claim
    // button even at 100 percent.
    bool finished = false;
};

// Maps the entry's stage index, counted from 0, to the stage to draw. With three stages, index 2
// gives the third stage unfinished, and index 3 gives the third stage again but finished. A
// missing record, an empty stage list or a negative index gives a null stage, which keeps the
// indexing below in range.
ShownStage shownStage(const AchievementSortData& entry) {
    const DataAchievement* record = JsonManager::getInstance()->getAchievementWithID(entry.id);
    if (record == nullptr || record->stages.empty() || entry.stage < 0) {
        return {};
    }
    const int count = static_cast<int>(record->stages.size());
    if (entry.stage >= count) {
        return {&record->stages[count - 1], true};
    }
    return {&record->stages[entry.stage], false};
}

// Adds the picture for a reward type to `parent`, at a position in the parent's coordinates. When
// the type has no path or the picture cannot be loaded, nothing is added and the caller carries
// on, so the row still shows its amount.
void addRewardIcon(eng::Node* parent, int rewardType, bool classic, eng::Vec2 at) {
    const std::string path =
        rewardIconPath(rewardType, classic ? RewardPictures{kClassicGoldImage, kClassicGemImage, ""}
                                           : RewardPictures{kGoldImage, kGemImage, ""});
    eng::Sprite* icon = path.empty() ? nullptr : eng::Sprite::create(path);
    if (icon == nullptr) {
        return;
    }
    const eng::Size size = icon->getContentSize();
    // The longer side decides the scale, so the proportions stay: an 88 by 60 picture is scaled by
    // 0.5 to 44 by 30. Pictures that already fit keep their size and are not enlarged.
    const float side = std::max(size.width, size.height);
    if (side > kRewardIconSide) {
        icon->setScale(kRewardIconSide / side);
    }
    icon->setTag(AchievementLayer::TAG_REWARD_ICON);
    icon->setPosition(at);
    parent->addChild(icon);
}

// Shared by the stage, amount and value texts. The returned label already belongs to `parent` and
// is handed back only for further styling; it is null when it could not be made, so callers test
// it first.
eng::Label* addLabel(eng::Node* parent, const std::string& text, float fontSize, eng::Vec2 at,
                     int tag) {
    eng::Label* label = eng::Label::createWithSystemFont(text, "Arial", fontSize);
    if (label != nullptr) {
        label->setTag(tag);
        label->setPosition(at);
        parent->addChild(label);
    }
    return label;
}

std::string amountText(int amount) {
    // Sixteen characters hold any 32-bit amount: the longest result, a plus sign before
    // -2147483648, takes 12 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "+%d", amount);
    return text;
}

// The ring over its track: empty, then swept to the entry's percent,
// overshooting a little before it settles; full for a finished entry.
eng::ProgressTimer* addRing(eng::Node* parent, const char* path, eng::Vec2 at,
                            const AchievementSortData& entry, bool finished) {
    eng::ProgressTimer* ring = eng::ProgressTimer::create(eng::Sprite::create(path));
    if (ring == nullptr) {
        return nullptr;
    }
    ring->setType(eng::ProgressTimer::Type::kRadial);
    ring->setTag(AchievementLayer::TAG_RING);
    ring->setPosition(at);
    // An unfinished ring has to start at 0 because the sweep below runs from the current
    // percentage. A finished one is set to 100 at once and gets no action.
    ring->setPercentage(finished ? kFullRing : 0);
    parent->addChild(ring);
    // At 0 percent no action is run; otherwise the ring would swing out to 5 and back although
    // nothing has been counted.
    if (!finished && entry.percent > 0) {
        ring->runAction(eng::Sequence::create(
            {eng::ProgressTo::create(entry.percent / 100, entry.percent + kRingOvershoot),
             eng::ProgressTo::create(kRingSettle, entry.percent)}));
    }
    return ring;
}

// Shows the entry's raw count, not its percent. Both rows call this after adding the ring, so the
// number is drawn over it.
void addValueText(eng::Node* parent, const AchievementSortData& entry, eng::Vec2 at) {
    if (eng::Label* value = addLabel(parent, std::to_string(entry.value), kValueFontSize, at,
                                     AchievementLayer::TAG_VALUE_TEXT)) {
        value->setTextColor(kValueColor);
    }
}

// The row's panel with its background at the middle; null without the picture.
eng::ui::Layout* rowPanel(float width, float height, const char* background,
                          eng::Sprite** backgroundOut) {
    eng::ui::Layout* panel = eng::ui::Layout::create();
    panel->setContentSize(eng::Size(width, height));
    panel->setPosition(eng::Vec2(width / 2, height / 2));
    // Callers use the sprite handed out without a test. With no picture, an empty sprite of the
    // panel's size takes its place, so the children's coordinates and the width the classic row
    // reads from it still hold.
    eng::Sprite* sprite = eng::Sprite::create(background);
    if (sprite == nullptr) {
        sprite = eng::Sprite::create();  // the pieces keep their places
        sprite->setContentSize(eng::Size(width, height));
    }
    sprite->setPosition(width / 2, height / 2);
    panel->addChild(sprite);
    *backgroundOut = sprite;
    return panel;
}

}  // namespace

// Picks the stage and the look, then hands the stage's text and reward to the matching builder.
// `row` is only passed through, to end up in the claim button's listener.
eng::ui::Widget* AchievementLayer::buildRow(const AchievementSortData& entry,
                                            eng::ui::Widget* row) {
    const ShownStage shown = shownStage(entry);
    if (shown.stage == nullptr) {
        eng::log("AchievementLayer: achievement %d has no stage %d", entry.id, entry.stage);
        return nullptr;
    }
    const RewardData& stage = *shown.stage;
    if (style_ == STYLE_CLASSIC) {
        return createListUnit2(entry, stage.Content, stage.Reward_type, stage.Reward, row);
    }
    return createListUnit(entry, stage.Content, stage.Reward_type, stage.Reward, row);
}

void AchievementLayer::bindClaim(eng::ui::Widget* button, int achievementId,
                                 eng::ui::Widget* content, eng::ui::Widget* row) {
    // The listener must name the widget that sits in the list. For a new row that is the content
    // itself; for replacement content it is the existing row, since the content is merely its
    // child. The button lives inside that widget in both cases, so the raw pointer kept by the
    // listener refers to one of the button's own ancestors.
    eng::ui::Widget* claimed = row != nullptr ? row : content;
    button->setTag(TAG_CLAIM_BUTTON);
    // The listener forwards every touch phase; onGetRewardEvt picks out the one that counts. The
    // achievement's id is captured by value because `entry` is a reference that need not outlive
    // the building of the row.
    button->addTouchEventListener(
        [this, achievementId, claimed](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            onGetRewardEvt(sender, type, achievementId, claimed);
        });
}

eng::ui::Widget* AchievementLayer::createListUnit(const AchievementSortData& entry,
                                                  const std::string& stageText, int rewardType,
                                                  int amount, eng::ui::Widget* row) {
    // Worked out again from the entry, since the parameters carry the stage's text and reward but
    // not whether it is past the end. The caller must therefore pass the text and reward of the
    // stage that shownStage gives for this same entry.
    const bool finished = shownStage(entry).finished;
    eng::Sprite* background = nullptr;
    // The width comes from the list, so list_ must be set before any row is built. The classic
    // builder depends on this too.
    eng::ui::Layout* panel =
        rowPanel(list_->getContentSize().width, kRowHeight, kRowImage, &background);

    // A plate whose picture is missing takes its contents with it: without this one the row has no
    // title icon and no stage text, but the reward and the claim button or ring are still built.
    if (eng::Sprite* plate = eng::Sprite::create(kTitlePlateImage)) {
        plate->setPosition(kTitlePlateAt);
        background->addChild(plate);
        if (eng::Sprite* icon = eng::Sprite::create(kTitleIconImage)) {
            icon->setPosition(kTitleIconAt);
            plate->addChild(icon);
        }
        if (eng::Label* text =
                addLabel(plate, stageText, kStageFontSize, kStageTextAt, TAG_STAGE_TEXT)) {
            text->setAlignment(eng::TextHAlignment::Left, eng::TextVAlignment::Top);
            // The maximum line width only limits the label, so a short Chinese text keeps its
            // natural width. The other branch gives the label a fixed width of 250, with height 0
            // letting it grow by as many lines as the text needs.
            if (DataManager::getInstance()->isChinese()) {
                text->setMaxLineWidth(kStageTextWidth);
            } else {
                text->setDimensions(kStageTextWidth, 0);
                text->setFontSize(kStageSmallFontSize);
            }
        }
    }

    if (eng::Sprite* plate = eng::Sprite::create(kRewardPlateImage)) {
        plate->setPosition(kRewardPlateAt);
        background->addChild(plate);
        addRewardIcon(plate, rewardType, false, kRewardIconAt);
        addLabel(plate, amountText(amount), kAmountFontSize, kAmountAt, TAG_AMOUNT_TEXT);
    }

    // The button needs both conditions: an unfinished entry at exactly 100 percent can be claimed,
    // one at 99 shows the ring, and a finished one shows the full ring whatever its percent.
    if (!finished && entry.percent >= 100) {
        eng::ui::Button* claim = eng::ui::Button::create(kClaimImage);
        claim->setPosition(kClaimAt);
        bindClaim(claim, entry.id, panel, row);
        background->addChild(claim);
    } else {
        // The track is the same picture as the ring in a darker tint. It is added first so that
        // the ring covers it as it fills.
        if (eng::Sprite* track = eng::Sprite::create(kRingImage)) {
            track->setColor(kRingTrackColor);
            track->setPosition(kRingAt);
            background->addChild(track);
        }
        if (eng::ProgressTimer* ring = addRing(background, kRingImage, kRingAt, entry, finished)) {
            ring->setColor(kRingColor);
        }
        addValueText(background, entry, kRingAt);
    }
    return panel;
}

eng::ui::Widget* AchievementLayer::createListUnit2(const AchievementSortData& entry,
                                                   const std::string& stageText, int rewardType,
                                                   int amount, eng::ui::Widget* row) {
    const bool finished = shownStage(entry).finished;
    eng::Sprite* background = nullptr;
    eng::ui::Layout* panel =
        rowPanel(list_->getContentSize().width, kClassicRowHeight, kClassicRowImage, &background);
    // Taken from the background and not from the panel, because the button, track and ring are the
    // background's children and its picture need not be as wide as the list.
    const float right = background->getContentSize().width;

    if (eng::Label* text = addLabel(background, stageText, kStageFontSize,
                                    eng::Vec2(kClassicStageX, kClassicMiddle), TAG_STAGE_TEXT)) {
        // Anchored at its left edge, the text grows to the right from x 80 and wraps by 390. A
        // reward icon of the full 44, centred at 419, begins at 397, so the two do not meet.
        text->setAnchorPoint(eng::Vec2(0, 0.5f));
        text->setMaxLineWidth(kClassicStageWidth);
    }
    addRewardIcon(background, rewardType, true, eng::Vec2(kClassicIconX, kClassicMiddle));
    if (eng::Label* text = addLabel(background, amountText(amount), kAmountFontSize,
                                    eng::Vec2(kClassicAmountX, kClassicMiddle), TAG_AMOUNT_TEXT)) {
        text->setAnchorPoint(eng::Vec2(0, 0.5f));
    }

    if (!finished && entry.percent >= 100) {
        eng::ui::Button* claim = eng::ui::Button::create(kClassicClaimImage);
        // Anchored by its right edge, so the button ends flush with the background whatever the
        // picture's width.
        claim->setAnchorPoint(eng::Vec2(1, 0.5f));
        claim->setPosition(eng::Vec2(right, kClassicMiddle));
        bindClaim(claim, entry.id, panel, row);
        background->addChild(claim);
    } else {
        if (eng::Sprite* track = eng::Sprite::create(kClassicRingTrackImage)) {
            track->setAnchorPoint(eng::Vec2(1, 0.5f));
            track->setPosition(right, kClassicMiddle);
            background->addChild(track);
        }
        if (eng::ProgressTimer* ring =
                addRing(background, kClassicRingImage, eng::Vec2(), entry, finished)) {
            // The ring is created at a placeholder position because its centre depends on its own
            // width: with a right edge of 600 and a ring 80 wide, the centre is at 560. The value
            // text needs that same centre, so without a ring there is no value text here, unlike
            // in the fine row.
            const eng::Vec2 at(right - ring->getContentSize().width / 2, kClassicMiddle);
            ring->setPosition(at);
            addValueText(background, entry, at);
        }
    }
    return panel;
}
