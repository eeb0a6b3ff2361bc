/*
 * Exercises the scene node: drawing order, visibility, lookup, coordinate conversion, bounding
 * boxes, opacity and colour cascades, and callbacks that change the tree while it is in use. Tests
 * that need a live tree attach it to the fixture's scene, and those that depend on time advance it
 * with stepFrame or stepFrames. Two helpers turn engine calls into plain data: OrderRenderer
 * stores the names of drawn nodes and ExitHook writes to a log owned by the test, so expectations
 * compare strings. Created nodes are autoreleased, so one outlives the frame only while the tree
 * or an explicit retain holds it.
 */
#include "engine/scene/node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/action.h"
#include "engine/base/autorelease_pool.h"
#include "engine/core/renderer.h"
#include "support/director_fixture.h"

namespace {

using NodeTest = testing_support::DirectorFixture;

class Drawable : public eng::Node {
  public:
    static Drawable* create(const std::string& name) {
        return eng::createAutoreleased<Drawable>([&](Drawable& d) {
            d.setName(name);
            return d.init();
        });
    }
    // Opts the node in to drawing, so its name can reach OrderRenderer; the scene that holds these
    // nodes does not show up in the expected lists.
    bool isDrawable() const override { return true; }
};

class OrderRenderer : public eng::Renderer {
  public:
    void drawNode(const eng::Node& node, const eng::AffineTransform&) override {
        order.push_back(node.getName());
    }
    std::vector<std::string> order;
};

TEST_F(NodeTest, DrawsByZOrderThenOrderOfArrival) {
    OrderRenderer order;
    director().setRenderer(&order);
    eng::Node* parent = Drawable::create("parent");
    scene()->addChild(parent);
    // The order of adding differs from the expected drawing order, so plain insertion order would
    // fail. A child with negative z is drawn before its parent, the others after it, and equal z
    // falls back to the order of arrival.
    parent->addChild(Drawable::create("z1-first"), 1);
    parent->addChild(Drawable::create("below"), -1);
    parent->addChild(Drawable::create("z1-second"), 1);
    parent->addChild(Drawable::create("z0"), 0);
    stepFrame();
    EXPECT_EQ(order.order,
              (std::vector<std::string>{"below", "parent", "z0", "z1-first", "z1-second"}));

    // Re-ordering to the same z counts as a new arrival.
    order.order.clear();
    parent->getChildByName("z1-first")->setLocalZOrder(1);
    stepFrame();
    EXPECT_EQ(order.order,
              (std::vector<std::string>{"below", "parent", "z0", "z1-second", "z1-first"}));
}

TEST_F(NodeTest, InvisibleNodeHidesItsSubtree) {
    OrderRenderer order;
    director().setRenderer(&order);
    eng::Node* parent = Drawable::create("parent");
    parent->addChild(Drawable::create("child"));
    scene()->addChild(parent);
    // Only the parent's flag changes. The child is still visible by its own setting, so the empty
    // list shows that the whole subtree is skipped.
    parent->setVisible(false);
    stepFrame();
    EXPECT_TRUE(order.order.empty());
}

TEST_F(NodeTest, LooksUpChildrenByTagAndName) {
    eng::Node* a = eng::Node::create();
    scene()->addChild(a, 0, 7);
    scene()->addChild(eng::Node::create(), 0, std::string("named"));
    EXPECT_EQ(scene()->getChildByTag(7), a);
    EXPECT_EQ(scene()->getChildByTag(8), nullptr);
    EXPECT_NE(scene()->getChildByName("named"), nullptr);
    EXPECT_EQ(scene()->getChildByName("absent"), nullptr);
    EXPECT_EQ(findByTagPath({7}), a);
    // The first step finds the node with tag 7, but it has no child with tag 1. A broken path
    // gives null, not the last node reached.
    EXPECT_EQ(findByTagPath({7, 1}), nullptr);
}

struct ConversionCase {
    const char* name;
    eng::Vec2 position;
    eng::Vec2 anchor;
    eng::Size size;
    float scaleX, scaleY, rotation;
    eng::Vec2 local;
    // Given in the parent's space; the test adds the parent's own offset.
    eng::Vec2 world;
};

class NodeConversion : public testing_support::DirectorFixture,
                       public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(NodeConversion, MapsBetweenNodeAndWorldBothWays) {
    const ConversionCase& c = GetParam();
    // A parent offset checks that the chain of parents is applied.
    eng::Node* parent = eng::Node::create();
    parent->setPosition(100, 50);
    eng::Node* node = eng::Node::create();
    node->setPosition(c.position);
    node->setAnchorPoint(c.anchor);
    node->setContentSize(c.size);
    node->setScale(c.scaleX, c.scaleY);
    node->setRotation(c.rotation);
    parent->addChild(node);
    scene()->addChild(parent);

    // The parent is neither scaled nor rotated, so its position is simply added: Plain expects
    // (15, 25) + (100, 50) = (115, 75).
    eng::Vec2 world = c.world + eng::Vec2(100, 50);
    EXPECT_TRUE(node->convertToWorldSpace(c.local).fuzzyEquals(world, 1e-3f))
        << node->convertToWorldSpace(c.local).x << "," << node->convertToWorldSpace(c.local).y;
    // The way back starts from the expected world point and not from the forward result, so two
    // errors that cancel out cannot pass.
    EXPECT_TRUE(node->convertToNodeSpace(world).fuzzyEquals(c.local, 1e-3f));
}

// Scale and rotation act about the anchor, which lands on the position. Scaled has its anchor at
// (50, 50), so local (60, 60) gives (10 * 2, 10 * 3) = (20, 30). CentredAnchor puts (50, 20) on
// (10, 20), so the local origin lands at (-40, 0). The case names become part of the test names,
// so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeConversion,
    ::testing::Values(
        ConversionCase{"Plain", {10, 20}, {0, 0}, {100, 100}, 1, 1, 0, {5, 5}, {15, 25}},
        ConversionCase{
            "CentredAnchor", {10, 20}, {0.5f, 0.5f}, {100, 40}, 1, 1, 0, {0, 0}, {-40, 0}},
        ConversionCase{
            "ScaledAboutAnchor", {0, 0}, {0.5f, 0.5f}, {100, 100}, 2, 3, 0, {50, 50}, {0, 0}},
        ConversionCase{"Scaled", {0, 0}, {0.5f, 0.5f}, {100, 100}, 2, 3, 0, {60, 60}, {20, 30}},
        ConversionCase{"RotatedClockwise", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, {1, 0}, {0, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeTest, AnchorIsIgnoredWhereAsked) {
    eng::Node* node = eng::Node::create();
    node->setContentSize({100, 100});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(10, 10);
    node->setIgnoreAnchorPointForPosition(true);
    EXPECT_EQ(node->getBoundingBox(), eng::Rect(10, 10, 100, 100));
    node->setIgnoreAnchorPointForPosition(false);
    // With the anchor applied, the corner moves back by half the size: 10 - 0.5 * 100 = -40. While
    // it was ignored, the position itself was the corner.
    EXPECT_EQ(node->getBoundingBox(), eng::Rect(-40, -40, 100, 100));
}

TEST_F(NodeTest, OpacityCascadesOnlyFromParentsThatAskForIt) {
    eng::Node* parent = eng::Node::create();
    eng::Node* child = eng::Node::create();
    parent->addChild(child);
    scene()->addChild(parent);
    parent->setOpacity(128);
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(true);
    // The displayed value is the product of both opacities, 128 * 128 / 255, cut to 64. The
    // child's own 128 is unchanged.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setCascadeColorEnabled(true);
    parent->setColor({255, 0, 128});
    EXPECT_EQ(child->getDisplayedColor(), eng::Color3B(255, 0, 128));
}

// Removes its target from the tree in its first step.
class RemoveTargetAction : public eng::ActionInterval {
  public:
    static RemoveTargetAction* create() {
        return eng::createAutoreleased<RemoveTargetAction>(
            [](RemoveTargetAction& a) { return a.initWithDuration(1); });
    }
    RemoveTargetAction* clone() const override { return create(); }
    void update(float) override {
        // A target that is already out of the tree is left alone.
        if (target_->getParent())
            target_->removeFromParent();
    }
};

TEST_F(NodeTest, NodeMayRemoveItselfFromItsOwnAction) {
    eng::Node* node = eng::Node::create();
    node->addChild(eng::Node::create());
    scene()->addChild(node);
    node->runAction(RemoveTargetAction::create());
    // Runs more frames than the removal needs, so an action that was still stepped after its
    // target left would be exercised too.
    stepFrames(3);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    // The fixture's leak check proves the node and its child were freed.
}

TEST_F(NodeTest, NodeMayRemoveItselfFromItsOwnSchedule) {
    eng::Node* node = eng::Node::create();
    scene()->addChild(node);
    int runs = 0;
    node->schedule(
        [node, &runs](float) {
            ++runs;
            node->removeFromParent();
        },
        0, "bye");
    stepFrames(3);
    // The count would go above 1 if the schedule survived the removal of its node.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

class ExitHook : public eng::Node {
  public:
    static ExitHook* create(std::vector<std::string>* log, const std::string& name) {
        return eng::createAutoreleased<ExitHook>([&](ExitHook& n) {
            // The log is borrowed, so it must outlive every callback of the node.
            n.log_ = log;
            n.setName(name);
            return n.init();
        });
    }
    void onEnter() override {
        eng::Node::onEnter();
        log_->push_back("enter:" + getName());
    }
    void onExit() override {
        // Logged before the sibling is removed, so this entry comes ahead of any that the removal
        // causes.
        log_->push_back("exit:" + getName());
        // Removing a sibling from inside an exit callback must be safe.
        if (getParent() && getName() == "a")
            getParent()->removeChildByName("b");
        eng::Node::onExit();
    }

  private:
    std::vector<std::string>* log_ = nullptr;
};

TEST_F(NodeTest, LifeCycleCallbacksSurviveChangesToTheTree) {
    std::vector<std::string> log;
    eng::Node* holder = eng::Node::create();
    holder->addChild(ExitHook::create(&log, "a"));
    holder->addChild(ExitHook::create(&log, "b"));
    holder->addChild(ExitHook::create(&log, "c"));
    scene()->addChild(holder);
    EXPECT_EQ(log, (std::vector<std::string>{"enter:a", "enter:b", "enter:c"}));
    log.clear();
    holder->removeAllChildren();
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    // Children leave starting with the last one added. Only the first entry is pinned, because the
    // hook on "a" also removes "b" and the test leaves the rest of the order open.
    EXPECT_EQ(log.front(), "exit:c");
}

TEST_F(NodeTest, RemovalWithCleanupStopsActionsAndSchedules) {
    eng::Node* node = eng::Node::create();
    // Keeps the node alive after it leaves the tree, so that its actions and schedules can still
    // be queried; the release at the end balances it.
    node->retain();
    scene()->addChild(node);
    // No frame is stepped in this test, so the action never removes the node itself; the explicit
    // call below does.
    node->runAction(RemoveTargetAction::create());
    node->schedule([](float) {}, 0, "s");
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(node->isScheduled("s"));

    // Without cleanup a node keeps them, paused, and resumes when re-added.
    node->schedule([](float) {}, 0, "kept");
    scene()->addChild(node);
    node->removeFromParentAndCleanup(false);
    EXPECT_TRUE(node->isScheduled("kept"));
    node->release();
}

TEST_F(NodeTest, UnretainedNodeDiesAtTheEndOfTheFrame) {
    // Compared as a difference, since other engine objects may already be alive.
    long before = eng::Ref::liveObjectCount();
    eng::Node::create();
    // Nothing here holds the node, yet it still counts: the autorelease pool keeps it until the
    // frame ends.
    EXPECT_EQ(eng::Ref::liveObjectCount(), before + 1);
    stepFrame();
    EXPECT_EQ(eng::Ref::liveObjectCount(), before);
}

}  // namespace
