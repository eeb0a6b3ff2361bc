#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace eng {

class Action;
class Renderer;
class Touch;

// What a renderer paints a drawable node as; it picks the painter by this
// alone. A subclass keeps its base's kind unless it paints differently (a
// nine-slice sprite is a sprite that paints its slices).
enum class DrawKind {
    None,  // no painter: a renderer may report the node and skip it
    Label,
    Scale9Sprite,
    Sprite,
    LayerColor,
    Layout,  // the panel's background colour
    ParticleSystem,
    ProgressTimer,
    DrawNode,
};

// A node of the scene graph: transform, colour, children, actions and schedules.
//
// Ownership: a parent retains its children and releases them when they are
// removed; `getParent()` is a raw back-pointer. Removing a node (even from
// inside its own callback or action) is safe: the caller of that callback
// holds a reference until it returns. With cleanup (the default), removal stops
// the node's actions, schedules and event listeners, and those of its children.
//
// Coordinates are in design points with the origin at the bottom left; angles
// are degrees, clockwise positive. Children are kept sorted by local z-order,
// nodes with the same z-order in the order they were added.
class Node : public Ref {
  public:
    // Prefer create(): it runs init and autoreleases.
    Node();
    static Node* create();
    virtual bool init() { return true; }
    ~Node() override;

    // --- Tree -------------------------------------------------------------
    // Adding a node that already has a parent is a programmer error.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // The first child with the tag or name; null when there is none.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }

    // Removing a node that is not a child does nothing.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }

    virtual void reorderChild(Node* child, int localZOrder);
    // Puts children in drawing order, (z-order, order of arrival), when a
    // change left them unsorted. Visits do it; so does touch dispatch.
    void sortAllChildren();
    void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return localZOrder_; }

    // --- Identity ---------------------------------------------------------
    static constexpr int kInvalidTag = -1;
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    // Not owned; the node never touches it.
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    // Retained while set.
    void setUserObject(Ref* object) { userObject_.reset(object); }
    Ref* getUserObject() const { return userObject_.get(); }

    // --- Transform --------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    // Fraction of the content size that sits at the position; (0,0) bottom left.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    // Layers and scenes place their bottom-left corner at the position.
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorForPosition_ = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    void setScale(float scale) { setScaleX(scale), setScaleY(scale); }
    void setScale(float scaleX, float scaleY) { setScaleX(scaleX), setScaleY(scaleY); }
    virtual void setScaleX(float scaleX) { scaleX_ = scaleX; }
    virtual void setScaleY(float scaleY) { scaleY_ = scaleY; }
    // The x scale; meant for uniformly scaled nodes.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    virtual void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }
    void setSkewX(float degrees) { skewX_ = degrees; }
    void setSkewY(float degrees) { skewY_ = degrees; }
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }

    // Node space -> parent space.
    AffineTransform getNodeToParentTransform() const;
    // Node space -> world (window) space; parents up to the root.
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rect in parent space.
    Rect getBoundingBox() const;

    // --- Visibility and colour --------------------------------------------
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    // A parent with cascading on passes its displayed colour/opacity on to its
    // children (multiplied); off by default.
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    Color3B getDisplayedColor() const;
    uint8_t getDisplayedOpacity() const;

    // --- Life cycle -------------------------------------------------------
    // Called when the node joins / leaves a running scene. Overrides call the base.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions, schedules and listeners of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- Actions ----------------------------------------------------------
    // Runs `action` on this node (retained by the action manager); returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    // The first running action with the tag; null when there is none.
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- Schedules --------------------------------------------------------
    // Per-frame `update(dt)`; lower priority values run first.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }

    using ScheduleCallback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = 0xfffffffeu;
    // Calls `callback` every `interval` seconds (0: every frame) after `delay`,
    // `repeat + 1` times in all (or forever). A key already scheduled on this
    // node only has its interval updated.
    void schedule(const ScheduleCallback& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(const ScheduleCallback& callback, float interval, const std::string& key);
    void scheduleOnce(const ScheduleCallback& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // Pauses / resumes this node's schedules, actions and listeners.
    void pause();
    void resume();

    // --- Drawing ----------------------------------------------------------
    // Visits the subtree: children below z 0, this node, the rest. Invisible
    // nodes are skipped with their children.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    // Whether the renderer is handed this node; plain nodes draw nothing.
    virtual bool isDrawable() const { return false; }
    // How the renderer paints this node when it is drawable.
    virtual DrawKind drawKind() const { return DrawKind::None; }

  protected:
    // Called after any change of the content size (layouts, labels).
    virtual void onContentSizeChanged() {}

  private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, bool cleanup);

    Node* parent_ = nullptr;
    std::vector<Node*> children_;  // retained
    bool childrenNeedSort_ = false;
    uint64_t orderOfArrival_ = 0;

    int tag_ = kInvalidTag;
    std::string name_;
    void* userData_ = nullptr;
    RefPtr<Ref> userObject_;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    float skewX_ = 0, skewY_ = 0;
    bool ignoreAnchorForPosition_ = false;
    int localZOrder_ = 0;

    bool visible_ = true;
    Color3B color_;
    uint8_t opacity_ = 255;
    bool cascadeColor_ = false;
    bool cascadeOpacity_ = false;

    bool running_ = false;
};

}  // namespace eng
