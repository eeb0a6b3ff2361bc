#pragma once

#include <string>

#include "engine/base/geometry.h"
#include "engine/ui/widget.h"

namespace eng::ui {

class Scale9Sprite;

// A widget showing one image. It follows the image's size by default; after
// ignoreContentAdaptWithSize(false), or with nine-slice on, the image is
// stretched (nine-sliced by the cap insets) to the content size set on it.
// Not touch-enabled by default. The renderer node stays for the widget's
// life, so children added to it survive a texture change.
class ImageView : public Widget {
  public:
    // Prefer create().
    ImageView();
    // An empty path makes an image view without an image. A missing image
    // logs and leaves it empty; the widget is still made.
    static ImageView* create(const std::string& path = "");
    ~ImageView() override;
    bool init() override;

    // An empty path changes nothing; a missing file logs and keeps the old
    // image.
    void loadTexture(const std::string& path);
    const std::string& getFile() const { return file_; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled_; }
    // In texture pixels (see Scale9Sprite).
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets_; }

    Scale9Sprite* getImageRenderer() const { return renderer_; }

    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;

  protected:
    void onSizeChanged() override;

  private:
    Scale9Sprite* renderer_ = nullptr;  // a child, retained as such
    std::string file_;
    bool scale9Enabled_ = false;
    Rect capInsets_;
};

}  // namespace eng::ui
