/*
 * Turns one JSON object into a node and, by recursion, its whole subtree. readLayoutNode finds the
 * kind, creates the node, applies the common properties, runs the kind's finish step and only then
 * reads the children. Each child comes back complete from readLayoutNode and is handed to
 * attachChild, which picks the place its parent keeps content in. The depth passed down bounds the
 * recursion.
 */
#include "engine/ui/layout/layout_reader_nodes.h"

#include "engine/scene/node.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/page_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"

namespace eng::ui {

namespace {

// Fallbacks are the node's current values, so whatever the kind's create function set survives
// when a member is absent.
void readCommonProperties(Node& node, const JsonFields& fields) {
    node.setTag(fields.integer("tag", node.getTag()));
    node.setName(fields.text("name", node.getName()));
    Widget* widget = dynamic_cast<Widget*>(&node);
    if (fields.has("size")) {
        // A widget that follows its image or text takes the size as its own.
        if (widget && widget->isIgnoreContentAdaptWithSize())
            widget->ignoreContentAdaptWithSize(false);
        node.setContentSize(fields.size("size", node.getContentSize()));
    }
    node.setAnchorPoint(fields.vec2("anchor", node.getAnchorPoint()));
    node.setPosition(fields.vec2("position", node.getPosition()));
    const Vec2 scale = fields.vec2("scale", Vec2(node.getScaleX(), node.getScaleY()));
    node.setScaleX(scale.x);
    node.setScaleY(scale.y);
    node.setRotation(fields.number("rotation", node.getRotation()));
    node.setVisible(fields.flag("visible", node.isVisible()));
    node.setColor(fields.color3("color", node.getColor()));
    node.setOpacity(fields.byte("opacity", node.getOpacity()));
    node.setLocalZOrder(fields.integer("zOrder", node.getLocalZOrder()));
    // As drawn in the layout editor: fading or tinting a node does the same
    // to what it holds.
    node.setCascadeColorEnabled(true);
    node.setCascadeOpacityEnabled(true);
    if (widget) {
        widget->setTouchEnabled(fields.flag("touchEnabled", widget->isTouchEnabled()));
        widget->setSwallowTouches(fields.flag("swallowTouches", widget->isSwallowTouches()));
    }
}

// Containers take their children where they hold content.
void attachChild(Node& parent, Node* child, const JsonFields& childFields) {
    // ListView must be tested before ScrollView, since a list view is a scroll view too: added
    // straight to the inner container, a child would be missing from the list's items and not be
    // laid out.
    if (auto* pages = dynamic_cast<PageView*>(&parent)) {
        if (auto* page = dynamic_cast<Layout*>(child))
            pages->addPage(page);
        else
            childFields.warn("a page view holds panels only; skipped");
    } else if (auto* list = dynamic_cast<ListView*>(&parent)) {
        if (auto* item = dynamic_cast<Widget*>(child))
            list->pushBackCustomItem(item);
        else
            childFields.warn("a list view holds widgets only; skipped");
    } else if (auto* scroll = dynamic_cast<ScrollView*>(&parent)) {
        scroll->getInnerContainer()->addChild(child);
    } else {
        parent.addChild(child);
    }
}

void readChildren(Node& node, const JsonFields& fields, int depth) {
    // The root has depth 0, so a node at depth 99 is the last one built: 99 + 1 reaches the limit
    // of 100 and its children are left out.
    if (depth + 1 >= kMaxLayoutDepth && fields.has("children")) {
        fields.warn("children nested deeper than %d levels; skipped", kMaxLayoutDepth);
        return;
    }
    forEachObject(fields, "children", "node", "name", EntryNames::Optional,
                  [&](const JsonFields& child, const std::string&) {
                      // The child is built before it is attached, so a list view measures an item
                      // that already has its size and scale.
                      attachChild(node, readLayoutNode(child, depth + 1), child);
                  });
}

}  // namespace

Node* readLayoutNode(const JsonFields& fields, int depth) {
    const std::string kindName = fields.text("kind", "Node");
    const LayoutNodeKind* kind = findLayoutNodeKind(kindName);
    if (!kind) {
        fields.warn("unknown kind \"%s\"; loaded as a plain node", kindName.c_str());
        kind = findLayoutNodeKind("Node");
    }
    Node* node = kind->create(fields);
    if (!node) {
        fields.warn("cannot be made as kind \"%s\"; loaded as a plain node", kind->name);
        // The kind changes along with the node; otherwise finishScrollView could be run on a plain
        // node and cast it to a ScrollView.
        kind = findLayoutNodeKind("Node");
        node = kind->create(fields);
    }
    readCommonProperties(*node, fields);
    if (kind->finish)
        kind->finish(*node, fields);
    readChildren(*node, fields, depth);
    return node;
}

}  // namespace eng::ui
