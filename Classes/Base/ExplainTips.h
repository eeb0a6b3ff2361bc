#pragma once

#include "engine/scene/node.h"

namespace eng {
class Sprite;
}

// A static tooltip for a play item or a reward box: a tinted background with
// its text (and, for a box, the reward icons), centred on the node's origin.
// getContentSize() is the background's, so the owner places the tooltip by
// it. The owner adds and removes it.
class ExplainTips : public eng::Node {
  public:
    // The item's Item.json tooltip text; an item without a row shows an empty
    // text (logged).
    static ExplainTips* createItemTips(int itemId);
    // Box ids 101 to 106 name an amount in Chinese; others show none.
    static ExplainTips* createBoxTips(int boxId);

    bool initItemTips(int itemId);
    bool initBoxTips(int boxId);

    eng::Sprite* getBackground() const { return background_; }

  private:
    // The background picture, tinted by the interface style, at the origin.
    bool addBackground(const char* path);

    eng::Sprite* background_ = nullptr;  // a child, retained as such
    int style_ = 0;
};
