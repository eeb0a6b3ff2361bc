#pragma once

#include <string>

#include "engine/base/geometry.h"
#include "engine/ui/widget.h"

namespace eng::ui {

class Scale9Sprite;

// The base of widgets drawn by one image (image view, loading bar): one
// Scale9Sprite renderer kept for the widget's life, so children added to it
// survive a texture change. The widget follows the image's size by default;
// with nine-slice on it takes the size set on it. Not touch-enabled by
// default.
class ImageWidget : public Widget {
  public:
    ~ImageWidget() override;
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

    Node* getVirtualRenderer() override;

  protected:
    ImageWidget();
    Scale9Sprite* renderer() const { return renderer_; }
    // Called after a new image is in place and the size follows it.
    virtual void onTextureLoaded() {}
    virtual void onScale9Changed() {}

  private:
    Scale9Sprite* renderer_ = nullptr;  // a child, retained as such
    std::string file_;
    bool scale9Enabled_ = false;
    Rect capInsets_;
};

}  // namespace eng::ui
