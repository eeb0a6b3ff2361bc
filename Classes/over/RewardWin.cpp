#include "over/RewardWin.h"

RewardWin* RewardWin::create() {
    return eng::createAutoreleased<RewardWin>([](RewardWin& layer) { return layer.init(); });
}
