#include "meta/RewardExplain.h"

namespace {

RewardExplain* createStandIn() {
    return eng::createAutoreleased<RewardExplain>([](RewardExplain& win) { return win.init(); });
}

}  // namespace

RewardExplain* RewardExplain::createExplainSpeed() {
    return createStandIn();
}

RewardExplain* RewardExplain::createExplainError() {
    return createStandIn();
}

RewardExplain* RewardExplain::createExplainStar() {
    return createStandIn();
}
