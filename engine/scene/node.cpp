/*
 * Keeps a tree of retained nodes with their transforms, colours and life cycle, and passes
 * actions, schedules and event listeners to the director's managers under the node as target.
 * Adding a child to a running parent enters it at once; detaching reverses this with the exit
 * callbacks, an optional cleanup and the release. running_ links the two sides: work started on a
 * node that is not running begins paused, and onEnter resumes it. A subclass that replaces a
 * life-cycle method has to call the one here, or its children and the managers miss the change.
 * Drawing walks the tree through visit, which sorts children only when their order has changed.
 */
#include "engine/scene/node.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/action/action.h"
#include "engine/core/action_manager.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/renderer.h"
#include "engine/core/scheduler.h"
#include "engine/core/touch.h"

namespace eng {
namespace {
// Shared by all nodes and only ever increased, so no two insertions or reorderings get the same
// number and siblings of equal z order have a definite order.
uint64_t g_globalOrderOfArrival = 1;

Scheduler& scheduler() {
    return *Director::getInstance()->getScheduler();
}
ActionManager& actions() {
    return *Director::getInstance()->getActionManager();
}
EventDispatcher& events() {
    return *Director::getInstance()->getEventDispatcher();
}

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
}  // namespace

Node::Node() = default;

Node::~Node() {
    // Children may outlive us if someone else holds them; they lose their parent.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    // A node removed without cleanup may still be registered with the managers, so its entries are
    // dropped before the address becomes invalid.
    actions().removeAllActionsFromTarget(this);
    scheduler().unscheduleAllForTarget(this);
    events().removeEventListenersForTarget(this);
}

Node* Node::create() {
    return createAutoreleased<Node>([](Node& n) { return n.init(); });
}

// --- Tree ------------------------------------------------------------------

void Node::addChild(Node* child) {
    // Uses the z order the child already carries, for instance from setLocalZOrder before it had a
    // parent.
    addChild(child, child->localZOrder_);
}

void Node::addChild(Node* child, int localZOrder) {
    assert(child && "addChild of null");
    assert(child->parent_ == nullptr && "child already has a parent");
    assert(child != this);
    insertChild(child, localZOrder);
    child->parent_ = this;
    // The parent is set first, so the child's callbacks can already reach it. Both run back to
    // back, as no transition is awaited; under a parent that is not running they wait for the
    // parent's own.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    child->setName(name);
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    // The list holds raw pointers, so this reference is what keeps the child alive; detachChild or
    // the destructor gives it back.
    child->retain();
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = g_globalOrderOfArrival++;
    children_.push_back(child);
    childrenNeedSort_ = true;
}

Node* Node::getChildByTag(int tag) const {
    // The first match in the current list order wins. Sorting rearranges the list, so with
    // duplicate tags the child found may change after a visit.
    for (Node* child : children_)
        if (child->tag_ == tag)
            return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name)
            return child;
    return nullptr;
}

void Node::detachChild(Node* child, bool cleanup) {
    // Keep the child alive through its own exit callbacks.
    RefPtr<Node> keep(child);
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, actions and schedules stay registered, paused by onExit if the node was
    // running, and go on when the child is added to a running parent again.
    if (cleanup)
        child->cleanup();
    // The exit callbacks may have changed the list; find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    // A callback may already have removed the child; releasing it again would give back a
    // reference this list no longer holds.
    if (it == children_.end())
        return;
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child)
        return;
    // Checked before any callback runs, so another parent's child is left untouched.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end())
        return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name))
        removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Take them one at a time: an exit callback may add or remove children.
    while (!children_.empty()) {
        Node* child = children_.back();
        detachChild(child, cleanup);
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may hold the last reference, so this node can be destroyed by the call and no
    // member may be used after it.
    if (parent_)
        parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    assert(child && child->parent_ == this);
    // A fresh arrival number puts the child after siblings of the same z order, even when its z
    // order is unchanged. With A and B both at 0, reordering A to 0 gives B, A.
    child->orderOfArrival_ = g_globalOrderOfArrival++;
    child->localZOrder_ = localZOrder;
    childrenNeedSort_ = true;
}

