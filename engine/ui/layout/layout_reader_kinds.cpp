// The kinds of node a layout file can hold and what each reads of its own.

#include <cstring>

#include "engine/scene/node.h"
#include "engine/scene/sprite.h"
#include "engine/ui/armature/armature.h"
#include "engine/ui/armature/armature_data_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout/layout_reader_nodes.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/page_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"

namespace eng::ui {

namespace {

Node* createNode(const JsonFields&) {
    return Node::create();
}

// A missing, empty or failing texture still gives a Sprite, made without one. Returning null
// instead would make readLayoutNode put a plain node in its place.
Node* createSprite(const JsonFields& fields) {
    const std::string texture = fields.text("texture", "");
    Sprite* sprite = texture.empty() ? nullptr : Sprite::create(texture);
    return sprite ? sprite : Sprite::create();
}

// Each fallback is the panel's current value, so an absent or malformed member writes back what
// the panel already has. readScrolling and createPageView call this too, so a member added here is
// also read for scroll, list and page views.
void readPanel(Layout& panel, const JsonFields& fields) {
    using Type = Layout::BackgroundColorType;
    panel.setBackgroundColorType(
        fields.choice("backgroundType",
                      {{"none", Type::None}, {"solid", Type::Solid}, {"gradient", Type::Gradient}},
                      panel.getBackgroundColorType()));
    panel.setBackgroundColor(fields.color3("backgroundColor", panel.getBackgroundColor()));
    // The fallbacks are asked of the panel after the single colour above was applied, so an absent
    // start or end keeps whatever that call left there.
    panel.setBackgroundColor(fields.color3("backgroundStartColor", panel.getBackgroundStartColor()),
                             fields.color3("backgroundEndColor", panel.getBackgroundEndColor()));
    panel.setBackgroundColorVector(
        fields.vec2("backgroundVector", panel.getBackgroundColorVector()));
    panel.setBackgroundColorOpacity(
        fields.byte("backgroundOpacity", panel.getBackgroundColorOpacity()));
    panel.setBackgroundImageScale9Enabled(
        fields.flag("backgroundScale9", panel.isBackgroundImageScale9Enabled()));
    panel.setBackgroundImageCapInsets(
        fields.rect("backgroundCapInsets", panel.getBackgroundImageCapInsets()));
    const std::string image = fields.text("backgroundImage", "");
    // An empty name means no image: the setter is then not called at all.
    if (!image.empty())
        panel.setBackgroundImage(image);
    panel.setClippingEnabled(fields.flag("clipping", panel.isClippingEnabled()));
}

Node* createPanel(const JsonFields& fields) {
    Layout* panel = Layout::create();
    if (panel)
        readPanel(*panel, fields);
    return panel;
}

// A template because button, image view and loading bar are each passed as their own type; such a
// type needs getters and setters for both properties.
template <class Widget>
void readNineSlice(Widget& widget, const JsonFields& fields) {
    widget.setCapInsets(fields.rect("capInsets", widget.getCapInsets()));
    widget.setScale9Enabled(fields.flag("scale9", widget.isScale9Enabled()));
}

Node* createButton(const JsonFields& fields) {
    Button* button = Button::create(fields.text("normal", ""), fields.text("pressed", ""),
                                    fields.text("disabled", ""));
    if (!button)
        return nullptr;
    readNineSlice(*button, fields);
    // The guards keep a button without title members from getting any title call. A member of the
    // wrong type passes its guard: "title" then sets an empty text, while the others write back
    // the current value.
    if (fields.has("title"))
        button->setTitleText(fields.text("title", ""));
    if (fields.has("titleFont"))
        button->setTitleFontName(fields.text("titleFont", button->getTitleFontName()));
    if (fields.has("titleFontSize"))
        button->setTitleFontSize(fields.number("titleFontSize", button->getTitleFontSize()));
    if (fields.has("titleColor"))
        button->setTitleColor(fields.color3("titleColor", button->getTitleColor()));
    button->setPressedActionEnabled(fields.flag("zoomOnPress", button->isPressedActionEnabled()));
    return button;
}

Node* createImageView(const JsonFields& fields) {
    ImageView* image = ImageView::create(fields.text("texture", ""));
    if (image)
        readNineSlice(*image, fields);
    return image;
}

// The caller picks the fallback: createText passes the text's current alignment, createTextField a
// fixed one.
TextHAlignment readHAlign(const JsonFields& fields, TextHAlignment fallback) {
    return fields.choice("hAlign",
                         {{"left", TextHAlignment::Left},
                          {"center", TextHAlignment::Center},
                          {"right", TextHAlignment::Right}},
                         fallback);
}

TextVAlignment readVAlign(const JsonFields& fields, TextVAlignment fallback) {
    return fields.choice("vAlign",
                         {{"top", TextVAlignment::Top},
                          {"center", TextVAlignment::Center},
                          {"bottom", TextVAlignment::Bottom}},
                         fallback);
}

Node* createText(const JsonFields& fields) {
    // Font and size are needed to make the text, so their fallbacks are constants; the members
    // below fall back to what the new text reports.
    Text* text = Text::create(fields.text("text", ""), fields.text("font", "Arial"),
                              fields.number("fontSize", 20));
    if (!text)
        return nullptr;
    text->setTextColor(fields.color4("textColor", text->getTextColor()));
    text->setTextHorizontalAlignment(readHAlign(fields, text->getTextHorizontalAlignment()));
    text->setTextVerticalAlignment(readVAlign(fields, text->getTextVerticalAlignment()));
    return text;
}

Node* createTextField(const JsonFields& fields) {
    TextField* field =
        TextField::create(fields.text("placeholder", ""), fields.text("font", "Arial"),
                          fields.number("fontSize", 20));
    if (!field)
        return nullptr;
    const int maxLength = fields.integer("maxLength", 0);
    // Zero, the fallback, means no limit, and a negative number counts as the same without a log
    // line; the test also keeps it from turning into a huge std::size_t. With 12, the limit is on
    // and set to 12 before setString runs.
    if (maxLength > 0) {
        field->setMaxLengthEnabled(true);
        field->setMaxLength(std::size_t(maxLength));
    }
    field->setString(fields.text("text", ""));
    // An absent member leaves the field's own colour alone; Color4B() is used only when the member
    // is there but malformed. The alignments below work the same way, with left and top.
    if (fields.has("textColor"))
        field->setTextColor(fields.color4("textColor", Color4B()));
    if (fields.has("placeholderColor"))
        field->setPlaceHolderColor(fields.color4("placeholderColor", Color4B()));
    field->setPasswordEnabled(fields.flag("password", field->isPasswordEnabled()));
    if (fields.has("hAlign"))
        field->setTextHorizontalAlignment(readHAlign(fields, TextHAlignment::Left));
    if (fields.has("vAlign"))
        field->setTextVerticalAlignment(readVAlign(fields, TextVAlignment::Top));
    return field;
}

Node* createLoadingBar(const JsonFields& fields) {
    LoadingBar* bar = LoadingBar::create(fields.text("texture", ""), fields.number("percent", 0));
    if (!bar)
        return nullptr;
    bar->setDirection(fields.choice(
        "direction",
        {{"left", LoadingBar::Direction::Left}, {"right", LoadingBar::Direction::Right}},
        bar->getDirection()));
    readNineSlice(*bar, fields);
    return bar;
}

// Shared by scroll and list views, which are panels as well. The inner size is left to
// finishScrollView, because the view's own size has not been read yet.
void readScrolling(ScrollView& view, const JsonFields& fields) {
    using Direction = ScrollView::Direction;
    readPanel(view, fields);
    view.setDirection(fields.choice("direction",
                                    {{"none", Direction::None},
                                     {"vertical", Direction::Vertical},
                                     {"horizontal", Direction::Horizontal},
                                     {"both", Direction::Both}},
                                    view.getDirection()));
    view.setBounceEnabled(fields.flag("bounce", view.isBounceEnabled()));
    view.setInertiaScrollEnabled(fields.flag("inertia", view.isInertiaScrollEnabled()));
}

Node* createScrollView(const JsonFields& fields) {
    ScrollView* view = ScrollView::create();
    if (view)
        readScrolling(*view, fields);
    return view;
}

// The cast is unchecked and relies on kKinds pairing this function only with creators that return
// a ScrollView or a ListView. readLayoutNode calls it after the common properties, so the view
// size is already set. In a list view, ListView::doLayout sets the inner size again from the
// items.
void finishScrollView(Node& node, const JsonFields& fields) {
    auto& view = static_cast<ScrollView&>(node);
    if (fields.has("innerSize"))
        view.setInnerContainerSize(fields.size("innerSize", view.getInnerContainerSize()));
}

Node* createListView(const JsonFields& fields) {
    using Gravity = ListView::Gravity;
    ListView* list = ListView::create();
    if (!list)
        return nullptr;
    readScrolling(*list, fields);
    list->setItemsMargin(fields.number("itemsMargin", list->getItemsMargin()));
    // The first three names matter to a vertical list, the last three to a horizontal one.
    // ListView::doLayout treats a gravity of the other direction as left or top: "bottom" in a
    // vertical list aligns items left.
    list->setGravity(fields.choice("gravity",
                                   {{"left", Gravity::Left},
                                    {"right", Gravity::Right},
                                    {"centerHorizontal", Gravity::CenterHorizontal},
                                    {"top", Gravity::Top},
                                    {"bottom", Gravity::Bottom},
                                    {"centerVertical", Gravity::CenterVertical}},
                                   list->getGravity()));
    return list;
}

// Only the panel members are read; "direction", "bounce" and "inertia" are ignored here without a
// log line.
Node* createPageView(const JsonFields& fields) {
    PageView* pages = PageView::create();
    if (pages)
        readPanel(*pages, fields);
    return pages;
}

Node* createArmature(const JsonFields& fields) {
    const std::string file = fields.text("file", "");
    // The file is registered before Armature::create asks for the armature by name, so one that
    // the file defines can be found.
    if (!file.empty())
        ArmatureDataManager::instance().addArmatureFileInfo(file);
    Armature* armature = Armature::create(fields.text("armature", ""));
    if (!armature)
        return nullptr;
    const std::string movement = fields.text("movement", "");
    // Without a movement name nothing is started.
    if (!movement.empty())
        armature->getAnimation()->play(movement);
    return armature;
}

// Names are matched exactly, and the order of the entries does not matter while they are unique.
// The "Node" entry must stay: readLayoutNode falls back to it and uses the result without a null
// check. The third column is null for kinds that have nothing to read after the common properties.
const LayoutNodeKind kKinds[] = {
    {"Node", createNode, nullptr},
    {"Sprite", createSprite, nullptr},
    {"Panel", createPanel, nullptr},
    {"Button", createButton, nullptr},
    {"ImageView", createImageView, nullptr},
    {"Text", createText, nullptr},
    {"TextField", createTextField, nullptr},
    {"LoadingBar", createLoadingBar, nullptr},
    {"ScrollView", createScrollView, finishScrollView},
    {"ListView", createListView, finishScrollView},
    {"PageView", createPageView, nullptr},
    {"Armature", createArmature, nullptr},
};

}  // namespace

// The result points into the static table, so it stays valid and must not be freed. The comparison
// is case-sensitive: "Button" is found, "button" gives null.
const LayoutNodeKind* findLayoutNodeKind(const std::string& name) {
    for (const LayoutNodeKind& kind : kKinds)
        if (name == kind.name)
            return &kind;
    return nullptr;
}

}  // namespace eng::ui
