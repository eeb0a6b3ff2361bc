#pragma once

#include "engine/ui/layout/layout_reader_fields.h"

namespace eng {

class Node;

namespace ui {

// Builds one node object of a layout file and its subtree (see LayoutReader
// for the handling of bad data). Never null: a node that cannot be made as
// its kind is logged and made as a plain node. Autoreleased. `depth` counts
// the nodes above; children below kMaxLayoutDepth are logged and left out.
Node* readLayoutNode(const JsonFields& fields, int depth = 0);
constexpr int kMaxLayoutDepth = 100;

// What one kind of layout node reads beyond the common properties.
struct LayoutNodeKind {
    const char* name;
    // Makes the node and sets the kind's own properties; null when it cannot
    // be made (the reason is logged).
    Node* (*create)(const JsonFields& fields);
    // Properties that need the common ones first (a scroll view's inner size
    // needs its view size); may be null.
    void (*finish)(Node& node, const JsonFields& fields);
};

// Null for a kind we do not know.
const LayoutNodeKind* findLayoutNodeKind(const std::string& name);

}  // namespace ui
}  // namespace eng