void Node::setLocalZOrder(int localZOrder) {
    if (parent_) {
        // Going through the parent marks its list for sorting; storing the value alone would leave
        // the old drawing order.
        parent_->reorderChild(this, localZOrder);
    } else {
        localZOrder_ = localZOrder;
    }
}

void Node::sortAllChildren() {
    if (!childrenNeedSort_)
        return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_)
            return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenNeedSort_ = false;
}

// --- Transform -------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    position_ = position;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
}

Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
}

void Node::setContentSize(const Size& size) {
    // An equal size triggers no callback. Otherwise the new size is stored first, so
    // onContentSizeChanged already sees it.
    if (size == contentSize_)
        return;
    contentSize_ = size;
    onContentSizeChanged();
}

AffineTransform Node::getNodeToParentTransform() const {
    // Local point p maps to: position + R*S*K*(p - anchorInPoints), with the
    // anchor offset dropped for nodes that ignore it.
    Vec2 anchor = ignoreAnchorForPosition_ ? Vec2() : getAnchorPointInPoints();
    // Negated because the matrix turns anticlockwise for positive angles with y up. At a rotation
    // of 90 the local point (1, 0) maps to (0, -1), from right to down.
    float radiansX = -rotation_ * kDegreesToRadians;  // clockwise positive
    float radiansY = radiansX;
    float cx = std::cos(radiansX), sx = std::sin(radiansX);
    float cy = std::cos(radiansY), sy = std::sin(radiansY);

    AffineTransform t;
    t.a = cy * scaleX_;
    t.b = sy * scaleX_;
    t.c = -sx * scaleY_;
    t.d = cx * scaleY_;
    if (skewX_ != 0 || skewY_ != 0) {
        AffineTransform skew;
        skew.b = std::tan(skewY_ * kDegreesToRadians);
        skew.c = std::tan(skewX_ * kDegreesToRadians);
        AffineTransform rs = t;
        // The skew acts on local points before scale and rotation, matching the K at the right of
        // the formula above.
        t = skew.then(rs);
    }
    // Shifting by the transformed anchor puts the anchor exactly on position_. With a 100 x 100
    // node, anchor 0.5, scale 2 and position (200, 200), the offset is (100, 100) and the
    // translation (100, 100); the anchor point (50, 50) lands on 2 * 50 + 100 = 200.
    Vec2 offset = Vec2(t.a * anchor.x + t.c * anchor.y, t.b * anchor.x + t.d * anchor.y);
    t.tx = position_.x - offset.x;
    t.ty = position_.y - offset.y;
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    // Computed afresh up to the root on each call, so the cost grows with depth; nothing is cached
    // that a moved ancestor could make stale.
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_)
        t = t.then(p->getNodeToParentTransform());
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    // An inverse exists only while no scale on the path to the root is zero.
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measures from the anchor instead of the bottom-left corner: in a 100 x 50 node anchored at
    // its centre, (50, 25) becomes (0, 0). The anchor is subtracted even if the node ignores it
    // for positioning.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Rect Node::getBoundingBox() const {
    // In the parent's space, from this node's content size alone; children reaching outside are
    // not counted.
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- Colour ----------------------------------------------------------------

Color3B Node::getDisplayedColor() const {
    // The parent's flag decides, not this node's own, and the walk upwards stops at the first
    // parent that does not cascade.
    if (!parent_ || !parent_->cascadeColor_)
        return color_;
    Color3B p = parent_->getDisplayedColor();
    // The products are computed as int, so they cannot overflow, and the division truncates: 200
    // under a parent's 128 gives 25600 / 255 = 100. White leaves the other value unchanged.
    return Color3B(static_cast<uint8_t>(color_.r * p.r / 255),
                   static_cast<uint8_t>(color_.g * p.g / 255),
                   static_cast<uint8_t>(color_.b * p.b / 255));
}

