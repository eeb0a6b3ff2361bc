/*
 * Builds the level-up window from top-level parts that all hang from the close button, then
 * handles the two ways it can end. init plays the sound, lays a translucent touch-catching panel
 * over the window and adds the button, the banner and the reward panel in that order. The banner
 * and reward panel take their positions from the button, so it must exist first. The player's
 * level, read once, selects both the reward line and the song rows. Closing either replaces the
 * running scene or removes just this window, with closing_ letting only the first touch through.
 */
#include "meta/UpGradeLayer.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "data/PlayerTypes.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/scene/transition.h"
#include "engine/ui/armature/armature.h"
#include "engine/ui/armature/armature_animation.h"
#include "engine/ui/armature/armature_data_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "meta/RewardIcon.h"

namespace {

const char* const kChineseBannerFile = "Animation/shengji.ExportJson";
const char* const kChineseBanner = "shengji";
const char* const kEnglishBannerFile = "Animation/levelup_en.ExportJson";
const char* const kEnglishBanner = "levelup_en";
const char* const kEntryMovement = "ruhua";
const char* const kLoopMovement = "xunhuan";
const char* const kFont = "Arial";
constexpr float kHeadingFontSize = 30;
constexpr float kLineFontSize = 32;
constexpr int kTextLevelReward = 133;
constexpr float kBannerScale = 2.0f;
// Offsets are measured from the close button. In a fine-style window 1000 high the button sits at
// y 170, the banner at 805, and the reward panel spans 235 to 585.
const eng::Vec2 kBannerAboveClose(0, 635);
constexpr float kRewardPanelHeight = 350;
constexpr float kRewardPanelAboveClose = 65;
// In reward-panel coordinates: the heading, the reward line, then one song
// row per kSongRowStep below it.
const eng::Vec2 kHeadingAt(174, 318);
const eng::Vec2 kRewardLineAt(184, 253);
// Song rows 1, 2 and 3 stand at y 182, 111 and 40 in the panel. A fourth would land at -31, below
// its bottom edge, so raising kMaxSongs needs a new step or panel height.
constexpr float kSongRowStep = 71;

const eng::Color3B kFinePanel(0, 47, 173);
const eng::Color3B kClassicPanel(127, 127, 127);
// Out of 255, so about 59 percent: the screen behind stays visible through the panel.
constexpr uint8_t kPanelOpacity = 150;
const eng::Color4B kFineHeading(109, 109, 109, 255);
// The fine grey would vanish into the classic grey panel.
const eng::Color4B kClassicHeading(230, 230, 230, 255);

// The pictures and sizes that differ between the two styles. The methods choose one table by
// style_, so a new picture needs a value in both.
struct StyleLook {
    const char* close;
    float closeY;  // share of the window height
    const char* gold;
    const char* gems;
    float iconHeight;  // every reward icon is fitted to the gold coin's height
    const char* badgeFolder;
};
const StyleLook kFineLook{"image/Bt_QL_Back.png",    0.17f, "image/Sp_QL_HuoBi02.png",
                          "image/Sp_QL_HuoBi04.png", 48,    "Icon"};
const StyleLook kClassicLook{
    "style_classic_res/Bt_QL_zt_f.png",    0.15f,     "style_classic_res/Sp_QL_HuoBi02.png",
    "style_classic_res/Sp_QL_HuoBi01.png", 48 * 0.8f, "style_classic_res"};

// The 0 before the number is literal text, not padding: folder "Icon" with difficulty 3 gives
// "Icon/Sp_QL_YanZouDJ03.png". snprintf would cut a path at 95 characters, and both folders in use
// stay well under that.
std::string difficultyBadge(const char* folder, int difficulty) {
    char path[96];
    std::snprintf(path, sizeof path, "%s/Sp_QL_YanZouDJ0%d.png", folder, difficulty);
    return path;
}

eng::Label* lineLabel(const std::string& text, float fontSize) {
    eng::Label* label = eng::Label::createWithSystemFont(text, kFont, fontSize);
    // The position then names the left end at mid-height, so texts of different lengths start in
    // one column and grow to the right.
    label->setAnchorPoint(eng::Vec2(0, 0.5f));
    return label;
}

// A label beside `icon`, the way every line of the panel stands.
void addBeside(eng::Node& panel, const eng::Sprite& icon, const std::string& text) {
    // The icon must already be placed and scaled, since both are read here. For a centred icon,
    // half the width reaches its edge, so 0.6 leaves a tenth of the width plus 5 as the gap. An
    // icon shown 48 wide at x 184 puts the text at 217.8, which is 9.8 past its edge.
    eng::Label* label = lineLabel(text, kLineFontSize);
    label->setPosition(icon.getPosition() +
                       eng::Vec2(icon.getContentSize().width * icon.getScaleX() * 0.6f + 5, 0));
    panel.addChild(label);
}

}  // namespace

