#pragma once

#include <string>

#include "engine/base/geometry.h"
#include "engine/ui/image_widget.h"

namespace eng::ui {

// A widget showing one image, stretched (nine-sliced by the cap insets when
// nine-slice is on) over its content rect. See ImageWidget for its size.
class ImageView : public ImageWidget {
  public:
    // Prefer create().
    ImageView();
    // An empty path makes an image view without an image. A missing image
    // logs and leaves it empty; the widget is still made.
    static ImageView* create(const std::string& path = "");
    ~ImageView() override;

    Scale9Sprite* getImageRenderer() const { return renderer(); }
    Size getVirtualRendererSize() const override;

  protected:
    void onSizeChanged() override;
};

}  // namespace eng::ui
