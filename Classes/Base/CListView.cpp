/*
 * Extends the engine's list view with a decaying fling, a fading scroll indicator and animated row
 * changes. The touch handlers pass events to the base and record whether a finger is down, its
 * last step and where it rests; update() turns that into indicator and scroll steps frame by
 * frame. endRecordSlidAction starts a fling from the last drag step, and autoScrollContainer goes
 * on shrinking that same field as the fling's speed. Removal and replacement are chains of timed
 * steps that share canTouch_: cleared at the start, it is set again by the last step.
 */
#include "Base/CListView.h"

#include <cassert>
#include <cmath>

#include "engine/action/composite_actions.h"
#include "engine/action/instant_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/core/touch.h"
#include "engine/scene/sprite.h"

namespace {

const char* const kIndicatorPicture = "image/Sp_QL_huadongtiao.png";
const char* const kDeleteKey = "CListView.delete";
// Squared distance (points²) a finger may drift and still count as resting.
constexpr float kStillDistanceSquared = 100;
// A fling ends once its step is this small on both axes...
constexpr float kFlingEndStep = 1;
// ...or the content has gone past this share of the view beyond an end.
constexpr float kFlingOvershoot = 0.2f;

}  // namespace

CListView* CListView::create() {
    return eng::createAutoreleased<CListView>([](CListView& list) { return list.init(); });
}

bool CListView::init() {
    const bool ok = ListView::init();
    pendingRemoval_ = -1;
    canTouch_ = true;
    return ok;
}

// --- Touches -------------------------------------------------------------------

eng::Vec2 CListView::dragStep(const eng::Touch* touch) const {
    // Movement across the list's direction is dropped: a step of (3, -8) becomes (3, 0) in a
    // horizontal list and (0, -8) in a vertical one.
    const eng::Vec2 step = touch->getLocation() - touch->getPreviousLocation();
    switch (getDirection()) {
        case Direction::Horizontal:
            return eng::Vec2(step.x, 0);
        case Direction::Both:
            return step;
        default:
            return eng::Vec2(0, step.y);
    }
}

void CListView::beginTouch() {
    stillCount_ = 0;
    lastPosition_ = getTouchMovePosition();
    touching_ = true;
    // Clearing the step means that a tap without any movement ends with a zero step, which
    // endRecordSlidAction doesn't turn into a fling.
    lastDragStep_ = eng::Vec2();
}

bool CListView::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    const bool taken = ListView::onTouchBegan(touch, event);
    beginTouch();
    return taken;
}

void CListView::onTouchMoved(eng::Touch* touch, eng::Event* event) {
    touching_ = true;
    ListView::onTouchMoved(touch, event);
    lastDragStep_ = dragStep(touch);
}

void CListView::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    touching_ = false;
    ListView::onTouchEnded(touch, event);
}

void CListView::onTouchCancelled(eng::Touch* touch, eng::Event* event) {
    touching_ = false;
    ListView::onTouchCancelled(touch, event);
}

void CListView::interceptTouchEvent(TouchEventType type, eng::ui::Widget* sender,
                                    eng::Touch* touch) {
    // Touches that start on a row come in here, so the bookkeeping of the onTouch methods is
    // repeated for them.
    ListView::interceptTouchEvent(type, sender, touch);
    switch (type) {
        case TouchEventType::Began:
            beginTouch();
            break;
        case TouchEventType::Moved:
            lastDragStep_ = dragStep(touch);
            break;
        case TouchEventType::Ended:
            touching_ = false;
            break;
        case TouchEventType::Cancelled:
            break;
    }
}

// --- Fling ---------------------------------------------------------------------

void CListView::endRecordSlidAction() {
    // Content that has to bounce back gets no fling, as both would move it at once.
    if (checkNeedBounce() || !isInertiaScrollEnabled())
        return;
    if (slidTime_ <= kMinSlideTime)
        return;
    // The step is split into a unit direction and a length, so (0, -12) becomes (0, -1) and 12.
    // Testing for a zero step first also avoids a division by zero length.
    if (stillCount_ <= kStillFramesForFling && lastDragStep_ != eng::Vec2())
        startAutoScroll(lastDragStep_ / lastDragStep_.length(), lastDragStep_.length(), true, 0);
    slidTime_ = 0;
}

