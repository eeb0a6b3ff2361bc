#pragma once

#include "engine/scene/node.h"

// Long names and the longer language would run into a row's or band's
// controls: a node wider than `room` (points) is scaled down to fit it; a
// narrower one, or null, is left alone.
inline void fitWidth(eng::Node* node, float room) {
    if (node == nullptr)
        return;
    const float width = node->getContentSize().width;
    if (width > room)
        node->setScale(room / width);
}