uint8_t Node::getDisplayedOpacity() const {
    if (!parent_ || !parent_->cascadeOpacity_)
        return opacity_;
    return static_cast<uint8_t>(opacity_ * parent_->getDisplayedOpacity() / 255);
}

// --- Life cycle --------------------------------------------------------------

namespace {
// Calls `fn` on each child present when the call began and still a child when
// its turn comes, holding a reference meanwhile.
template <typename Fn>
void forEachChildSafely(Node& parent, Fn fn) {
    std::vector<RefPtr<Node>> snapshot(parent.getChildren().begin(), parent.getChildren().end());
    for (const RefPtr<Node>& child : snapshot) {
        if (child->getParent() == &parent)
            fn(*child);
    }
}
}  // namespace

void Node::onEnter() {
    // Set before the children are visited: a child added by one of their callbacks is not in the
    // snapshot, but addChild sees a running parent and enters it.
    running_ = true;
    forEachChildSafely(*this, [](Node& c) { c.onEnter(); });
    resume();
}

void Node::onEnterTransitionDidFinish() {
    forEachChildSafely(*this, [](Node& c) { c.onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    forEachChildSafely(*this, [](Node& c) { c.onExitTransitionDidStart(); });
}

void Node::onExit() {
    pause();
    // Cleared before the children exit, so a child added by their callbacks is not entered under a
    // node that is leaving.
    running_ = false;
    forEachChildSafely(*this, [](Node& c) { c.onExit(); });
}

void Node::cleanup() {
    // Affects this node first, then the whole subtree. running_ is left alone, so new actions can
    // still be started afterwards.
    stopAllActions();
    unscheduleAllCallbacks();
    events().removeEventListenersForTarget(this);
    forEachChildSafely(*this, [](Node& c) { c.cleanup(); });
}

// --- Actions ---------------------------------------------------------------

Action* Node::runAction(Action* action) {
    assert(action && "runAction of null");
    // The last argument starts the action paused while the node is not running; resume() in
    // onEnter sets it going. Schedules below do the same.
    actions().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    actions().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // This node is not passed on, so the action is identified by its pointer alone.
    actions().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actions().removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    actions().removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actions().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return actions().getNumberOfRunningActionsInTarget(this);
}

// --- Schedules -------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
    scheduler().scheduleUpdate(this, priority, !running_);
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::schedule(const ScheduleCallback& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler().schedule(callback, this, interval, repeat, delay, !running_, key);
}

void Node::schedule(const ScheduleCallback& callback, float interval, const std::string& key) {
    schedule(callback, interval, kRepeatForever, 0, key);
}

void Node::scheduleOnce(const ScheduleCallback& callback, float delay, const std::string& key) {
    schedule(callback, 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    scheduler().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    scheduler().unscheduleAllForTarget(this);
}

void Node::pause() {
    // Covers this node's own schedules, actions and listeners; children are not paused with it.
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
    events().pauseEventListenersForTarget(this);
}

void Node::resume() {
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
    events().resumeEventListenersForTarget(this);
}

// --- Drawing ---------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // An invisible node hides its whole subtree, whatever the children's own visibility.
    if (!visible_)
        return;
    // The parent hands down its finished world transform, so each node adds one step instead of
    // walking up to the root.
    AffineTransform toWorld = getNodeToParentTransform().then(parentToWorld);
    sortAllChildren();
    std::size_t i = 0;
    // Needs the sorted list, with negative z orders in front. Children at -1, 0 and 2 draw as -1,
    // this node, 0, 2; `i` carries over, so the second loop starts where this one stopped.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i)
        children_[i]->visit(renderer, toWorld);
    if (isDrawable())
        renderer.drawNode(*this, toWorld);
    for (; i < children_.size(); ++i)
        children_[i]->visit(renderer, toWorld);
}

}  // namespace eng
