/*
 * Holds one line of entered text and shows it through a child label: as typed, masked, or replaced
 * by the placeholder while it is empty. Text from the input method arrives in insertText and
 * deleteBackward, where the delegate may take it over before inputText_ changes. Changes of text,
 * colour or masking end in updateShownText, which rewrites the label and then has fitToLabel copy
 * its size to the field; font and dimension changes go to fitToLabel directly. initWithPlaceHolder
 * has to succeed before anything that reaches label_, which is used without a null check.
 */
#include "engine/ui/text_field_ttf.h"

#include "engine/scene/label.h"
#include "engine/ui/text.h"

namespace eng {

// The defaults return false, which leaves the handling to the field, so a delegate overrides just
// the events it cares about.
bool TextFieldDelegate::onTextFieldAttachWithIME(TextFieldTTF* /*sender*/) {
    return false;
}
bool TextFieldDelegate::onTextFieldDetachWithIME(TextFieldTTF* /*sender*/) {
    return false;
}
bool TextFieldDelegate::onTextFieldInsertText(TextFieldTTF* /*sender*/, const char* /*text*/,
                                              std::size_t /*length*/) {
    return false;
}
bool TextFieldDelegate::onTextFieldDeleteBackward(TextFieldTTF* /*sender*/,
                                                  const char* /*deletedText*/,
                                                  std::size_t /*length*/) {
    return false;
}

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder,
                                                     const std::string& fontName, float fontSize) {
    return createAutoreleased<TextFieldTTF>([&](TextFieldTTF& field) {
        return field.initWithPlaceHolder(placeholder, fontName, fontSize);
    });
}

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                       float fontSize) {
    label_ = ui::createLabel(placeholder, fontName, fontSize);
    // The label is tested first, so a font that cannot be opened fails here before the node is set
    // up or given a child.
    if (!label_ || !init())
        return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(label_);
    placeholder_ = placeholder;
    // The label already holds the placeholder text; this call adds the placeholder colour and
    // gives the field its first content size.
    updateShownText();
    return true;
}

void TextFieldTTF::setFontName(const std::string& fontName) {
    // Refits only when the font was really replaced; on failure the label keeps its old font and
    // so its size.
    if (ui::setLabelFont(*label_, fontName))
        fitToLabel();
}

const std::string& TextFieldTTF::getFontName() const {
    return label_->getFontName();
}

void TextFieldTTF::setFontSize(float size) {
    label_->setFontSize(size);
    fitToLabel();
}

float TextFieldTTF::getFontSize() const {
    return label_->getFontSize();
}

void TextFieldTTF::setDimensions(const Size& dimensions) {
    label_->setDimensions(dimensions.width, dimensions.height);
    fitToLabel();
}

const Size& TextFieldTTF::getDimensions() const {
    return label_->getDimensions();
}

Size TextFieldTTF::getTextSize() const {
    // A copy, because the box is cleared below and its width and height are needed again to
    // restore it. With no box set, the content size already is the text's own and no second layout
    // is needed.
    const Size box = label_->getDimensions();
    if (box == Size())
        return label_->getContentSize();
    // Laid out once without the box, then put back.
    label_->setDimensions(0, 0);
    const Size size = label_->getContentSize();
    label_->setDimensions(box.width, box.height);
    return size;
}

void TextFieldTTF::setHorizontalAlignment(TextHAlignment alignment) {
    label_->setHorizontalAlignment(alignment);
}

void TextFieldTTF::setVerticalAlignment(TextVAlignment alignment) {
    label_->setVerticalAlignment(alignment);
}

TextHAlignment TextFieldTTF::getHorizontalAlignment() const {
    return label_->getHorizontalAlignment();
}

TextVAlignment TextFieldTTF::getVerticalAlignment() const {
    return label_->getVerticalAlignment();
}

void TextFieldTTF::setString(const std::string& text) {
    // Neither the delegate nor the length limit nor the newline check applies here; those belong
    // to text typed through insertText.
    inputText_ = text;
    updateShownText();
}

std::size_t TextFieldTTF::getCharCount() const {
    // Decodes the whole text on each call, so the cost grows with its length. A two-byte character
    // such as "é" counts as one.
    return decodeUtf8(inputText_).size();
}

