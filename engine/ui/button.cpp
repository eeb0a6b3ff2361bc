/*
 * Draws a button from three image renderers and a title, and keeps its size and layout in step
 * with them. Loading goes through loadInto, which sets the texture and has the bright state
 * applied again; the press-state hooks then show the renderer that getShownRenderer picks. Size
 * changes arrive in onSizeChanged, which centres the zoom node and title and refits the images.
 * init makes the child nodes before running Widget::init, and the size and visibility code checks
 * for null so it can run before they exist.
 */
#include "engine/ui/button.h"

#include <climits>

#include "engine/base/log.h"
#include "engine/scene/label.h"
#include "engine/ui/scale9_sprite.h"
#include "engine/ui/text.h"

namespace eng::ui {

namespace {
// Below anything the game adds to the button.
constexpr int kRendererZOrder = INT_MIN / 2;
constexpr char kDefaultTitleFont[] = "Arial";
constexpr float kDefaultTitleFontSize = 14;
}  // namespace

Button::Button() = default;
Button::~Button() = default;

Button* Button::create(const std::string& normalImage, const std::string& pressedImage,
                       const std::string& disabledImage) {
    return createAutoreleased<Button>([&](Button& b) {
        if (!b.init())
            return false;
        b.loadTextures(normalImage, pressedImage, disabledImage);
        return true;
    });
}

bool Button::init() {
    zoomNode_ = Node::create();
    // The anchor in the middle, with the position set in onSizeChanged, makes the press zoom scale
    // about the button's centre.
    zoomNode_->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(zoomNode_, kRendererZOrder);
    normalRenderer_ = Scale9Sprite::create();
    pressedRenderer_ = Scale9Sprite::create();
    disabledRenderer_ = Scale9Sprite::create();
    // A z-order of -1 keeps the images behind the title, which is added without one.
    for (Scale9Sprite* renderer : {normalRenderer_, pressedRenderer_, disabledRenderer_})
        zoomNode_->addChild(renderer, -1);
    title_ = Label::createWithSystemFont("", kDefaultTitleFont, kDefaultTitleFontSize);
    // A missing font does not fail init; title_ stays null, and the title methods test for that.
    if (title_) {
        zoomNode_->addChild(title_);
    } else {
        log("Button: no system font for the title");
    }
    // Called once the renderers exist, so a hook reached from here has something to work on.
    if (!Widget::init())
        return false;
    ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
    return true;
}

// --- Images ------------------------------------------------------------------

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

void Button::loadTextureNormal(const std::string& path) {
    // The normal image sets the button's natural size, so a new one may resize it. The pressed and
    // disabled images do not affect that size and just need fitting to the current area.
    if (loadInto(normalRenderer_, path, normalFile_))
        updateContentSizeFromRenderer();
}

void Button::loadTexturePressed(const std::string& path) {
    if (loadInto(pressedRenderer_, path, pressedFile_))
        onSizeChanged();
}

void Button::loadTextureDisabled(const std::string& path) {
    if (loadInto(disabledRenderer_, path, disabledFile_))
        onSizeChanged();
}

bool Button::loadInto(Scale9Sprite* renderer, const std::string& path, std::string& file) {
    // The texture cache logs a missing file.
    if (path.empty() || !renderer->setTextureFile(path))
        return false;
    // Stored after the texture is set, so a failed load keeps the name of the image still in
    // place.
    file = path;
    // Re-applies the current state now that this image exists.
    setBright(isBright());
    return true;
}

// Textures are checked at the time of the call, so the answer can change when an image is loaded.
// A highlighted button without a pressed image gives the normal renderer, then the pressed one
// once its image arrives.
Scale9Sprite* Button::getShownRenderer() const {
    switch (getBrightStyle()) {
        case BrightStyle::Highlight:
            return pressedRenderer_->getTexture() ? pressedRenderer_ : normalRenderer_;
        case BrightStyle::None:
            return disabledRenderer_->getTexture() ? disabledRenderer_ : normalRenderer_;
        case BrightStyle::Normal:
            break;
    }
    return normalRenderer_;
}

// Showing one renderer hides the other two, so the images do not overlap.
void Button::showRenderer(Scale9Sprite* shown) {
    if (!normalRenderer_)
        return;  // before init made the renderers
    for (Scale9Sprite* renderer : {normalRenderer_, pressedRenderer_, disabledRenderer_})
        renderer->setVisible(renderer == shown);
}

void Button::onPressStateChangedToNormal() {
    showRenderer(getShownRenderer());
}
void Button::onPressStateChangedToPressed() {
    showRenderer(getShownRenderer());
}
void Button::onPressStateChangedToDisabled() {
    showRenderer(getShownRenderer());
}

void Button::setScale9Enabled(bool enabled) {
    // A repeated value returns here, leaving the renderers and the sizing mode untouched.
    if (enabled == scale9Enabled_)
        return;
    scale9Enabled_ = enabled;
    for (Scale9Sprite* renderer : {normalRenderer_, pressedRenderer_, disabledRenderer_})
        renderer->setScale9Enabled(enabled);
    // The sizing mode must change along with the renderers, or the button would go on following
    // its image's size.
    setNineSliceSizing(enabled);
}

// Passed on even while nine-slice is off, so the insets are in place when it is turned on.
void Button::setCapInsets(const Rect& capInsets) {
    capInsets_ = capInsets;
    for (Scale9Sprite* renderer : {normalRenderer_, pressedRenderer_, disabledRenderer_})
        renderer->setCapInsets(capInsets);
}

// --- Title -------------------------------------------------------------------

void Button::setTitleText(const std::string& text) {
    if (!title_)
        return;
    title_->setString(text);
    // The title's size counts when there is no normal image, so new text may resize the button.
    updateContentSizeFromRenderer();
}

std::string Button::getTitleText() const {
    return title_ ? title_->getString() : std::string();
}

void Button::setTitleColor(const Color3B& color) {
    // Color3B has no alpha, so the title's own is kept: red on a title with alpha 128 gives (255,
    // 0, 0, 128).
    if (title_)
        title_->setTextColor(Color4B(color, title_->getTextColor().a));
}

Color3B Button::getTitleColor() const {
    if (!title_)
        return Color3B::white();
    const Color4B& color = title_->getTextColor();
    return Color3B(color.r, color.g, color.b);
}

void Button::setTitleFontSize(float size) {
    if (!title_)
        return;
    title_->setFontSize(size);
    updateContentSizeFromRenderer();
}

float Button::getTitleFontSize() const {
    return title_ ? title_->getFontSize() : 0;
}

void Button::setTitleFontName(const std::string& fontName) {
    // The size is refreshed just when setLabelFont reports success.
    if (title_ && setLabelFont(*title_, fontName))
        updateContentSizeFromRenderer();
}

std::string Button::getTitleFontName() const {
    return title_ ? title_->getFontName() : std::string();
}

// --- Widget ------------------------------------------------------------------

Node* Button::getVirtualRenderer() {
    return getShownRenderer();
}

// Measures the normal image even while another is shown, so pressing does not resize the button. A
// 100x40 image gives 100x40 whatever the title; without an image the title's size is used, and
// with neither a default Size.
Size Button::getVirtualRendererSize() const {
    if (normalRenderer_ && normalRenderer_->getTexture())
        return normalRenderer_->getOriginalSize();
    if (title_)
        return title_->getContentSize();
    return Size();
}

void Button::onSizeChanged() {
    Widget::onSizeChanged();
    // A size can be set before init has made the nodes; the base class has handled it by then.
    if (!zoomNode_)
        return;
    const Size& size = getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);
    // With the same size as the button and its anchor on the centre, the zoom node's origin meets
    // the button's. The same `centre` therefore suits the title inside it: for 200x80, (100, 40)
    // in both.
    zoomNode_->setContentSize(size);
    zoomNode_->setPosition(centre);
    for (Scale9Sprite* renderer : {normalRenderer_, pressedRenderer_, disabledRenderer_}) {
        if (renderer)
            renderer->fillArea(size);
    }
    if (title_)
        title_->setPosition(centre);
}

}  // namespace eng::ui
