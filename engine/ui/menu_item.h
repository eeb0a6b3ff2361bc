#pragma once

#include <functional>
#include <string>

#include "engine/scene/node.h"

namespace eng {

class Sprite;

namespace ui {

// One entry of a Menu: a node with a callback that the menu runs when a
// touch that began on the item ends on it. Anchored at its centre.
class MenuItem : public Node {
  public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback = nullptr);
    bool init() override;

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // Runs the callback when enabled; the item stays alive while it runs,
    // even when the callback removes it.
    virtual void activate();
    // The pressed look, while a touch is on the item.
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    // A disabled item takes no touch.
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Whether the world point lies on the item (its content rect).
    bool containsWorldPoint(const Vec2& worldPoint) const;

  private:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

// A menu item drawn by one of three images: normal, selected (while pressed)
// and disabled. A missing selected or disabled image shows the normal one.
// The item's size is the normal image's; the images sit at its bottom-left.
class MenuItemImage : public MenuItem {
  public:
    // Null, logged with the path, when an image that is named cannot be
    // loaded. Empty selected or disabled paths mean no such image.
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 Callback callback);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, Callback callback);
    bool initWithImages(const std::string& normalImage, const std::string& selectedImage,
                        const std::string& disabledImage, Callback callback);

    Sprite* getNormalImage() const { return normal_; }
    // Null when the item has none.
    Sprite* getSelectedImage() const { return selected_; }
    Sprite* getDisabledImage() const { return disabled_; }
    // The image shown in the current state.
    Sprite* getShownImage() const;

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

  private:
    // Null for an empty path; false when a named image cannot be loaded.
    bool addImage(const std::string& path, Sprite** image);
    void updateShownImage();

    Sprite* normal_ = nullptr;  // children, retained as such
    Sprite* selected_ = nullptr;
    Sprite* disabled_ = nullptr;
};

}  // namespace ui
}  // namespace eng
