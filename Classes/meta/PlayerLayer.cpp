/*
 * Builds the card from a layout chosen by style, fills it once from the data tables and the stored
 * profile, then changes it only through touches, calls from its child windows and one frame
 * schedule. init has to load the panel and keep its widgets first, because the later steps write
 * through those pointers. The level's row gives the experience needed; from it showExperience sets
 * a target percent that updateLoadingBar approaches step by step until it removes its own
 * schedule. The next level's row and the song catalogue fill the reward panel. A widget the layout
 * lacks is skipped, so one code path serves both layouts.
 */
#include "meta/PlayerLayer.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "data/PlayerTypes.h"
#include "engine/base/log.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "meta/RewardIcon.h"
#include "meta/UserHeadLayer.h"
#include "meta/UserNameLayer.h"

namespace {

const char* const kFineLayout = "ui_file/Player_Node.csb";
const char* const kClassicLayout = "ui_file/CPlayer_Node.csb";
const char* const kFineHeadFolder = "Icon/";
const char* const kClassicHeadFolder = "style_classic_res/";
const char* const kTitleFont = "fonts/Marker Felt.ttf";
constexpr float kTitleFontSize = 20;
constexpr float kTitleLineHeight = 16;
const char* const kGoldIcon = "ui/Sp_QL_HuoBi02.png";
const char* const kGemsIcon = "ui/Sp_QL_HuoBi01.png";
constexpr int kTextNextReward = 112;
constexpr int kTextTopLevel = 165;
constexpr int kRareSongType = 3;
const eng::Vec2 kHeadWindowOffset(0, -150);
// Names the bar's schedule, so that updateLoadingBar can cancel it without touching others on the
// node.
const char* const kBarStepKey = "PlayerLayer.bar";

constexpr int TAG_BADGE = 301;
constexpr int TAG_LEVEL = 401;
constexpr int TAG_TITLE = 602;
constexpr int TAG_EXP_TEXT = 603;
constexpr int TAG_EXP_BAR = 10000;
constexpr int TAG_REWARD_PANEL = 802;
constexpr int TAG_REWARD_CAPTION = 402;
constexpr int TAG_REWARD_ICON = 303;
constexpr int TAG_REWARD_AMOUNT = 403;
// The order here is the order of the listed songs, and the array's length is the limit
// showNextSongs stops at.
constexpr int kSongTags[] = {501, 502, 503};
constexpr int TAG_TOP_LEVEL = 604;
constexpr int TAG_NAME_BUTTON = 702;
constexpr int TAG_HEAD_BUTTON = 701;
constexpr int TAG_HEAD = 201;
constexpr int TAG_NAME = 601;

// Null both when the tag is absent and when the node is not a text, so callers need a single
// check.
eng::ui::Text* textIn(eng::Node& parent, int tag) {
    return dynamic_cast<eng::ui::Text*>(parent.getChildByTag(tag));
}

void setText(eng::Node& parent, int tag, const std::string& text) {
    if (eng::ui::Text* widget = textIn(parent, tag))
        widget->setString(text);
}

void hide(eng::Node& parent, int tag) {
    if (eng::Node* node = parent.getChildByTag(tag))
        node->setVisible(false);
}

// The format must hold exactly one int conversion. A result longer than 31 characters would be
// cut.
std::string formatted(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

PlayerLayer* PlayerLayer::create() {
    return eng::createAutoreleased<PlayerLayer>([](PlayerLayer& win) { return win.init(); });
}

bool PlayerLayer::init() {
    if (!BaseWin::init())
        return false;
    const char* layout = style_ == STYLE_CLASSIC ? kClassicLayout : kFineLayout;
    eng::Node* panel = addClosableLayoutPanel(layout, TAG_PANEL);
    if (panel == nullptr)
        return false;
    // Kept because they are written again after init: the text and bar on each step, the portrait
    // and name when a child window reports a change.
    expText_ = textIn(*panel, TAG_EXP_TEXT);
    expBar_ = dynamic_cast<eng::ui::LoadingBar*>(panel->getChildByTag(TAG_EXP_BAR));
    headSprite_ = dynamic_cast<eng::Sprite*>(panel->getChildByTag(TAG_HEAD));
    nameText_ = textIn(*panel, TAG_NAME);

    const int level = DataManager::getInstance()->getPlayerLevel();
    showLevel(level);
    showNextLevel(level);
    bindButtons();
    DekaronDataManager* profile = DekaronDataManager::getInstance();
    setHeadSp(profile->getHeadImageID());
    setUserName(profile->getUserName());
    createClose();
    createBeginAni();
    addOutsideTapClose();
    return true;
}

void PlayerLayer::showLevel(int level) {
    const DataGrade* grade = JsonManager::getInstance()->getGradeWithID(level);
    // Returning here also skips showExperience, so no bar schedule is started for the hidden bar.
    if (grade == nullptr) {
        eng::log("PlayerLayer: level %d has no Grade.json row; no level or experience shown", level);
        for (int tag : {TAG_BADGE, TAG_LEVEL, TAG_TITLE, TAG_EXP_TEXT, TAG_EXP_BAR})
            hide(*root_, tag);
        return;
    }
    const bool classic = style_ == STYLE_CLASSIC;
    // The classic style leaves the badge and title nodes alone; only the level text and the
    // experience are filled for it.
    if (!classic) {
        if (auto* badge = dynamic_cast<eng::Sprite*>(root_->getChildByTag(TAG_BADGE)))
            badge->setTexture(grade->Icon);
    }
    // Level 12 reads LV12 in the classic style and 12 in the other.
    setText(*root_, TAG_LEVEL, formatted(classic ? "LV%d" : "%d", level));
    if (!classic)
        showTitle(grade->Res);
    showExperience(grade->Exp);
}

// Meant to run once per card: outside Chinese each call adds another label and does not remove an
// earlier one.
void PlayerLayer::showTitle(const std::string& title) {
    eng::ui::Text* titleText = textIn(*root_, TAG_TITLE);
    if (titleText == nullptr)
        return;
    if (DataManager::getInstance()->isChinese()) {
        titleText->setString(title);
        return;
    }
    eng::Label* label =
        eng::Label::createWithTTF(title, kTitleFont, kTitleFontSize, eng::Size(),
                                  eng::TextHAlignment::Left, eng::TextVAlignment::Top);
    if (label == nullptr) {
        titleText->setString(title);  // the font is logged; the layout's text still shows it
        return;
    }
    // The label stands where the layout's text stood.
    label->setAnchorPoint(titleText->getAnchorPoint());
    label->setPosition(titleText->getPosition());
    label->setLineHeight(kTitleLineHeight);
    root_->addChild(label);
    // Hidden rather than removed, so its tag still finds a node.
    titleText->setVisible(false);
}

// With 180 of 250 the target is 72 percent, and the bar gets there in 15 steps of 5, the last one
// shortened. Experience above the need gives a target over 100: 250 of 200 makes 125, so the text
// counts on to 250/200 while the bar stands full.
void PlayerLayer::showExperience(int neededExperience) {
    neededExperience_ = neededExperience;
    currentExperience_ = DataManager::getInstance()->getExperience();
    shownPercent_ = 0.0f;
    percentStep_ = kPercentStep;
    if (neededExperience_ > 0) {
        targetPercent_ = static_cast<float>(currentExperience_) * 100.0f /
                         static_cast<float>(neededExperience_);
        setExpText(0);
    } else {
        // Nothing to gather in this level: the bar is full from the start.
        targetPercent_ = 100.0f;
        // Shown and target are equal, so the first scheduled step only cancels the schedule. This
        // branch also avoids a division by zero.
        shownPercent_ = targetPercent_;
        setExpText(currentExperience_);
    }
    // The percent itself may pass 100 so that the text can follow it; the bar is given the clamped
    // value.
    if (expBar_ != nullptr)
        expBar_->setPercent(std::min(shownPercent_, 100.0f));
    schedule([this](float dt) { updateLoadingBar(dt); }, 1.0f / 60.0f, kBarStepKey);
}

void PlayerLayer::setExpText(int experience) {
    if (expText_ == nullptr)
        return;
    // Two ints of at most 11 characters, the slash and the end mark fit well within 48.
    char text[48];
    std::snprintf(text, sizeof text, "%d/%d", experience, neededExperience_);
    expText_->setString(text);
}

void PlayerLayer::updateLoadingBar(float) {
    // Also true on the first step when the experience is 0, since the target is then 0 as well;
    // the text stays at 0/needed.
    if (!(shownPercent_ < targetPercent_)) {
        unschedule(kBarStepKey);
        return;
    }
    // The minimum makes the last step land on the target: for 72 it goes 65, 70, 72. The text
    // keeps the same proportion, cut to a whole number: at 35 percent of a 72 target, 180
    // experience shows 35 * 180 / 72 = 87.
    shownPercent_ = std::min(shownPercent_ + percentStep_, targetPercent_);
    // The target is above 0 here, since the shown percent starts at 0.
    setExpText(static_cast<int>(shownPercent_ * static_cast<float>(currentExperience_) /
                                targetPercent_));
    if (expBar_ != nullptr)
        expBar_->setPercent(std::min(shownPercent_, 100.0f));
}

void PlayerLayer::showNextLevel(int level) {
    const JsonManager* tables = JsonManager::getInstance();
    eng::Node* rewardPanel = root_->getChildByTag(TAG_REWARD_PANEL);
    // The row count stands for the highest level, which assumes levels numbered from 1 without
    // gaps. With 30 rows, level 30 and anything above it gets the top-level text instead of a
    // reward.
    if (level >= static_cast<int>(tables->getGrade().size())) {
        if (rewardPanel != nullptr)
            rewardPanel->setVisible(false);
        if (eng::ui::Text* top = textIn(*root_, TAG_TOP_LEVEL)) {
            top->setString(tables->getTextString(kTextTopLevel));
            top->setVisible(true);
        }
        return;
    }
    if (rewardPanel == nullptr)
        return;
    // A gap in the table is caught here because showNextReward uses the row without checking it.
    if (tables->getGradeWithID(level + 1) == nullptr) {
        eng::log("PlayerLayer: level %d has no Grade.json row; no next-level reward", level + 1);
        rewardPanel->setVisible(false);
        return;
    }
    showNextReward(*rewardPanel, level + 1);
    showNextSongs(*rewardPanel, level + 1);
}

// The caller must have made sure that nextLevel has a row.
void PlayerLayer::showNextReward(eng::Node& rewardPanel, int nextLevel) {
    const DataGrade* grade = JsonManager::getInstance()->getGradeWithID(nextLevel);
    setText(rewardPanel, TAG_REWARD_CAPTION,
            JsonManager::getInstance()->getTextString(kTextNextReward));
    const std::string iconPath = rewardIconPath(grade->Reward_type, {kGoldIcon, kGemsIcon, ""});
    auto* icon = dynamic_cast<eng::Sprite*>(rewardPanel.getChildByTag(TAG_REWARD_ICON));
    // An empty path leaves the layout's own icon in place; the amount is still written.
    if (icon != nullptr && !iconPath.empty())
        replaceRewardIcon(*icon, iconPath);
    setText(rewardPanel, TAG_REWARD_AMOUNT, formatted("x%d", grade->Reward));
}

// Walks the catalogue in its own order, since a song's number depends on those before it. For next
// level 4 and the entries common at level 1, rare at 5, common at 2, common at 4, the count goes
// 1, 1, 2, 3 and the last is listed as 3. followed by its name.
void PlayerLayer::showNextSongs(eng::Node& rewardPanel, int nextLevel) {
    const JsonManager* tables = JsonManager::getInstance();
    // Songs are numbered by their place among the catalogue's common songs;
    // a rare song counts only when it is one of those listed.
    int number = 0;
    std::size_t filled = 0;
    for (const auto& entry : tables->getConfigure()) {
        // Further songs of that level are left out once the three lines are taken.
        if (filled == std::size(kSongTags))
            break;
        const DataConfigure* song = entry.second;
        if (song->Limit != nextLevel) {
            if (song->Type != kRareSongType)
                ++number;
            continue;
        }
        // Counted before the music record is looked up, so a song without one still uses up its
        // number, though not a line, and those after it keep theirs.
        ++number;
        const DataMusic* music = tables->getMusicWithID(song->MusicID);
        if (music == nullptr) {
            eng::log("PlayerLayer: song %d has no Music.json record; not listed", song->MusicID);
            continue;
        }
        setText(rewardPanel, kSongTags[filled], formatted("%d.", number) + music->Name);
        ++filled;
    }
}

// The listeners capture the card itself. The buttons sit below it in the scene tree, so they are
// not expected to outlive it.
void PlayerLayer::bindButtons() {
    if (auto* name = dynamic_cast<eng::ui::Widget*>(root_->getChildByTag(TAG_NAME_BUTTON))) {
        name->setTouchEnabled(true);
        name->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            onNameEvt(sender, type);
        });
    }
    if (auto* head = dynamic_cast<eng::ui::Widget*>(root_->getChildByTag(TAG_HEAD_BUTTON))) {
        head->setTouchEnabled(true);
        head->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            onHeadEvt(sender, type);
        });
    }
}