UpGradeLayer* UpGradeLayer::create() {
    return eng::createAutoreleased<UpGradeLayer>([](UpGradeLayer& win) { return win.init(); });
}

UpGradeLayer::~UpGradeLayer() {
    // The name is still empty when init stopped before addBanner, and then there is nothing to
    // unregister.
    if (!armatureFile_.empty())
        eng::ui::ArmatureDataManager::instance().removeArmatureFileInfo(armatureFile_);
}

bool UpGradeLayer::init() {
    if (!BaseWin::init())
        return false;
    MusicManager::getInstance()->playUpgradeMusic();
    auto* panel = eng::ui::Layout::create();
    panel->setContentSize(winSize_);
    panel->setBackgroundColorType(eng::ui::Layout::BackgroundColorType::Solid);
    panel->setBackgroundColor(style_ == STYLE_CLASSIC ? kClassicPanel : kFinePanel);
    panel->setBackgroundColorOpacity(kPanelOpacity);
    panel->setTouchEnabled(true);
    // Added before the close button, so the button lies above it and gets its own touches.
    addChild(panel);
    addCloseButton();
    addBanner();
    addRewardPanel();
    return true;
}

void UpGradeLayer::addCloseButton() {
    const StyleLook& look = style_ == STYLE_CLASSIC ? kClassicLook : kFineLook;
    closeButton_ = eng::ui::Button::create(look.close);
    closeButton_->setPosition(eng::Vec2(0.5f * winSize_.width, look.closeY * winSize_.height));
    closeButton_->setTouchEnabled(true);
    closeButton_->addTouchEventListener(
        [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            onCloseEvt(sender, type);
        });
    addChild(closeButton_);
}

void UpGradeLayer::addBanner() {
    const bool chinese = DataManager::getInstance()->isChinese();
    // Kept in a member because the destructor must remove the same file that is registered here,
    // without asking for the language again.
    armatureFile_ = chinese ? kChineseBannerFile : kEnglishBannerFile;
    // The armature is created by name from this file's data, so the file has to be registered
    // first.
    eng::ui::ArmatureDataManager::instance().addArmatureFileInfo(armatureFile_);
    banner_ = eng::ui::Armature::create(chinese ? kChineseBanner : kEnglishBanner);
    if (banner_ == nullptr)
        return;  // logged by the armature
    banner_->setScale(kBannerScale);
    banner_->setPosition(closeButton_->getPosition() + kBannerAboveClose);
    // Set before play so that the end of the entry movement cannot be missed. The lambda holds
    // this window, which owns the banner as a child.
    banner_->getAnimation()->setMovementEventCallback(
        [this](eng::ui::Armature* armature, eng::ui::MovementEventType type,
               const std::string& movement) { onAnimation(armature, type, movement); });
    banner_->getAnimation()->play(kEntryMovement);
    addChild(banner_);
}

void UpGradeLayer::addRewardPanel() {
    rewardPanel_ = eng::ui::Layout::create();
    rewardPanel_->setContentSize(eng::Size(winSize_.width, kRewardPanelHeight));
    rewardPanel_->setPosition(eng::Vec2(0, closeButton_->getPosition().y + kRewardPanelAboveClose));
    addChild(rewardPanel_);
    const int level = DataManager::getInstance()->getPlayerLevel();
    addRewardLine(level);
    addSongs(level);
}

