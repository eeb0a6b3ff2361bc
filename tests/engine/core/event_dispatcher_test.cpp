/*
 * Sends touches, keys and custom events through the dispatcher and checks who receives them and in
 * what order. Listeners made by the fixture's helpers append their name and the phase to log_, and
 * a test compares that log with the expected sequence. A tap is a touch going down and up, so it
 * gives began and, where due, ended. What a one-by-one listener returns from began decides whether
 * it hears of that touch again. Later tests change listeners, nodes or the scene between or during
 * touches.
 */
#include "engine/core/event_dispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event_listener.h"
#include "engine/core/touch.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "support/director_fixture.h"

namespace {

using Log = std::vector<std::string>;

// A scene that says it is a transition, to see touches dropped meanwhile.
class FakeTransition : public eng::Scene {
  public:
    static FakeTransition* create() {
        return eng::createAutoreleased<FakeTransition>([](FakeTransition& s) { return s.init(); });
    }
    bool isTransition() const override { return true; }
};

class EventDispatcherTest : public testing_support::DirectorFixture {
  protected:
    eng::EventDispatcher& dispatcher() { return *director().getEventDispatcher(); }

    eng::Node* addNode(eng::Node* parent, int z = 0) {
        eng::Node* node = eng::Node::create();
        parent->addChild(node, z);
        return node;
    }

    // Logs "<name> began/moved/ended/cancelled"; claims the touch when `claims`.
    eng::EventListenerTouchOneByOne* oneByOne(const std::string& name, bool claims = false,
                                              bool swallows = false) {
        auto* listener = eng::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        // The name and the claim are captured by value because the callback runs after this helper
        // has returned. The fixture is captured for log_.
        listener->onTouchBegan = [this, name, claims](eng::Touch*, eng::Event*) {
            log_.push_back(name + " began");
            return claims;
        };
        listener->onTouchMoved = [this, name](eng::Touch*, eng::Event*) {
            log_.push_back(name + " moved");
        };
        listener->onTouchEnded = [this, name](eng::Touch*, eng::Event*) {
            log_.push_back(name + " ended");
        };
        listener->onTouchCancelled = [this, name](eng::Touch*, eng::Event*) {
            log_.push_back(name + " cancelled");
        };
        return listener;
    }

    eng::EventListenerTouchAllAtOnce* allAtOnce(const std::string& name) {
        auto* listener = eng::EventListenerTouchAllAtOnce::create();
        // Makes the callback for one phase. The inner lambda copies the name and the phase, since
        // both must still be there when a touch arrives.
        auto logAs = [this, name](const char* phase) {
            return [this, name, phase](const std::vector<eng::Touch*>&, eng::Event*) {
                log_.push_back(name + " " + phase);
            };
        };
        listener->onTouchesBegan = logAs("began");
        listener->onTouchesMoved = logAs("moved");
        listener->onTouchesEnded = logAs("ended");
        listener->onTouchesCancelled = logAs("cancelled");
        return listener;
    }

    void addOnNode(eng::EventListener* listener, eng::Node* node) {
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    }

