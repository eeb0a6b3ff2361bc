#pragma once

#include "engine/scene/sprite.h"

namespace eng {
class Label;
}

// A red badge that bounces on a button to draw the eye: twelve dying hops
// (0.84 s in all, adding up to no move) then a pause of 1 to 3 s drawn once
// per badge, forever. With a number above 0 it shows that number. The owner
// places it and adds it to the button; it lives as the button's child.
class CircleTips : public eng::Sprite {
  public:
    // Null (logged) when "test/circle_tips.png" cannot be loaded.
    static CircleTips* create(int number);
    virtual bool init(int number);

    // Nothing on a badge without a number. Below 1 the badge removes itself
    // from its parent; otherwise the label shows the new number.
    void updateTipsNumber(int number);

    int getNumber() const { return number_; }
    // Null when the badge shows no number.
    eng::Label* getNumberLabel() const { return numberLabel_; }

    static constexpr int kBounceTag = 1;

  private:
    void beatingAni();

    eng::Label* numberLabel_ = nullptr;  // a child, retained as such
    int number_ = 0;
};