void CListView::autoScrollContainer(float dt) {
    // Scrolls without attenuation keep the engine's own stepping; the decay below is for flings.
    if (!autoScroll_.attenuated) {
        autoScrollStep(dt);
        return;
    }
    autoScroll_.elapsed += dt;
    // The decay goes by frames, not by dt. A step of 20 becomes 19, then 18.05, and drops to 1 or
    // less after 59 frames.
    lastDragStep_ = lastDragStep_ * kFlingDecay;
    const eng::Vec2 position = getInnerContainerPosition() + lastDragStep_;
    setInnerContainerPosition(position);
    const eng::Size& view = getContentSize();
    const eng::Size& content = getInnerContainerSize();
    // Position limits for the content. With a view 500 high and content 1200 high, y normally runs
    // from -700 to 0; the limits are -800 and 100, a fifth of the view past each end.
    const eng::Vec2 low((1 - kFlingOvershoot) * view.width - content.width,
                        (1 - kFlingOvershoot) * view.height - content.height);
    const eng::Vec2 high(kFlingOvershoot * view.width, kFlingOvershoot * view.height);
    const bool spent =
        std::fabs(lastDragStep_.x) <= kFlingEndStep && std::fabs(lastDragStep_.y) <= kFlingEndStep;
    const bool tooFar =
        position.x < low.x || position.x > high.x || position.y < low.y || position.y > high.y;
    if (spent || tooFar) {
        // The fling is stopped before the bounce check, so the two don't both move content that
        // lies past an end.
        stopAutoScroll();
        checkNeedBounce();
    }
}

// --- Frame ---------------------------------------------------------------------

void CListView::update(float dt) {
    // Code called during these steps may release the list; this reference keeps it alive until
    // update() returns.
    eng::RefPtr<CListView> keepAlive(this);
    // Taking a row out of the list stops its actions, the replacement's last step with them.
    if (replacedRow_ && !holdsRow(*replacedRow_))
        endReplacement();
    updateIndicator();
    updateStillCount();
    if (autoScroll_.running)
        autoScrollContainer(dt);
    if (bounce_.running)
        bounceStep(dt);
    recordSlidTime(dt);
}

void CListView::updateStillCount() {
    // The distance is taken from the last resting place, not from the previous frame, so a slow
    // drift adds up. An offset of (6, 7) gives 85 and still counts as rest; (8, 6) gives 100 and
    // restarts the count from the new place.
    const eng::Vec2 offset = getTouchMovePosition() - lastPosition_;
    if (offset.x * offset.x + offset.y * offset.y < kStillDistanceSquared) {
        ++stillCount_;
    } else {
        lastPosition_ = getTouchMovePosition();
        stillCount_ = 0;
    }
}

// --- Indicator -----------------------------------------------------------------

void CListView::initProgress(const eng::Size& size, const eng::Color4B& trackColor,
                             const eng::Color4B& barColor) {
    eng::Sprite* track = eng::Sprite::create(kIndicatorPicture);
    eng::Sprite* bar = eng::Sprite::create(kIndicatorPicture);
    // Tested before anything is added, so the list gets both sprites or neither, and track_ stays
    // null as the sign that there is no indicator.
    if (!track || !bar)
        return;
    const eng::Size picture = track->getContentSize();
    track->setScaleX(size.width / picture.width);
    track->setScaleY(size.height / picture.height);
    track->setColor(eng::Color3B(trackColor.r, trackColor.g, trackColor.b));
    track->setAnchorPoint(eng::Vec2(1, 0));
    track->setPosition(getContentSize().width, 0);
    track->setOpacity(0);
    addChild(track);
    // This scale lasts until the first updateProgress, which replaces it with the visible share.
    // In width the bar takes on the track's scale as its child.
    bar->setScaleY(size.height / picture.height);
    bar->setColor(eng::Color3B(barColor.r, barColor.g, barColor.b));
    bar->setOpacity(0);
    bar->setAnchorPoint(eng::Vec2(0, 0));
    track->addChild(bar);
    track_ = track;
    bar_ = bar;
}

void CListView::updateIndicator() {
    if (!track_)
        return;
    if (touching_ || isAutoScrolling()) {
        // Stops the track's fade too, so a new touch shows it at once.
        track_->stopActionByTag(kIndicatorFadeTag);
        track_->setOpacity(kTrackOpacity);
        bar_->stopActionByTag(kIndicatorFadeTag);
        bar_->setOpacity(kBarOpacity);
        updateProgress();
    } else if (bar_->getOpacity() != 0 && !bar_->getActionByTag(kIndicatorFadeTag)) {
        // Reached only with a visible bar and no fade running, so the fade starts once and isn't
        // restarted on later frames.
        eng::Action* barFade = eng::FadeOut::create(kIndicatorFade);
        barFade->setTag(kIndicatorFadeTag);
        bar_->runAction(barFade);
        eng::Action* trackFade = eng::FadeOut::create(kIndicatorFade);
        trackFade->setTag(kIndicatorFadeTag);
        track_->runAction(trackFade);
    }
}

