/*
 * Puts a text-input renderer inside a widget and turns its input-method callbacks into events for
 * one listener. Setters forward to the renderer and, where the displayed text may change size,
 * have the widget update its content size. Edits travel the other way: an override in Renderer
 * lets the base class act, then calls rendererChanged, which resizes the field and runs the
 * callback. The two objects point at each other, the field setting owner during init and clearing
 * it on destruction. Forwarding calls need a successful initWithPlaceHolder first.
 */
#include "engine/ui/text_field.h"

#include <climits>

#include "engine/scene/label.h"
#include "engine/scene/label_layout.h"
#include "engine/ui/text_field_ttf.h"

namespace eng::ui {

namespace {
// Below anything the game adds to the field.
constexpr int kRendererZOrder = INT_MIN / 2;
}  // namespace

// The field's renderer: reports every change that went through to its
// widget, which may be gone already (then it reports nothing).
class TextField::Renderer : public TextFieldTTF {
  public:
    // A plain pointer, since retaining the field that holds this renderer as a child would form a
    // cycle.
    TextField* owner = nullptr;

  protected:
    void didAttachWithIME() override {
        // The base class goes first, so the listener sees the state after the change; the other
        // overrides keep the same order.
        TextFieldTTF::didAttachWithIME();
        report(EventType::AttachWithIme);
    }
    void didDetachWithIME() override {
        TextFieldTTF::didDetachWithIME();
        report(EventType::DetachWithIme);
    }
    void insertText(const std::string& text) override {
        // A copy, because the string itself is about to change. Input that leaves the text as it
        // was sends no event.
        const std::string before = getString();
        TextFieldTTF::insertText(text);
        if (getString() != before)
            report(EventType::InsertText);
    }
    void deleteBackward() override {
        // Comparing byte counts is enough, since a deletion shortens the string. Removing a
        // two-byte character lowers the count by 2 and still sends one event.
        const std::size_t before = getString().size();
        TextFieldTTF::deleteBackward();
        if (getString().size() != before)
            report(EventType::DeleteBackward);
    }

  private:
    void report(EventType type) {
        if (owner)
            owner->rendererChanged(type);
    }
};

TextField::TextField() = default;

TextField::~TextField() {
    // Someone else may hold a reference to the renderer, which would then outlive the field.
    if (renderer_)
        renderer_->owner = nullptr;
}

TextField* TextField::create(const std::string& placeholder, const std::string& fontName,
                             float fontSize) {
    return createAutoreleased<TextField>(
        [&](TextField& f) { return f.initWithPlaceHolder(placeholder, fontName, fontSize); });
}

bool TextField::initWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                    float fontSize) {
    auto* renderer = new Renderer();
    // No pool or parent owns the renderer yet, so a failure has to delete it here. owner is still
    // null as well, so nothing is reported to a half-built field.
    if (!renderer->initWithPlaceHolder(placeholder, fontName, fontSize)) {
        delete renderer;
        return false;
    }
    // From here the pool holds the creation reference and addChild takes the field's own, so later
    // failures must not delete the renderer.
    renderer->autorelease();
    renderer->owner = this;
    renderer_ = renderer;
    addChild(renderer_, kRendererZOrder);
    if (!Widget::init())
        return false;
    ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
    return true;
}

void TextField::rendererChanged(EventType type) {
    // The listener may release the field.
    RefPtr<TextField> keepAlive(this);
    // Resized before the callback, so the listener reads the size that goes with the new text.
    updateContentSizeFromRenderer();
    if (!eventCallback_)
        return;
    // Runs a copy because the listener may call addEventListener, which would destroy the function
    // while it is executing.
    EventCallback callback = eventCallback_;
    callback(this, type);
}

void TextField::setString(const std::string& text) {
    renderer_->setString(text);
    updateContentSizeFromRenderer();
}

const std::string& TextField::getString() const {
    return renderer_->getString();
}

