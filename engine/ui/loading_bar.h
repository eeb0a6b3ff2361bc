#pragma once

#include <string>

#include "engine/base/geometry.h"
#include "engine/ui/image_widget.h"

namespace eng::ui {

// A bar image shown from one end up to a percentage of its length: from the
// left edge (Direction::Left, the default) or from the right edge. Without
// nine-slice the image is cut (the shown part of the texture shrinks); with
// it, the whole image is nine-sliced into the shorter length. See
// ImageWidget for its size.
class LoadingBar : public ImageWidget {
  public:
    enum class Direction { Left, Right };

    // Prefer create().
    LoadingBar();
    // An empty path makes a bar without an image; a missing image logs and
    // leaves it empty. The percent is clamped as by setPercent.
    static LoadingBar* create(const std::string& texture = "", float percent = 0);
    static LoadingBar* create(const std::string& texture, Direction direction, float percent);
    ~LoadingBar() override;

    // Clamped to [0, 100].
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }

    // The bar's renderer: its texture rect and content size are the shown part.
    Scale9Sprite* getBarRenderer() const { return renderer(); }
    Size getVirtualRendererSize() const override { return imageSize_; }

  protected:
    void onSizeChanged() override;
    void onTextureLoaded() override;
    void onScale9Changed() override { updateBar(); }

  private:
    void updateBar();

    Size imageSize_;  // the whole texture's size
    float percent_ = 0;
    Direction direction_ = Direction::Left;
};

}  // namespace eng::ui
