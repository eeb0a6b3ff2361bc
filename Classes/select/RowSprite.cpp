/*
 * Animates one bar by showing and hiding tinted segments one at a time. init(kind) picks colours,
 * count and delays, then calls init(), which builds the segments and leaves them at rest until the
 * first addVisibleNumber(). From then on updateShowTrue() and updateShowFalse() repeat themselves
 * through runStepAfter() or hand over to each other directly, steered by target_, the height aimed
 * at, and shown_, the height the climb has reached.
 */
#include "select/RowSprite.h"

#include <algorithm>

#include "data/MusicManager.h"
#include "data/MusicTableRecords.h"
#include "engine/action/composite_actions.h"
#include "engine/action/instant_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/base/random.h"
#include "engine/scene/sprite.h"

namespace {

struct BarKind {
    eng::Color3B bottom;
    eng::Color3B top;
    int opacity;
    int count;
};

constexpr BarKind kLowerBar{{111, 0, 255}, {255, 180, 250}, 255, 16};
constexpr BarKind kUpperBar{{0, 177, 255}, {0, 233, 255}, 153, 12};

// Without a demo song the bars still move, at the first song's pace.
constexpr int kDefaultRiseMs = 80;
constexpr int kDefaultFallMs = 400;

// Needs a count of at least 2. Truncation keeps the last segment from passing the top colour,
// though it may stop short: red in the lower bar steps (255 - 111) / 15 = 9 and ends at 111 + 15 *
// 9 = 246.
int channelStep(uint8_t bottom, uint8_t top, int count) {
    return (int(top) - int(bottom)) / (count - 1);  // truncated toward zero
}

uint8_t channelAt(uint8_t bottom, int step, int index) {
    return static_cast<uint8_t>(int(bottom) + index * step);
}

}  // namespace

RowSprite* RowSprite::create(int kind) {
    return eng::createAutoreleased<RowSprite>([kind](RowSprite& bar) { return bar.init(kind); });
}

bool RowSprite::init(int kind) {
    const BarKind& values = kind == 1 ? kLowerBar : kUpperBar;
    bottomColor_ = values.bottom;
    topColor_ = values.top;
    opacity_ = values.opacity;
    count_ = values.count;
    const DataCoverMusic* demo = MusicManager::getInstance()->getCurCoverData();
    riseDelay_ = float(demo ? demo->up_speed : kDefaultRiseMs) / 1000.0f;
    fallDelay_ = float(demo ? demo->down_speed : kDefaultFallMs) / 1000.0f;
    // Runs last because it divides by count_ - 1 and draws the first target from a range that ends
    // at count_.
    return init();
}

bool RowSprite::init() {
    if (!eng::Node::init()) {
        return false;
    }
    target_ = eng::random().intInRange(5, count_);
    const int redStep = channelStep(bottomColor_.r, topColor_.r, count_);
    const int greenStep = channelStep(bottomColor_.g, topColor_.g, count_);
    const int blueStep = channelStep(bottomColor_.b, topColor_.b, count_);
    for (int i = 0; i < count_; ++i) {
        eng::Sprite* segment = eng::Sprite::create(kSegmentImage);
        if (segment == nullptr) {
            continue;  // logged by the texture cache; the bar just shows less
        }
        segment->setPosition(0, float(i) * segment->getContentSize().height);
        segment->setColor(eng::Color3B(channelAt(bottomColor_.r, redStep, i),
                                       channelAt(bottomColor_.g, greenStep, i),
                                       channelAt(bottomColor_.b, blueStep, i)));
        segment->setOpacity(static_cast<uint8_t>(opacity_));
        // shown_ stays 0 here, so the first push climbs from the bottom through segments that are
        // already visible.
        segment->setVisible(i <= target_);
        addChild(segment);
        segments_[i] = segment;
    }
    return true;
}

eng::Sprite* RowSprite::getSegment(int index) const {
    auto it = segments_.find(index);
    return it == segments_.end() ? nullptr : it->second;
}

int RowSprite::visibleSegments() const {
    return int(std::count_if(segments_.begin(), segments_.end(),
                             [](const auto& entry) { return entry.second->isVisible(); }));
}

void RowSprite::addVisibleNumber(int n) {
    target_ = std::min(target_ + n, count_);
    // Must come before the new step is scheduled, or it would cancel that step too; without it two
    // chains would change the same counters.
    stopAllActions();
    if (target_ >= 1) {
        updateShowTrue();
    }
}

void RowSprite::updateShowTrue() {
    if (shown_ >= target_) {
        updateShowFalse();
        return;
    }
    if (eng::Sprite* segment = getSegment(shown_)) {
        segment->setVisible(true);
    }
    ++shown_;
    runStepAfter(riseDelay_, &RowSprite::updateShowTrue);
}

void RowSprite::updateShowFalse() {
    // The floor is drawn anew for each step, so a bar may turn at 5, 4 or 3, but at 3 it always
    // does. The bounce adds at least 3 to the target, which puts it above shown_ again and makes
    // the next step a rise.
    const int floor = eng::random().intInRange(fallFloorMin_, fallFloorMax_);
    if (target_ <= floor) {
        addVisibleNumber(eng::random().intInRange(fallFloorMin_, fallFloorMax_));
        return;
    }
    if (eng::Sprite* segment = getSegment(target_ - 1)) {
        segment->setVisible(false);
    }
    --target_;
    // Lowered together with target_, so the next bounce resumes climbing at the segment hidden
    // last.
    --shown_;
    runStepAfter(fallDelay_, &RowSprite::updateShowFalse);
}

void RowSprite::runStepAfter(float delay, void (RowSprite::*step)()) {
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(delay), eng::CallFunc::create([this, step] { (this->*step)(); })}));
}
