/*
 * Sets up a plain layer: the base init comes first, then a body that adds nothing.
 */
#include "Base/LabelTo.h"

#include "engine/base/ref.h"

LabelTo* LabelTo::create() {
    return eng::createAutoreleased<LabelTo>([](LabelTo& layer) { return layer.init(); });
}

bool LabelTo::init() {
    if (!Layer::init())
        return false;
    Wbody();
    return true;
}

void LabelTo::Wbody() {}
