#pragma once

#include <string>

namespace eng {

class Node;

namespace ui {

// Lookups in a node tree loaded from a layout (or any node tree). Both search
// `root` itself first, then its descendants depth first, children in drawing
// order; both return null when `root` is null or nothing matches. For a
// direct child only, use Node::getChildByTag / getChildByName.
Node* findChildByName(Node* root, const std::string& name);
Node* findChildByTag(Node* root, int tag);

}  // namespace ui
}  // namespace eng