    Log log_;
};

TEST_F(EventDispatcherTest, SwallowingClaimStopsTheTouchForEverythingBelow) {
    struct Case {
        const char* what;
        bool frontClaims;
        bool frontSwallows;
        Log expected;
    };
    // Swallowing counts only together with a claim: in the third row front returns false, so the
    // touch goes on to back and all, and front itself hears no ended.
    const Case cases[] = {
        {"claimed and swallowed", true, true, {"front began", "front ended"}},
        {"claimed, not swallowing",
         true,
         false,
         {"front began", "back began", "all began", "front ended", "back ended", "all ended"}},
        {"swallowing but not claimed",
         false,
         true,
         {"front began", "back began", "all began", "back ended", "all ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.clear();
        eng::Node* back = addNode(scene(), 0);
        eng::Node* front = addNode(scene(), 1);
        // It sits on the front node yet logs after back, since one-by-one listeners are served
        // first whatever their nodes' order.
        addOnNode(allAtOnce("all"), front);
        addOnNode(oneByOne("back", true), back);
        addOnNode(oneByOne("front", c.frontClaims, c.frontSwallows), front);
        tap(eng::Vec2(10, 10));
        EXPECT_EQ(log_, c.expected);
        // The listeners go with their nodes, so the next row starts with none from this one.
        scene()->removeAllChildren();
    }
}

TEST_F(EventDispatcherTest, FrontMostNodeFirstByZOrderThenArrival) {
    eng::Node* a = addNode(scene(), 0);
    eng::Node* b = addNode(scene(), 0);  // same z, arrived later: in front of a
    eng::Node* c = addNode(scene(), -1);
    eng::Node* aAbove = addNode(a, 0);
    eng::Node* aBelow = addNode(a, -1);  // drawn before its parent
    // Listeners added in an order unrelated to the drawing order.
    for (auto [node, name] :
         {std::pair{aBelow, "aBelow"}, {b, "b"}, {c, "c"}, {a, "a"}, {aAbove, "aAbove"}})
        addOnNode(oneByOne(name), node);

    // Touches visit the nodes in the reverse of the drawing order, which is c, aBelow, a, aAbove,
    // b. A child with z 0 is thus asked before its parent and one with z -1 after it. No listener
    // claims, so there is no ended.
    tap(eng::Vec2(1, 1));
    EXPECT_EQ(log_, (Log{"b began", "aAbove began", "a began", "aBelow began", "c began"}));

    // A z-order change counts at once, before the next frame sorts the children.
    log_.clear();
    c->setLocalZOrder(5);
    tap(eng::Vec2(1, 1));
    EXPECT_EQ(log_, (Log{"c began", "b began", "aAbove began", "a began", "aBelow began"}));
}

TEST_F(EventDispatcherTest, FixedPrioritiesAroundTheSceneGraphLowerFirst) {
    dispatcher().addEventListenerWithFixedPriority(oneByOne("+3"), 3);
    dispatcher().addEventListenerWithFixedPriority(oneByOne("+2 first"), 2);
    dispatcher().addEventListenerWithFixedPriority(oneByOne("-1"), -1);
    // A listener on a node has no number of its own: it comes after the negative priorities and
    // before the positive ones. Equal priorities, like the two at 2, keep the order in which they
    // were added.
    addOnNode(oneByOne("node"), addNode(scene()));
    dispatcher().addEventListenerWithFixedPriority(oneByOne("-5"), -5);
    dispatcher().addEventListenerWithFixedPriority(oneByOne("+2 second"), 2);

    tap(eng::Vec2(1, 1));
    EXPECT_EQ(log_, (Log{"-5 began", "-1 began", "node began", "+2 first began", "+2 second began",
                         "+3 began"}));
}

TEST_F(EventDispatcherTest, EveryOneByOneListenerComesBeforeAnyAllAtOnce) {
    // Its -10 would put it ahead of "one +10" if both kinds shared one order. Priorities sort
    // listeners only within their kind.
    dispatcher().addEventListenerWithFixedPriority(allAtOnce("all -10"), -10);
    addOnNode(allAtOnce("all on node"), addNode(scene(), 9));
    addOnNode(oneByOne("one on node"), addNode(scene(), 0));
    dispatcher().addEventListenerWithFixedPriority(oneByOne("one +10"), 10);

    tap(eng::Vec2(1, 1));
    // The all-at-once listeners get ended without having claimed anything, while the one-by-one
    // listeners returned false and get none.
    EXPECT_EQ(log_, (Log{"one on node began", "one +10 began", "all -10 began", "all on node began",
                         "all -10 ended", "all on node ended"}));
}

TEST_F(EventDispatcherTest, OnlyClaimedTouchesGetMovedEndedAndCancelled) {
    eng::Node* node = addNode(scene());
    auto* claimer = oneByOne("claimer", true);
    eng::Vec2 movedTo;
    // Replaces the helper's callback to also record where the touch was when it moved.
    claimer->onTouchMoved = [&](eng::Touch* touch, eng::Event*) {
        log_.push_back("claimer moved");
        movedTo = touch->getLocation();
    };
    addOnNode(claimer, node);
    addOnNode(oneByOne("watcher"), node);

    // Touch 0 ends normally and touch 1 is cancelled, so both ways of giving up a claim are
    // covered. The watcher declines both touches and logs began alone.
    touchDown(0, eng::Vec2(5, 5));
    touchMove(0, eng::Vec2(7, 9));
    touchUp(0);
    touchDown(1, eng::Vec2(5, 5));
    touchCancel(1);
    EXPECT_EQ(log_, (Log{"claimer began", "watcher began", "claimer moved", "claimer ended",
                         "claimer began", "watcher began", "claimer cancelled"}));
    EXPECT_EQ(movedTo, eng::Vec2(7, 9));
    // Neither an end nor a cancel may leave a claim behind, or the next touch with the same id
    // would seem to be claimed.
    EXPECT_FALSE(claimer->hasClaimed(0));
    EXPECT_FALSE(claimer->hasClaimed(1));
}

TEST_F(EventDispatcherTest, ListenersAndNodesRemovedOrAddedInsideACallback) {
    struct Case {
        const char* what;
        // Runs in the front listener's began; gets the front node and the back listener.
        std::function<void(eng::Node*, eng::EventListener*)> action;
        // One tap is enough except for the case that adds a listener: its first tap shows the new
        // one left out, its second shows it taking part.
        int taps;
        Log expected;
    };
    const Case cases[] = {
        {"front removes its own listener",
         [this](eng::Node* front, eng::EventListener*) {
             // Front returns true from began, but its listener is gone by the time the touch ends,
             // so no "front ended" follows.
             dispatcher().removeEventListenersForTarget(front);
         },
         1,
         {"front began", "back began", "back ended"}},
        {"front removes its node",
         [](eng::Node* front, eng::EventListener*) {
             front->removeFromParent();
             EXPECT_EQ(front->getParent(), nullptr) << "kept alive until the callback returns";
         },
         1,
         {"front began", "back began", "back ended"}},
        {"front removes the listener below",
         [this](eng::Node*, eng::EventListener* back) { dispatcher().removeEventListener(back); },
         1,
         {"front began", "front ended"}},
        {"front adds a listener: it joins from the next touch",
         [this](eng::Node* front, eng::EventListener*) {
             // Began runs again on the second tap, and this check keeps it from adding another
             // child. The new listener then comes first because its node is a child of front and
             // so lies above it.
             if (front->getChildrenCount() == 0)
                 addOnNode(oneByOne("new"), addNode(front));
         },
         2,
         {"front began", "back began", "front ended", "back ended", "new began", "front began",
          "back began", "front ended", "back ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.clear();
        eng::Node* back = addNode(scene(), 0);
        eng::Node* front = addNode(scene(), 1);
        eng::EventListener* backListener = oneByOne("back", true);
        addOnNode(backListener, back);
        auto* frontListener = oneByOne("front", true);
        // Takes the place of the helper's began. It logs before running the action, so "front
        // began" is there whatever the action removes, and it still claims the touch.
        frontListener->onTouchBegan = [&, front, backListener](eng::Touch*, eng::Event*) {
            log_.push_back("front began");
            c.action(front, backListener);
            return true;
        };
        addOnNode(frontListener, front);
        stepFrame();  // the tree alone owns the nodes now

        for (int i = 0; i < c.taps; ++i)
            tap(eng::Vec2(1, 1));
        EXPECT_EQ(log_, c.expected);
        scene()->removeAllChildren();
    }
}

TEST_F(EventDispatcherTest, ListenerOfANodeThatIsNotRunningOrIsPausedGetsNothing) {
    // The test holds its own reference, because the node has no parent at first and again after
    // its removal below.
    eng::RefPtr<eng::Node> node(eng::Node::create());
    addOnNode(oneByOne("node"), node.get());
    tap(eng::Vec2(1, 1));
    EXPECT_TRUE(log_.empty()) << "node not in the running scene yet";

    scene()->addChild(node.get());
    node->setVisible(false);  // visibility is not the dispatcher's business
    tap(eng::Vec2(1, 1));
    EXPECT_EQ(log_, (Log{"node began"}));

    // The tap while paused adds no entry and the one after resuming adds the second, so the
    // listener survives the pause.
    node->pause();
    tap(eng::Vec2(1, 1));
    node->resume();
    tap(eng::Vec2(1, 1));
    EXPECT_EQ(log_, (Log{"node began", "node began"}));

    node->removeFromParentAndCleanup(false);  // listeners stay, paused
    tap(eng::Vec2(1, 1));
    scene()->addChild(node.get());
    tap(eng::Vec2(1, 1));
    // The tap while the node was detached left no entry. The third one comes from the tap after it
    // was added back, with no new registration.
    EXPECT_EQ(log_, (Log{"node began", "node began", "node began"}));
}

TEST_F(EventDispatcherTest, TouchesAreDroppedWhileATransitionRuns) {
    // Claims the first touch only; a later one must not inherit the stale claim.
    bool claimNext = true;
    auto* listener = oneByOne("fixed");
    listener->onTouchBegan = [&](eng::Touch*, eng::Event*) {
        log_.push_back("fixed began");
        // Returns true for the first touch and false from then on.
        return std::exchange(claimNext, false);
    };
    dispatcher().addEventListenerWithFixedPriority(listener, -1);
    // Touch 0 is down and claimed when the scene changes, so its move and end arrive during the
    // transition.
    touchDown(0, eng::Vec2(1, 1));

    runScene(FakeTransition::create());
    addOnNode(oneByOne("in transition"), addNode(scene()));
    touchMove(0, eng::Vec2(2, 2));
    touchUp(0);
    tap(eng::Vec2(1, 1), 1);
    // Neither the claimed touch 0 nor the fresh touch 1 gets through, and the listener inside the
    // transition scene hears nothing either.
    EXPECT_EQ(log_, (Log{"fixed began"}));

    runScene(eng::Scene::create());
    // The id is 0 again but began now declines. Had the old claim survived the dropped end, the
    // move would add a "fixed moved" entry.
    touchDown(0, eng::Vec2(1, 1));
    touchMove(0, eng::Vec2(2, 2));
    EXPECT_EQ(log_, (Log{"fixed began", "fixed began"}));
}

TEST_F(EventDispatcherTest, BackKeyIsPressedThenReleasedOnTheNodesListener) {
    eng::Node* node = addNode(scene());
    auto* keys = eng::EventListenerKeyboard::create();
    std::vector<eng::Node*> targets;
    auto logAs = [&](const char* phase) {
        // The phase is copied because it is a parameter of the outer lambda and is gone once that
        // returns. The rest lives as long as the test.
        return [&, phase](eng::KeyCode key, eng::Event* event) {
            log_.push_back(std::string(phase) + (key == eng::KeyCode::Back ? " back" : " other"));
            targets.push_back(event->getCurrentTarget());
        };
    };
    keys->onKeyPressed = logAs("pressed");
    keys->onKeyReleased = logAs("released");
    addOnNode(keys, node);

    pressBack();
    EXPECT_EQ(log_, (Log{"pressed back", "released back"}));
    EXPECT_EQ(targets, (std::vector<eng::Node*>{node, node}));
}

TEST_F(EventDispatcherTest, CustomEventsReachListenersOfTheirNameWithUserData) {
    int payload = 42;
    std::vector<void*> received;
    auto* onNode = eng::EventListenerCustom::create(
        "score", [&](eng::EventCustom* event) { received.push_back(event->getUserData()); });
    addOnNode(onNode, addNode(scene()));
    dispatcher().addCustomEventListener(
        "score", [&](eng::EventCustom* event) { received.push_back(event->getUserData()); });
    // Fails the test as soon as it is called, so an event reaching a listener of another name
    // cannot go unnoticed.
    dispatcher().addCustomEventListener("other", [&](eng::EventCustom*) { ADD_FAILURE(); });

    dispatcher().dispatchCustomEvent("score", &payload);
    // Both listeners get the very address that was passed in, the one on the node as well as the
    // one added by name.
    EXPECT_EQ(received, (std::vector<void*>{&payload, &payload}));

    // Removal by name covers both kinds too, so the second dispatch leaves the count at 2.
    dispatcher().removeCustomEventListeners("score");
    dispatcher().dispatchCustomEvent("score", &payload);
    EXPECT_EQ(received.size(), 2u);
}

TEST_F(EventDispatcherTest, ACustomEventDispatchedFromATouchCallbackIsDelivered) {
    eng::Node* node = addNode(scene());
    dispatcher().addCustomEventListener("tapped",
                                        [&](eng::EventCustom*) { log_.push_back("tapped"); });
    auto* listener = oneByOne("node", true);
    listener->onTouchEnded = [&](eng::Touch*, eng::Event* event) {
        EXPECT_EQ(event->getCurrentTarget(), node);
        // The nested event is delivered before this call returns, which is why "tapped" stands
        // ahead of "node ended" in the log.
        dispatcher().dispatchCustomEvent("tapped");
        log_.push_back("node ended");
    };
    addOnNode(listener, node);
    tap(eng::Vec2(1, 1));
    EXPECT_EQ(log_, (Log{"node began", "tapped", "node ended"}));
}

}  // namespace
