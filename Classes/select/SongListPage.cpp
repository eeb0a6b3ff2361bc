/*
 * Runs one page of songs: it picks the rows that can be shown, puts them in a table, draws a
 * scroll indicator over it and may start the newcomer animation. The list's height is worked out
 * first, and from it come both the lowest scroll offset and the thumb's travel. Offsets run from
 * minOffset_ at the top of the list to 0 at its end, and they are clamped to that range both when
 * saved and when restored. The indicator has to exist before the table, whose first scroll call
 * places the thumb. The newcomer animation ends through its movement event or a timer, whichever
 * comes first.
 */
#include "select/SongListPage.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "engine/action/composite_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/scene/sprite.h"
#include "engine/ui/armature/armature.h"
#include "engine/ui/armature/armature_data_manager.h"
#include "engine/ui/layout.h"

namespace {

const char* const kIndicatorImage = "image/Sp_QL_huadongtiao.png";
const char* const kNewcomerWaitKey = "newcomer_wait";
const eng::Color3B kTrackColor(219, 196, 255);
const eng::Color3B kThumbColor(0, 0, 0);

// The catalogue rows of the list that Music.json can show; a row without its
// song is logged and left out.
std::vector<const DataConfigure*> showableSongs(SongList list) {
    JsonManager* tables = JsonManager::getInstance();
    const std::vector<const DataConfigure*>& all =
        list == SongList::Rare ? tables->getRareMusic() : tables->getCommonMusic();
    std::vector<const DataConfigure*> songs;
    songs.reserve(all.size());
    for (const DataConfigure* song : all) {
        if (tables->getMusicWithID(song->MusicID) == nullptr) {
            eng::log(
                "SongListPage: catalogue song %d names Music.json %d, which is missing; "
                "left out of the list",
                song->ID, song->MusicID);
            continue;
        }
        songs.push_back(song);
    }
    return songs;
}

}  // namespace

SongListPage::~SongListPage() {
    // Without a table, as when init stopped early, nothing is saved and the stored position stays
    // as it was.
    if (tableView_ != nullptr) {
        // The view can be caught outside its range, so the value is limited: with minOffset_ at
        // -580, an offset of -600 is saved as -580. The clamp needs minOffset_ to be at most 0,
        // which init ensures.
        const float offset = std::clamp(tableView_->getContentOffset().y, minOffset_, 0.0f);
        DataManager* data = DataManager::getInstance();
        if (variant_.isRare())
            data->setRareMusicOffset(offset);
        else
            data->setCommonMusicOffset(offset);
        // The table may outlive the page in the autorelease pool.
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
    // Set only while the animation is still running; endNewcomerAnimation clears it, so the file
    // is not unregistered twice.
    if (newcomerArmatureFile_ != nullptr)
        eng::ui::ArmatureDataManager::instance().removeArmatureFileInfo(newcomerArmatureFile_);
}

bool SongListPage::init() {
    if (!eng::Layer::init())
        return false;
    songs_ = showableSongs(variant_.list);
    winSize_ = eng::Director::getInstance()->getWinSize();
    cellSize_ = eng::Size(winSize_.width, variant_.rowHeight);
    // Ten rows of 150 make 1500, so minOffset_ becomes 920 - 1500 = -580. Four such rows make 600,
    // which fits the table, and minOffset_ stays 0.
    contentHeight_ = variant_.rowHeight * static_cast<float>(songs_.size());
    // A list shorter than the table has its top at offset minOffset too.
    minOffset_ = std::min(0.0f, kTableHeight - contentHeight_);
    if (variant_.list == SongList::Common)
        playerLevel_ = DataManager::getInstance()->getPlayerLevel();

    // Over the table, letting every touch through to it, to follow touches on the list.
    eng::ui::Layout* panel = eng::ui::Layout::create();
    panel->setContentSize(eng::Size(winSize_.width, kTableHeight));
    panel->setTouchEnabled(true);
    panel->setSwallowTouches(false);
    panel->setClippingEnabled(true);
    panel->setPosition(eng::Vec2(0, kTableY));
    panel->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
        onTouchEvent(sender, type);
    });
    addChild(panel, 2);
    addScrollIndicator(panel);

    // Comes after the indicator, since addTable ends with a scroll call that places the thumb, and
    // before the restore, which needs the table filled.
    addTable();
    restoreScrollPosition();
    if (variant_.list == SongList::Common && !DataManager::getInstance()->isFinishNewbieGuide())
        startNewcomerAnimation();
    return true;
}