void CListView::updateProgress() {
    const float listHeight = getContentSize().height;
    const float contentHeight = getInnerContainerSize().height;
    if (listHeight <= 0 || contentHeight <= 0)
        return;
    // The bar's height and place are in the track's unscaled units. With a list of 500, content of
    // 2000 and a picture 50 high, the share is 0.25 and the bar 12.5 high. An inner y of -1500
    // puts it at 37.5, touching the track's top; an inner y of 0 puts it at the bottom.
    const float share = listHeight / contentHeight;
    bar_->setScaleY(share);
    const float pictureHeight = bar_->getContentSize().height;
    bar_->setPositionY(-(pictureHeight * share) * (getInnerContainerPosition().y / listHeight));
}

// --- Removal and replacement ---------------------------------------------------

void CListView::actRemoveItemByIndex(int index) {
    eng::ui::Widget* row = getItem(index);
    if (!row || !canTouch_)
        return;
    // Cleared before the first step, because the index is carried through the whole chain and
    // another removal in between would make it point at a different row.
    canTouch_ = false;
    row->runAction(eng::Sequence::create(
        {eng::MoveBy::create(kSlideOutTime, eng::Vec2(-getContentSize().width, 0)),
         eng::CallFunc::create([this, index] { actOtherItemMove(index); })}));
}

void CListView::actOtherItemMove(int index) {
    const auto& rows = getItems();
    for (std::size_t i = std::size_t(index) + 1; i < rows.size(); ++i) {
        eng::ui::Widget* row = rows[i].get();
        // Rows of height 100 with a margin of 10 rise by 110, the room an equally high row leaves.
        const float rise = row->getContentSize().height * row->getScaleY() + getItemsMargin();
        row->runAction(eng::MoveBy::create(kCloseUpTime, eng::Vec2(0, rise)));
    }
    pendingRemoval_ = index;
    // The delay of 0.3 s outlasts the 0.1 s rise, so the rows have finished moving when the
    // slid-out row is taken from the list.
    scheduleOnce([this](float dt) { deleteItem(dt); }, kDeleteDelay, kDeleteKey);
}

void CListView::deleteItem(float /*dt*/) {
    removeItem(pendingRemoval_);
    pendingRemoval_ = -1;
    canTouch_ = true;
}

void CListView::actChangeItemByIndex(int index, eng::ui::Widget* content) {
    assert(content && !content->getParent());
    eng::ui::Widget* row = getItem(index);
    if (!row || !canTouch_)
        return;
    rememberedX_ = row->getPositionX();
    content->setVisible(false);
    content->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    const eng::Size size = row->getContentSize();
    content->setPosition(size.width / 2, size.height / 2);
    row->addChild(content);
    canTouch_ = false;
    // Lets update() notice that the row has left the list, in which case the action's last step
    // never comes and canTouch_ would stay false.
    replacedRow_ = row;
    // The callback keeps the content alive for newItemOut, even if the row lets go of it during
    // the slide.
    eng::RefPtr<eng::ui::Widget> kept(content);
    // The row itself, not its index: rows above it may leave the list meanwhile.
    row->runAction(eng::Sequence::create(
        {eng::MoveBy::create(kSlideOutTime, eng::Vec2(-getContentSize().width, 0)),
         eng::CallFunc::create([this, row, kept] { newItemOut(row, kept.get()); })}));
}

void CListView::newItemOut(eng::ui::Widget* row, eng::ui::Widget* content) {
    content->setVisible(true);
    const float width = getContentSize().width;
    // With a list 600 wide and a row at x 20, the row has slid to -580; it jumps to 620 out of
    // sight and moves back by 600, ending at 20 again.
    row->setPosition(width + rememberedX_, row->getPositionY());
    row->runAction(
        eng::Sequence::create({eng::MoveBy::create(kSlideOutTime * 0.6f, eng::Vec2(-width, 0)),
                               eng::CallFunc::create([this] { endReplacement(); })}));
}

void CListView::endReplacement() {
    // Runs from the action's last step or from update(); clearing the row here keeps update() from
    // ending the same replacement again.
    replacedRow_.reset();
    canTouch_ = true;
}

bool CListView::holdsRow(const eng::ui::Widget& row) const {
    // The parent test rejects a row that has left the content node, the index test one that the
    // list no longer counts among its items.
    return row.getParent() == getInnerContainer() && getIndex(&row) >= 0;
}
