#pragma once

namespace eng {

// What ProgressTo / ProgressFromTo animate: a node that shows a percentage
// (a progress timer). Such a node derives from Node and from this interface.
class ProgressTarget {
  public:
    // Percent, 0 (nothing shown) to 100 (all shown).
    virtual void setPercentage(float percent) = 0;
    virtual float getPercentage() const = 0;

  protected:
    ~ProgressTarget() = default;
};

}  // namespace eng
