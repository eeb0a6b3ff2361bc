// The result screens' count towards the rating prompt.
#include "engine/base/log.h"
#include "engine/platform/key_value_store.h"
#include "over/BaseOver.h"
#include "over/RateLayer.h"

void BaseOver::PingFenON() {
    eng::KeyValueStore& store = eng::KeyValueStore::instance();
    ratingCount_ = store.getIntegerForKey(kRatingCountKey, 0) + 1;
    eng::log("距离上次提示已过 %d 次", ratingCount_);
    if (store.getBoolForKey(RateLayer::kAcceptedKey, false))
        return;  // accepted for good: the count stays as it was
    store.setIntegerForKey(kRatingCountKey, ratingCount_);
    if (ratingCount_ < kRatingEvery)
        return;
    eng::log("该提醒评分了！");
    ratingCount_ = 0;
    store.setIntegerForKey(kRatingCountKey, ratingCount_);
    RateLayer* prompt = RateLayer::create();
    if (prompt == nullptr)
        return;  // its missing picture is logged; the count starts again
    prompt->setPosition(eng::Vec2(0, 0));
    addChild(prompt, kRateLayerZOrder, TAG_RATE_LAYER);
}
