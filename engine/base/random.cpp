#include "engine/base/random.h"

#include <cassert>

namespace eng {

int Random::intInRange(int low, int high) {
    assert(low <= high);
    return std::uniform_int_distribution<int>(low, high)(engine_);
}

double Random::real01() {
    // 53 random bits give every double in [0, 1) its fair share.
    return static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0);
}

long Random::lrand48() {
    return static_cast<long>(engine_() >> 33);
}

Random& random() {
    static Random source;
    return source;
}

}  // namespace eng