std::size_t TextField::getStringLength() const {
    return renderer_->getCharCount();
}

void TextField::setPlaceHolder(const std::string& placeholder) {
    renderer_->setPlaceHolder(placeholder);
    updateContentSizeFromRenderer();
}

const std::string& TextField::getPlaceHolder() const {
    return renderer_->getPlaceHolder();
}

void TextField::setPlaceHolderColor(const Color4B& color) {
    renderer_->setPlaceHolderColor(color);
}

void TextField::setTextColor(const Color4B& color) {
    renderer_->setTextColor(color);
}

void TextField::setFontName(const std::string& fontName) {
    renderer_->setFontName(fontName);
    updateContentSizeFromRenderer();
}

const std::string& TextField::getFontName() const {
    return renderer_->getFontName();
}

void TextField::setFontSize(float size) {
    renderer_->setFontSize(size);
    updateContentSizeFromRenderer();
}

float TextField::getFontSize() const {
    return renderer_->getFontSize();
}

void TextField::setMaxLengthEnabled(bool enabled) {
    maxLengthEnabled_ = enabled;
    applyMaxLength();
}

void TextField::setMaxLength(std::size_t length) {
    maxLength_ = length;
    applyMaxLength();
}

// 0 stands for no limit, so enabling a maximum of 0 has the same effect as turning it off.
// maxLength_ survives the switch: a length of 5 set while disabled applies once enabled.
void TextField::applyMaxLength() {
    renderer_->setMaxLength(maxLengthEnabled_ ? maxLength_ : 0);
}

void TextField::setPasswordEnabled(bool enabled) {
    renderer_->setSecureTextEntry(enabled);
    updateContentSizeFromRenderer();
}

bool TextField::isPasswordEnabled() const {
    return renderer_->isSecureTextEntry();
}

void TextField::setPasswordStyleText(const std::string& style) {
    renderer_->setPasswordStyleText(style);
    updateContentSizeFromRenderer();
}

void TextField::setTextAreaSize(const Size& size) {
    renderer_->setDimensions(size);
    updateContentSizeFromRenderer();
}

void TextField::setTextHorizontalAlignment(TextHAlignment alignment) {
    renderer_->setHorizontalAlignment(alignment);
}

void TextField::setTextVerticalAlignment(TextVAlignment alignment) {
    renderer_->setVerticalAlignment(alignment);
}

void TextField::attachWithIME() {
    renderer_->attachWithIME();
}
void TextField::detachWithIME() {
    renderer_->detachWithIME();
}
bool TextField::isAttachedWithIME() const {
    return renderer_->isAttachedWithIME();
}

TextFieldTTF* TextField::getTextFieldRenderer() const {
    return renderer_;
}

// The text alone, whereas getVirtualRendererSize returns the renderer's content size. Both give an
// empty size before init.
Size TextField::getAutoRenderSize() const {
    return renderer_ ? renderer_->getTextSize() : Size();
}

Node* TextField::getVirtualRenderer() {
    return renderer_;
}

Size TextField::getVirtualRendererSize() const {
    return renderer_ ? renderer_->getContentSize() : Size();
}

// Input attaches as soon as the touch begins, without waiting for it to end. A touch the base
// class doesn't claim detaches the field.
bool TextField::onTouchBegan(Touch* touch, Event* event) {
    const bool claimed = Widget::onTouchBegan(touch, event);
    if (claimed) {
        attachWithIME();
    } else {
        didNotSelectSelf();
    }
    return claimed;
}

void TextField::onSizeChanged() {
    Widget::onSizeChanged();
    if (!renderer_)
        return;
    const Size& size = getContentSize();
    // Only a field that doesn't follow its text passes its size on as the text area; otherwise the
    // area would be pinned to the current text.
    if (!isIgnoreContentAdaptWithSize())
        renderer_->setDimensions(size);
    renderer_->setPosition(size.width / 2, size.height / 2);
}

}  // namespace eng::ui