// Nothing is added until the table row, the icon path and the sprite are all there. Each early
// return therefore leaves the panel without a heading and rewardIcon_ null, and the songs are
// still listed.
void UpGradeLayer::addRewardLine(int level) {
    const DataGrade* grade = JsonManager::getInstance()->getGradeWithID(level);
    if (grade == nullptr) {
        eng::log("UpGradeLayer: level %d has no Grade.json row; no reward line", level);
        return;
    }
    const StyleLook& look = style_ == STYLE_CLASSIC ? kClassicLook : kFineLook;
    // Experience is no level reward: no line for it, nor for unknown types.
    const std::string iconPath = rewardIconPath(grade->Reward_type, {look.gold, look.gems, ""});
    if (iconPath.empty()) {
        eng::log("UpGradeLayer: level %d pays reward type %d, which has no picture; no reward line",
                 level, grade->Reward_type);
        return;
    }
    rewardIcon_ = eng::Sprite::create(iconPath);
    if (rewardIcon_ == nullptr)
        return;  // logged by the sprite
    eng::Label* heading =
        lineLabel(JsonManager::getInstance()->getTextString(kTextLevelReward), kHeadingFontSize);
    heading->setTextColor(style_ == STYLE_CLASSIC ? kClassicHeading : kFineHeading);
    heading->setPosition(kHeadingAt);
    rewardPanel_->addChild(heading);

    const float height = rewardIcon_->getContentSize().height;
    // Scales the picture evenly to the wanted height: one 96 high gets 0.5 in the fine style and
    // 0.4 in the classic one (38.4 / 96). The test avoids dividing by zero.
    if (height > 0)
        rewardIcon_->setScale(look.iconHeight / height);
    rewardIcon_->setPosition(kRewardLineAt);
    rewardPanel_->addChild(rewardIcon_);
    addBeside(*rewardPanel_, *rewardIcon_, "x" + std::to_string(grade->Reward));
}

void UpGradeLayer::addSongs(int level) {
    const StyleLook& look = style_ == STYLE_CLASSIC ? kClassicLook : kFineLook;
    const JsonManager* tables = JsonManager::getInstance();
    // Counts from 1 because place 0 is the reward line, which stays free even if no reward is
    // shown.
    int row = 1;
    for (const auto& entry : tables->getConfigure()) {
        if (row > kMaxSongs)
            break;
        const DataConfigure* song = entry.second;
        if (song->Limit != level)
            continue;
        const DataMusic* music = tables->getMusicWithID(song->MusicID);
        if (music == nullptr) {
            eng::log("UpGradeLayer: song %d has no Music.json record; not listed", song->MusicID);
            // Skipped before row is raised, so a song without a record leaves no gap and does not
            // use up one of the places.
            continue;
        }
        eng::Sprite* badge =
            eng::Sprite::create(difficultyBadge(look.badgeFolder, music->Difficulty));
        if (badge == nullptr)
            badge = eng::Sprite::create();  // logged; the name keeps its place
        badge->setPosition(kRewardLineAt - eng::Vec2(0, kSongRowStep * row));
        rewardPanel_->addChild(badge);
        addBeside(*rewardPanel_, *badge, music->Name);
        ++row;
    }
}

void UpGradeLayer::onAnimation(eng::ui::Armature* armature, eng::ui::MovementEventType type,
                               const std::string&) {
    if (type != eng::ui::MovementEventType::COMPLETE)
        return;
    // The listener goes before the loop starts, so no event from the loop can come back here and
    // start it again.
    armature->getAnimation()->setMovementEventCallback(nullptr);
    armature->getAnimation()->play(kLoopMovement);
}

void UpGradeLayer::onCloseEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::Ended || closing_)
        return;
    // Set before any work and never reset: while the scene change is sliding, the button may still
    // be touched and must not start a second one.
    closing_ = true;
    if (!DataManager::getInstance()->isFinishNewbieGuide()) {
        eng::Scene* songList =
            SceneManager::getInstance()->getScene(SceneManager::SCENE_SELECT, true);
        if (songList != nullptr) {
            eng::Director::getInstance()->replaceScene(
                eng::TransitionScene::create(eng::TransitionScene::Kind::SlideInFromLeft,
                                             eng::TransitionScene::kDefaultDuration, songList));
            // No close() on this path, as the window leaves together with the scene being
            // replaced. If the song list is null, control falls through to close() instead, so the
            // player is not stuck.
            return;
        }
        eng::log("UpGradeLayer: the song list could not be built; the window closes");
    } else {
        MusicManager::getInstance()->playButton();
    }
    close();
}
