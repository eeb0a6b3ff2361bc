#pragma once

#include "engine/base/ref.h"
#include "engine/scene/scene.h"

namespace eng {

// A scene that moves the incoming scene over the outgoing one, then hands the
// director the incoming scene. Give it to Director::replaceScene.
//
// Hand-over: when it starts, the outgoing scene (the director's running scene
// at creation) gets onExitTransitionDidStart and the incoming one onEnter;
// when it ends the incoming scene replaces it, and then the outgoing scene
// gets onExit and cleanup and the incoming one onEnterTransitionDidFinish.
// No touch is dispatched while it runs.
class TransitionScene : public Scene {
  public:
    enum class Kind {
        MoveInFromTop,     // the incoming scene comes down over the outgoing one
        SlideInFromLeft,   // both scenes slide right
        SlideInFromRight,  // both scenes slide left
    };
    static constexpr float kDefaultDuration = 0.3f;

    // Null when `incoming` is null or is the running scene.
    static TransitionScene* create(Kind kind, float duration, Scene* incoming);

    bool isTransition() const override { return true; }
    Scene* getIncomingScene() const { return incoming_.get(); }
    Scene* getOutgoingScene() const { return outgoing_.get(); }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

  private:
    bool initTransition(Kind kind, float duration, Scene* incoming);
    // Places both scenes at progress t in [0, 1].
    void place(float t);

    Kind kind_ = Kind::SlideInFromRight;
    float duration_ = kDefaultDuration;
    float elapsed_ = 0;
    bool finished_ = false;
    RefPtr<Scene> incoming_;
    RefPtr<Scene> outgoing_;
};

}  // namespace eng
