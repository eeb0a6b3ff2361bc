/*
 * Runs two scenes side by side as one scene: it forwards enter, exit, cleanup and drawing to both
 * and moves them a little on every update. When the progress reaches 1 it hands the incoming scene
 * to the director, and its own exit and cleanup then finish the hand-over. The finished_ flag
 * decides there whether the incoming scene lives on or is closed together with the outgoing one.
 */
#include "engine/scene/transition.h"

#include <algorithm>

#include "engine/core/director.h"

namespace eng {

TransitionScene* TransitionScene::create(Kind kind, float duration, Scene* incoming) {
    return createAutoreleased<TransitionScene>(
        [&](TransitionScene& t) { return t.initTransition(kind, duration, incoming); });
}

bool TransitionScene::initTransition(Kind kind, float duration, Scene* incoming) {
    Scene* running = Director::getInstance()->getRunningScene();
    // Scene::init runs last, so a rejected request initialises nothing. With no running scene the
    // outgoing one stays null, hence the checks for it throughout.
    if (!incoming || incoming == running || !Scene::init())
        return false;
    kind_ = kind;
    duration_ = std::max(duration, 0.0f);
    incoming_.reset(incoming);
    outgoing_.reset(running);
    return true;
}

void TransitionScene::place(float t) {
    Size win = Director::getInstance()->getWinSize();
    switch (kind_) {
        case Kind::MoveInFromTop:
            // With a height of 600, t = 0.25 puts the incoming scene at y = 450 and t = 1 at 0.
            incoming_->setPosition(0, win.height * (1 - t));
            if (outgoing_)
                outgoing_->setPosition(0, 0);
            break;
        case Kind::SlideInFromLeft:
            // The two offsets always differ by one window width, so the scenes stay edge to edge:
            // with a width of 800, t = 0.25 gives -600 and 200.
            incoming_->setPosition(-win.width * (1 - t), 0);
            if (outgoing_)
                outgoing_->setPosition(win.width * t, 0);
            break;
        case Kind::SlideInFromRight:
            incoming_->setPosition(win.width * (1 - t), 0);
            if (outgoing_)
                outgoing_->setPosition(-win.width * t, 0);
            break;
    }
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (outgoing_)
        outgoing_->onExitTransitionDidStart();
    incoming_->onEnter();
    place(0);
    elapsed_ = 0;
    finished_ = false;
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (finished_)
        return;
    elapsed_ += dt;
    // A zero duration, which a negative one is clamped to, ends on the first update and avoids
    // dividing by zero.
    float t = duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
    place(t);
    if (t < 1.0f)
        return;
    // Set before the director is called, because onExit and cleanup read it to tell a completed
    // transition from an interrupted one.
    finished_ = true;
    unscheduleUpdate();
    // Scenes end where they started, so the next screen sees an unmoved root.
    incoming_->setPosition(0, 0);
    if (outgoing_)
        outgoing_->setPosition(0, 0);
    Director::getInstance()->replaceScene(incoming_.get());
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (outgoing_)
        outgoing_->onExit();
    if (finished_) {
        incoming_->onEnterTransitionDidFinish();
    } else {
        // Replaced before the end: the incoming scene never takes over.
        incoming_->onExitTransitionDidStart();
        incoming_->onExit();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (outgoing_)
        outgoing_->cleanup();
    // When finished, the incoming scene lives on as the running scene.
    if (!finished_)
        incoming_->cleanup();
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // The incoming scene is drawn over the outgoing one.
    if (outgoing_)
        outgoing_->visit(renderer, parentToWorld);
    incoming_->visit(renderer, parentToWorld);
}

}  // namespace eng
