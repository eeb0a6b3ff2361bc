#pragma once

#include <string>

#include "engine/base/geometry.h"
#include "engine/ui/widget.h"

namespace eng::ui {

class Scale9Sprite;

// A bar image shown from one end up to a percentage of its length: from the
// left edge (Direction::Left, the default) or from the right edge. Without
// nine-slice the image is cut (the shown part of the texture shrinks); with
// it, the whole image is nine-sliced into the shorter length. It follows its
// image's size by default. Not touch-enabled by default.
class LoadingBar : public Widget {
  public:
    enum class Direction { Left, Right };

    // Prefer create().
    LoadingBar();
    // An empty path makes a bar without an image; a missing image logs and
    // leaves it empty. The percent is clamped as by setPercent.
    static LoadingBar* create(const std::string& texture = "", float percent = 0);
    static LoadingBar* create(const std::string& texture, Direction direction, float percent);
    ~LoadingBar() override;
    bool init() override;

    // An empty path changes nothing; a missing file logs and keeps the old
    // image.
    void loadTexture(const std::string& path);
    const std::string& getFile() const { return file_; }

    // Clamped to [0, 100].
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled_; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets_; }

    // The bar's renderer: its texture rect and content size are the shown part.
    Scale9Sprite* getBarRenderer() const { return renderer_; }
    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override { return imageSize_; }

  protected:
    void onSizeChanged() override;

  private:
    void updateBar();

    Scale9Sprite* renderer_ = nullptr;  // a child, retained as such
    std::string file_;
    Size imageSize_;  // the whole texture's size
    float percent_ = 0;
    Direction direction_ = Direction::Left;
    bool scale9Enabled_ = false;
    Rect capInsets_;
};

}  // namespace eng::ui
