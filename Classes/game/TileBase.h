#pragma once

#include "engine/scene/node.h"

// The holder of one row on the play field: a plain node whose tag is its row
// number and whose children are the row's row objects (Tiles; two for a
// double row). Fields are read and written by the play screen.
class TileBase : public eng::Node {
  public:
    static TileBase* create();

    bool held = false;    // a long tile of this row is being held
    int rowNumber = 0;    // also the node tag
    bool bigRow = false;  // holds a big multi-tap tile
};