void SongListPage::addScrollIndicator(eng::ui::Layout* panel) {
    scrollTrack_ = eng::Sprite::create(kIndicatorImage);
    scrollThumb_ = eng::Sprite::create(kIndicatorImage);
    if (scrollTrack_ == nullptr || scrollThumb_ == nullptr) {
        // Both pointers are cleared even if only one sprite failed. Later code tests the thumb
        // alone before using the track, so the two must be set or null together, and a sprite
        // without a parent must not be kept.
        scrollTrack_ = scrollThumb_ = nullptr;  // the sprite logged the path
        return;
    }
    // Rows that fit the table need no indicator (and would divide by zero).
    indicatorShown_ = contentHeight_ > kTableHeight;
    const eng::Size image = scrollTrack_->getContentSize();
    const float widthScale = kIndicatorWidth / image.width;

    // Anchored at the bottom right corner, so scaling stretches the track upwards and to the left
    // from the panel's lower right edge.
    scrollTrack_->setAnchorPoint(eng::Vec2(1, 0));
    scrollTrack_->setColor(kTrackColor);
    // The classic track stays visible and is shown or hidden through its opacity, starting at 0.
    // The other style keeps a fixed opacity and switches visibility instead, so onTouchEvent has
    // to treat the two differently.
    scrollTrack_->setOpacity(variant_.classic ? 0 : kTrackOpacity);
    scrollTrack_->setScale(widthScale, kTableHeight / image.height);
    scrollTrack_->setPosition(eng::Vec2(winSize_.width, 0));
    scrollTrack_->setVisible(indicatorShown_ && variant_.classic);
    panel->addChild(scrollTrack_);

    scrollThumb_->setAnchorPoint(eng::Vec2(1, 0));
    scrollThumb_->setColor(kThumbColor);
    scrollThumb_->setPosition(eng::Vec2(winSize_.width, 0));
    scrollThumb_->setOpacity(0);
    scrollThumb_->setVisible(indicatorShown_);
    if (indicatorShown_) {
        // The ratio turns a list offset into a thumb position. For an image 920 high and content
        // of 1500, the thumb is about 564 high and the ratio is -(920 - 564) / 580, about -0.613.
        // Offset 0 puts the thumb at the bottom, and offset -580 puts it at about 356, where its
        // upper edge meets the table's.
        const float thumbHeight = image.height * kTableHeight / contentHeight_;
        scrollThumb_->setScale(widthScale, kTableHeight / contentHeight_);
        thumbRatio_ = -(kTableHeight - thumbHeight) / (contentHeight_ - kTableHeight);
    }
    panel->addChild(scrollThumb_);
}

void SongListPage::addTable() {
    tableView_ = eng::ui::TableView::create(this, eng::Size(winSize_.width, kTableHeight));
    tableView_->setDelegate(this);
    tableView_->setPosition(eng::Vec2(0, kTableY));
    addChild(tableView_, 1);
    tableView_->reloadData();
    // Places the thumb for the initial position, without waiting for the first real scroll.
    scrollViewDidScroll(tableView_);
}

void SongListPage::restoreScrollPosition() {
    DataManager* data = DataManager::getInstance();
    const bool rare = variant_.isRare();
    // Rare and common lists each have their own flag. On the first showing there is no saved
    // position to use yet, so the flag is cleared and the table stays where loading left it.
    const bool first = rare ? data->isFirstScrollRaremusic() : data->isFirstScrollCommonMusic();
    if (first) {
        if (rare)
            data->setFirstScrollRaremusic(false);
        else
            data->setFirstScrollCommonMusic(false);
        return;
    }
    // The other style's page of this list may have saved an offset its rows
    // cannot reach.
    const float saved = rare ? data->getRareMusicOffset() : data->getCommonMusicOffset();
    tableView_->setContentOffset(eng::Vec2(0, std::clamp(saved, minOffset_, 0.0f)));
}

long SongListPage::numberOfCellsInTableView(eng::ui::TableView*) {
    return static_cast<long>(songs_.size());
}

eng::Size SongListPage::tableCellSizeForIndex(eng::ui::TableView*, long) {
    return cellSize_;
}

// --- Scroll indicator -------------------------------------------------------------

void SongListPage::scrollViewDidScroll(eng::ui::ScrollView* view) {
    // A list that fits the table leaves thumbRatio_ at 0 and its indicator hidden, so there is
    // nothing to move.
    if (scrollThumb_ == nullptr || !indicatorShown_ || view == nullptr)
        return;
    scrollThumb_->setPositionY(thumbRatio_ * view->getInnerContainerPosition().y);
}