void PlayerLayer::onNameEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    // Only a completed tap counts. With the name window already open the tap is dropped before the
    // click sound.
    if (type != eng::ui::Widget::TouchEventType::Ended || getChildByTag(TAG_NAME_WINDOW) != nullptr)
        return;
    MusicManager::getInstance()->playButton();
    if (UserNameLayer* window = UserNameLayer::create())
        addChild(window, kChildWindowZOrder, TAG_NAME_WINDOW);
}

void PlayerLayer::onHeadEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::Ended)
        return;
    MusicManager::getInstance()->playButton();
    // The window is looked up by tag each time instead of being kept in a field, so no stale
    // pointer remains if it was removed some other way. The same button thus opens and closes it.
    if (eng::Node* open = getChildByTag(TAG_HEAD_WINDOW)) {
        removeChild(open, true);
        return;
    }
    if (UserHeadLayer* window = UserHeadLayer::create()) {
        window->setPosition(kHeadWindowOffset);
        addChild(window, kChildWindowZOrder, TAG_HEAD_WINDOW);
    }
}

// Serves both init and the portrait window. The same file name is looked for in a different folder
// for each style.
void PlayerLayer::setHeadSp(int imageId) {
    const std::string& icon = JsonManager::getInstance()->getUserHeadImageWithID(imageId);
    if (headSprite_ == nullptr || icon.empty())
        return;
    const char* folder = style_ == STYLE_CLASSIC ? kClassicHeadFolder : kFineHeadFolder;
    headSprite_->setTexture(folder + icon);
}

void PlayerLayer::setUserName(const std::string& name) {
    if (nameText_ != nullptr)
        nameText_->setString(name);
}

// Reads the profile again instead of taking the name as an argument, so the new name has to be
// stored before this is called.
void PlayerLayer::updateUserName() {
    setUserName(DekaronDataManager::getInstance()->getUserName());
}

// Here the id comes from the caller and the profile is not consulted, so a portrait can be shown
// without being stored.
void PlayerLayer::updateUserHead(int imageId) { setHeadSp(imageId); }
