/*
 * Wraps a label child in a widget and keeps their sizes in step. Setters that can alter the text's
 * extent change the label and then call labelChanged, which has the widget update its content
 * size; colour and shadow setters skip that. In the other direction, onSizeChanged centres the
 * label and, when the widget doesn't follow its text, makes the content size the text area. The
 * label is created in initWithFont, which must succeed before the forwarding methods are used.
 */
#include "engine/ui/text.h"

#include <climits>

#include "engine/scene/label.h"

namespace eng::ui {

namespace {
// Below anything the game adds to the text.
constexpr int kRendererZOrder = INT_MIN / 2;

// Case-sensitive, and something must precede the suffix: "a.ttf" is a file, while "a.TTF" and
// ".ttf" count as system font names.
bool isTrueTypeFile(const std::string& fontName) {
    static const std::string kSuffix = ".ttf";
    return fontName.size() > kSuffix.size() &&
           fontName.compare(fontName.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}
}  // namespace

Label* createLabel(const std::string& text, const std::string& fontName, float fontSize) {
    return isTrueTypeFile(fontName) ? Label::createWithTTF(text, fontName, fontSize)
                                    : Label::createWithSystemFont(text, fontName, fontSize);
}

bool setLabelFont(Label& label, const std::string& fontName) {
    if (isTrueTypeFile(fontName))
        return label.setTTFFontFile(fontName);
    label.setSystemFontName(fontName);
    return true;
}

Text::Text() = default;
Text::~Text() = default;

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    return createAutoreleased<Text>(
        [&](Text& t) { return t.initWithFont(text, fontName, fontSize); });
}

bool Text::initWithFont(const std::string& text, const std::string& fontName, float fontSize) {
    label_ = createLabel(text, fontName, fontSize);
    if (!label_ || !Widget::init())
        return false;
    addChild(label_, kRendererZOrder);
    // Done once the label is in place, so there is text to measure.
    ignoreContentAdaptWithSize(true);
    return true;
}

void Text::setString(const std::string& text) {
    label_->setString(text);
    labelChanged();
}

const std::string& Text::getString() const {
    return label_->getString();
}

// Decodes the whole string on each call. A character stored as two bytes counts once.
std::size_t Text::getStringLength() const {
    return decodeUtf8(label_->getString()).size();
}

void Text::setFontName(const std::string& fontName) {
    // A failed change leaves the label as it was, so there is no new size to take.
    if (setLabelFont(*label_, fontName))
        labelChanged();
}

const std::string& Text::getFontName() const {
    return label_->getFontName();
}

void Text::setFontSize(float size) {
    label_->setFontSize(size);
    labelChanged();
}

float Text::getFontSize() const {
    return label_->getFontSize();
}

void Text::setTextColor(const Color4B& color) {
    label_->setTextColor(color);
}
const Color4B& Text::getTextColor() const {
    return label_->getTextColor();
}

void Text::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
    label_->enableShadow(color, offset, blurRadius);
}

void Text::disableShadow() {
    label_->disableShadow();
}

void Text::setTextAreaSize(const Size& size) {
    label_->setDimensions(size.width, size.height);
    labelChanged();
}

const Size& Text::getTextAreaSize() const {
    return label_->getDimensions();
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment) {
    label_->setHorizontalAlignment(alignment);
    labelChanged();
}

TextHAlignment Text::getTextHorizontalAlignment() const {
    return label_->getHorizontalAlignment();
}

void Text::setTextVerticalAlignment(TextVAlignment alignment) {
    label_->setVerticalAlignment(alignment);
    labelChanged();
}

TextVAlignment Text::getTextVerticalAlignment() const {
    return label_->getVerticalAlignment();
}

Size Text::getAutoRenderSize() const {
    return label_ ? label_->getContentSize() : Size();
}

Node* Text::getVirtualRenderer() {
    return label_;
}

void Text::labelChanged() {
    updateContentSizeFromRenderer();
}

void Text::onSizeChanged() {
    Widget::onSizeChanged();
    // Size changes can arrive before the label exists.
    if (!label_)
        return;
    const Size& size = getContentSize();
    // Skipped while the widget follows its text: fixing the area at the current size would make
    // longer text wrap instead of widening the widget.
    if (!isIgnoreContentAdaptWithSize())
        label_->setDimensions(size.width, size.height);
    // Half the size is the widget's middle: (100, 20) for 200 by 40.
    label_->setPosition(size.width / 2, size.height / 2);
}

}  // namespace eng::ui