void SongListPage::onTouchEvent(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (scrollThumb_ == nullptr || !indicatorShown_)
        return;
    using Type = eng::ui::Widget::TouchEventType;
    switch (type) {
        case Type::Began:
            // A fade left from the previous touch would go on lowering the opacity set on the next
            // line.
            scrollThumb_->stopAllActions();
            scrollThumb_->setOpacity(kThumbOpacity);
            if (variant_.classic) {
                scrollTrack_->stopAllActions();
                scrollTrack_->setOpacity(kTrackOpacity);
            } else {
                scrollTrack_->setVisible(true);
            }
            break;
        case Type::Moved:
            // Remembered until the touch ends, where it selects the delayed fade.
            touchMoved_ = true;
            break;
        case Type::Ended:
        case Type::Cancelled: {
            eng::Action* fade = nullptr;
            // After a drag the thumb stays for the variant's hold time before fading; after a
            // plain tap it fades at once.
            if (touchMoved_) {
                fade = eng::Sequence::create({eng::DelayTime::create(variant_.thumbHoldAfterMove),
                                              eng::FadeOut::create(kThumbFade)});
            } else {
                fade = eng::FadeOut::create(kThumbFade);
            }
            fade->setTag(ACTION_THUMB_FADE);
            scrollThumb_->runAction(fade);
            // Reset so that the next touch is judged on its own movement.
            touchMoved_ = false;
            if (variant_.classic)
                scrollTrack_->runAction(eng::FadeOut::create(kTrackFade));
            else
                scrollTrack_->setVisible(false);
            break;
        }
    }
}

// --- Newcomer animation -------------------------------------------------------------

void SongListPage::startNewcomerAnimation() {
    // Set before anything can fail, so a file that does not load is not tried again by a later
    // page that finds the flag set.
    DataManager::getInstance()->setFinishNewbieGuide(true);
    eng::ui::ArmatureDataManager& armatures = eng::ui::ArmatureDataManager::instance();
    if (!armatures.addArmatureFileInfo(variant_.unlockAnimationFile))
        return;  // logged with the path; nothing to wait for
    // Doubles as the sign that an animation is in progress. It is set before the armature is
    // created so that the failure path below can still unregister the file.
    newcomerArmatureFile_ = variant_.unlockAnimationFile;
    newcomerArmature_ = eng::ui::Armature::create(variant_.unlockArmature);
    if (newcomerArmature_ == nullptr) {
        endNewcomerAnimation();
        return;
    }
    // Covers the whole window, not just the table, for as long as the animation lasts; it is found
    // again by its tag when it has to go.
    eng::ui::Layout* blocker = eng::ui::Layout::create();
    blocker->setContentSize(winSize_);
    blocker->setTouchEnabled(true);
    addChild(blocker, kNewcomerZOrder, TAG_NEWCOMER_BLOCKER);

    // The middle of the list's second row.
    newcomerArmature_->setPosition(eng::Vec2(winSize_.width / 2 + variant_.unlockAnimationOffsetX,
                                             kTableY + kTableHeight - 1.5f * variant_.rowHeight));
    newcomerArmature_->getAnimation()->setMovementEventCallback(
        [this](eng::ui::Armature* armature, eng::ui::MovementEventType type,
               const std::string& movementId) { onAnimationEnd(armature, type, movementId); });
    newcomerArmature_->getAnimation()->play("idle", -1, -1);
    addChild(newcomerArmature_, kNewcomerZOrder);
    // The timer and the movement event both lead to endNewcomerAnimation, and the first to arrive
    // does the work.
    scheduleOnce([this](float) { endNewcomerAnimation(); }, kNewcomerWaitLimit, kNewcomerWaitKey);
}

void SongListPage::onAnimationEnd(eng::ui::Armature*, eng::ui::MovementEventType type,
                                  const std::string&) {
    // A looping movement never completes: its first lap ends the wait as well.
    if (type == eng::ui::MovementEventType::COMPLETE ||
        type == eng::ui::MovementEventType::LOOP_COMPLETE) {
        endNewcomerAnimation();
    }
}

void SongListPage::endNewcomerAnimation() {
    // Makes a second call harmless, such as a lap event that arrives after the time limit has
    // already ended the animation.
    if (newcomerArmatureFile_ == nullptr)
        return;
    unschedule(kNewcomerWaitKey);
    // The armature is taken off the page before the file it was built from is unregistered. It is
    // null here when its creation failed.
    if (newcomerArmature_ != nullptr) {
        newcomerArmature_->removeFromParentAndCleanup(true);
        newcomerArmature_ = nullptr;
    }
    removeChildByTag(TAG_NEWCOMER_BLOCKER);
    eng::ui::ArmatureDataManager::instance().removeArmatureFileInfo(newcomerArmatureFile_);
    // Tells both this method and the destructor that the registration has been given back.
    newcomerArmatureFile_ = nullptr;
}