void TextFieldTTF::setPlaceHolder(const std::string& placeholder) {
    placeholder_ = placeholder;
    updateShownText();
}

void TextFieldTTF::setPlaceHolderColor(const Color4B& color) {
    placeholderColor_ = color;
    updateShownText();
}

void TextFieldTTF::setTextColor(const Color4B& color) {
    textColor_ = color;
    updateShownText();
}

void TextFieldTTF::setSecureTextEntry(bool secure) {
    secure_ = secure;
    updateShownText();
}

void TextFieldTTF::setPasswordStyleText(const std::string& style) {
    passwordStyle_ = style;
    updateShownText();
}

bool TextFieldTTF::canAttachWithIME() {
    // The delegate's answer is inverted: true from it means refuse. Without a delegate the attach
    // is allowed.
    return !(delegate_ && delegate_->onTextFieldAttachWithIME(this));
}

bool TextFieldTTF::canDetachWithIME() {
    return !(delegate_ && delegate_->onTextFieldDetachWithIME(this));
}

void TextFieldTTF::insertText(const std::string& text) {
    // The delegate sees the text uncut, newline included. If it takes the text over, the newline
    // does not detach the field either.
    if (delegate_ && delegate_->onTextFieldInsertText(this, text.c_str(), text.size()))
        return;
    // Only what precedes the first newline is kept: "ab\ncd" appends "ab", drops "cd" and
    // detaches. Without a newline, substr with npos yields the whole text.
    const std::size_t newline = text.find('\n');
    appendWithinLimit(text.substr(0, newline));
    if (newline != std::string::npos)
        detachWithIME();
}

void TextFieldTTF::appendWithinLimit(const std::string& text) {
    if (text.empty())
        return;
    std::size_t bytes = text.size();
    if (maxLength_ > 0) {
        const std::size_t have = getCharCount();
        const std::vector<Utf8Char> typed = decodeUtf8(text);
        // Clamped to 0, since setString may have stored more than maxLength_ characters and the
        // unsigned subtraction would wrap.
        const std::size_t room = have < maxLength_ ? maxLength_ - have : 0;
        // Cuts at the start of the first character that does not fit, so a UTF-8 sequence is never
        // split. With a limit of 5, 3 characters entered and "abcd" typed, room is 2 and
        // typed[2].offset is 2, so "ab" is added. With no room the offset is 0 and nothing is
        // appended.
        if (room < typed.size())
            bytes = typed[room].offset;
    }
    if (bytes == 0)
        return;
    inputText_.append(text, 0, bytes);
    updateShownText();
}

void TextFieldTTF::deleteBackward() {
    if (inputText_.empty())
        return;
    // Works on the last code point rather than the last byte, so a multi-byte character goes as a
    // whole. The delegate gets a pointer into inputText_ itself, which holds only until that text
    // changes.
    const Utf8Char last = decodeUtf8(inputText_).back();
    if (delegate_ &&
        delegate_->onTextFieldDeleteBackward(this, inputText_.c_str() + last.offset, last.length)) {
        return;
    }
    inputText_.erase(last.offset);
    updateShownText();
}

void TextFieldTTF::updateShownText() {
    // Tested before secure_, so the placeholder is shown readable even in a secure field.
    if (inputText_.empty()) {
        label_->setTextColor(placeholderColor_);
        label_->setString(placeholder_);
    } else if (secure_) {
        std::string masked;
        // One style string per character, not per byte: three characters with the style "*" show
        // "***". The style may itself be longer than one character.
        for (std::size_t i = getCharCount(); i > 0; --i)
            masked += passwordStyle_;
        label_->setTextColor(textColor_);
        label_->setString(masked);
    } else {
        label_->setTextColor(textColor_);
        label_->setString(inputText_);
    }
    fitToLabel();
}

void TextFieldTTF::fitToLabel() {
    // The field takes the label's size and the label sits at its middle: for a label of 80 by 20
    // the position is (40, 10). This must run after each change that can resize the label, or the
    // field's size and the label's place go stale.
    const Size& size = label_->getContentSize();
    setContentSize(size);
    label_->setPosition(size.width / 2, size.height / 2);
}

}  // namespace eng
