/*
 * Implements menu items that hold a callback and the pressed and enabled flags, and a variant that
 * draws those flags with up to three child sprites. The image variant lets the base store a flag
 * first, then updateShownImage asks getShownImage for the matching sprite and hides the others.
 * Setup fails as a whole if a named image cannot be loaded.
 */
#include "engine/ui/menu_item.h"

#include "engine/base/log.h"
#include "engine/scene/sprite.h"

namespace eng::ui {

MenuItem* MenuItem::create(Callback callback) {
    return createAutoreleased<MenuItem>([&](MenuItem& item) {
        item.setCallback(std::move(callback));
        return item.init();
    });
}

bool MenuItem::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void MenuItem::activate() {
    // Checked here too, as the item may have been disabled after the touch selected it.
    if (!enabled_ || !callback_)
        return;
    RefPtr<MenuItem> keepAlive(this);
    // The callback may call setCallback on this item; running a copy keeps the function alive
    // until it returns.
    Callback callback = callback_;
    callback(this);
}

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const {
    // Converting the point into the item's own space accounts for its position, scale and
    // rotation, so a plain rect from the origin is enough.
    return Rect(Vec2(), getContentSize()).containsPoint(convertToNodeSpace(worldPoint));
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage,
                                     const std::string& selectedImage, Callback callback) {
    return create(normalImage, selectedImage, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage,
                                     const std::string& selectedImage,
                                     const std::string& disabledImage, Callback callback) {
    return createAutoreleased<MenuItemImage>([&](MenuItemImage& item) {
        return item.initWithImages(normalImage, selectedImage, disabledImage, std::move(callback));
    });
}

bool MenuItemImage::initWithImages(const std::string& normalImage, const std::string& selectedImage,
                                   const std::string& disabledImage, Callback callback) {
    if (!init())
        return false;
    // The normal image is required: it gives the item its size and is the fallback in
    // getShownImage.
    if (normalImage.empty()) {
        log("MenuItemImage: no normal image");
        return false;
    }
    if (!addImage(normalImage, &normal_) || !addImage(selectedImage, &selected_) ||
        !addImage(disabledImage, &disabled_)) {
        return false;
    }
    setContentSize(normal_->getContentSize());
    setCallback(std::move(callback));
    updateShownImage();
    return true;
}

bool MenuItemImage::addImage(const std::string& path, Sprite** image) {
    // Success with the pointer left null, which the other methods read as no such image.
    if (path.empty())
        return true;
    Sprite* sprite = Sprite::create(path);  // logs a missing file
    if (!sprite)
        return false;
    sprite->setAnchorPoint(Vec2());
    addChild(sprite);
    *image = sprite;
    return true;
}

Sprite* MenuItemImage::getShownImage() const {
    if (!isEnabled() && disabled_)
        return disabled_;
    // Needs the enabled flag as well, so an item disabled while pressed, with no disabled image,
    // shows the normal one.
    if (isEnabled() && isSelected() && selected_)
        return selected_;
    return normal_;
}

void MenuItemImage::updateShownImage() {
    Sprite* shown = getShownImage();
    for (Sprite* image : {normal_, selected_, disabled_}) {
        if (image)
            image->setVisible(image == shown);
    }
}

void MenuItemImage::selected() {
    MenuItem::selected();
    updateShownImage();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateShownImage();
}

void MenuItemImage::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateShownImage();
}

}  // namespace eng::ui
