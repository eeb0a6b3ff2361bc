/*
 * Searches a node tree recursively, parent before children, with one shared walk that takes the
 * name or tag test as a predicate and stops at the first match.
 */
#include "engine/ui/layout/layout_reader_lookup.h"

#include "engine/scene/node.h"

namespace eng::ui {

namespace {

template <class Matches>
Node* findDepthFirst(Node* node, const Matches& matches) {
    if (!node)
        return nullptr;
    if (matches(*node))
        return node;
    // Puts the children in drawing order first; among matching siblings' subtrees, the earliest
    // drawn wins.
    node->sortAllChildren();
    for (Node* child : node->getChildren())
        if (Node* found = findDepthFirst(child, matches))
            return found;
    return nullptr;
}

}  // namespace

Node* findChildByName(Node* root, const std::string& name) {
    return findDepthFirst(root, [&](const Node& node) { return node.getName() == name; });
}

Node* findChildByTag(Node* root, int tag) {
    return findDepthFirst(root, [&](const Node& node) { return node.getTag() == tag; });
}

}  // namespace eng::ui
