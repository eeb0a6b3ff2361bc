/*
 * Builds a red-tinted badge sprite, gives it a centred number label when the number is above 0,
 * and starts an endless bounce as the last step of its setup. The bounce is a sequence built from
 * the hop table, in relative moves, closed by a pause. Later number changes go through the label,
 * whose pointer also tells whether the badge shows a number at all.
 */
#include "Base/CircleTips.h"

#include <string>
#include <vector>

#include "Base/Shake.h"
#include "engine/action/composite_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/base/ref.h"
#include "engine/scene/label.h"
#include "engine/scene/texture.h"

namespace {

struct Hop {
    float offset;
    float seconds;
};

// Each hop up is matched by one down, so a cycle ends where it began.
constexpr Hop kHops[] = {{26, 0.13f}, {-26, 0.11f}, {21, 0.11f}, {-21, 0.09f},
                         {16, 0.09f}, {-16, 0.07f}, {11, 0.07f}, {-11, 0.05f},
                         {8, 0.05f},  {-8, 0.03f},  {4, 0.03f},  {-4, 0.01f}};

}  // namespace

CircleTips* CircleTips::create(int number) {
    return eng::createAutoreleased<CircleTips>(
        [number](CircleTips& tips) { return tips.init(number); });
}

bool CircleTips::init(int number) {
    if (!initWithFile("test/circle_tips.png"))
        return false;
    setColor(eng::Color3B(255, 0, 0));
    number_ = number;
    if (number > 0) {
        numberLabel_ = eng::Label::createWithSystemFont(std::to_string(number), "Helvetica", 32);
        if (numberLabel_) {
            const eng::Size size = getContentSize();
            numberLabel_->setPosition(size.width / 2, size.height / 2);
            addChild(numberLabel_);
        }
    }
    beatingAni();
    return true;
}

void CircleTips::beatingAni() {
    std::vector<eng::FiniteTimeAction*> steps;
    for (const Hop& hop : kHops)
        steps.push_back(eng::MoveBy::create(hop.seconds, eng::Vec2(0, hop.offset)));
    steps.push_back(eng::DelayTime::create(randomInRange(1, 3)));
    eng::Action* bounce = eng::RepeatForever::create(eng::Sequence::create(steps));
    bounce->setTag(kBounceTag);
    runAction(bounce);
}

void CircleTips::updateTipsNumber(int number) {
    if (!numberLabel_)
        return;
    // Returns straight after the removal: the parent may hold the last reference to the badge, so
    // no member may be touched once it is gone.
    if (number < 1) {
        removeFromParentAndCleanup(true);
        return;
    }
    number_ = number;
    numberLabel_->setString(std::to_string(number));
}
