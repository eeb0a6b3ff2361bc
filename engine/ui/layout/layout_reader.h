#pragma once

#include <string>

#include "engine/ui/layout/layout_reader_lookup.h"

namespace eng {

class Node;

namespace ui {

class ActionTimeline;

// Builds node trees from layout files (".csb", our JSON format; see
// docs/formats.md): plain nodes, sprites, panels, buttons, image views,
// texts, text fields, loading bars, scroll / list / page views and armatures,
// each with its properties and children, and the file's timeline.
//
// Bad data never crashes: a missing file or one that is not a layout yields
// null with a log line naming the path; a node of an unknown kind is logged
// and loaded as a plain node (its children still load); a field of the wrong
// type is logged, naming the node, and keeps the kind's default. Images that
// cannot be loaded are logged by the texture cache and leave their widget
// without that image. Armature nodes register their armature file with
// ArmatureDataManager, where it stays until the game removes it.
//
// Widgets are found afterwards by tag (Node::getChildByTag, one level; or
// findChildByTag) or by name (findChildByName, the whole tree). GL thread only.
class LayoutReader {
  public:
    // The file's root node with its subtree (autoreleased); null when the file
    // is missing or malformed.
    static Node* createNode(const std::string& path);
    // The file's timeline (autoreleased), to run on the root node that
    // createNode made from the same file; a file without one gives an empty
    // timeline. Null when the file is missing or malformed.
    static ActionTimeline* createTimeline(const std::string& path);
};

}  // namespace ui
}  // namespace eng
