/*
 * Turns each host call of mainLoop into one frame and holds the state those frames share. Scene
 * changes and the end of the run are requests: replaceScene parks a retained scene and end raises
 * a flag, and mainLoop acts on both at fixed points, so a schedule or action that asks for a
 * change does not have its scene torn down under it. The coordinate functions build on
 * getContentScale, which depends on just the design and frame sizes.
 */
#include "engine/core/director.h"

#include <algorithm>
#include <cassert>

#include "engine/base/autorelease_pool.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/core/action_manager.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/renderer.h"
#include "engine/core/scheduler.h"
#include "engine/platform/http_client.h"
#include "engine/scene/scene.h"

namespace eng {

Director* Director::getInstance() {
    static Director director;
    return &director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {}

void Director::setDesignResolutionSize(float width, float height) {
    assert(width > 0 && height > 0);
    designSize_ = Size(width, height);
}

void Director::setFrameSize(const Size& frameSize) {
    frameSize_ = frameSize;
}

// The smaller ratio wins, so both axes fit: a 1280x1136 frame with a 640x1136 design gives min(2,
// 1) = 1. A frame without width or height gives 1, which keeps convertFrameToDesign from dividing
// by zero.
float Director::getContentScale() const {
    if (frameSize_.width <= 0 || frameSize_.height <= 0)
        return 1;
    return std::min(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
}

// Splits the leftover space evenly. In that 1280x1136 frame the shown area is 640 wide, so it
// starts at x = (1280 - 640) / 2 = 320 and y = 0.
Rect Director::getViewportInFrame() const {
    float scale = getContentScale();
    Size shown = designSize_ * scale;
    return Rect((frameSize_.width - shown.width) / 2, (frameSize_.height - shown.height) / 2,
                shown.width, shown.height);
}

// Pixel (320, 0) in the same frame becomes (0, 1136), the top-left design corner. Points on the
// bars are not clamped: pixel (0, 0) gives x = -320.
Vec2 Director::convertFrameToDesign(const Vec2& framePoint) const {
    Rect viewport = getViewportInFrame();
    float scale = getContentScale();
    float x = (framePoint.x - viewport.origin.x) / scale;
    float yFromTop = (framePoint.y - viewport.origin.y) / scale;
    return Vec2(x, designSize_.height - yFromTop);
}

void Director::pause() {
    paused_ = true;
}

void Director::resume() {
    if (!paused_)
        return;
    paused_ = false;
    // The time spent paused must not reach the schedules as one huge step.
    nextDeltaIsZero_ = true;
}

// The time the loop stood still is not played back. After a purge this alone does not restart
// frames, since ended_ stays set until reset.
void Director::startAnimation() {
    animating_ = true;
    nextDeltaIsZero_ = true;
}

void Director::runWithScene(Scene* scene) {
    assert(scene && !runningScene_ && "runWithScene needs a scene and no running one");
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    assert(scene);
    if (scene == nextScene_)
        return;
    // Retain before release: dropping the earlier pending scene may drop other references to this
    // one. Of two calls before a frame the last wins, and the earlier scene is released without
    // being entered here.
    scene->retain();
    if (nextScene_)
        nextScene_->release();
    nextScene_ = scene;
}

bool Director::isSceneChangePending() const {
    return nextScene_ != nullptr || (runningScene_ && runningScene_->isTransition());
}

int Director::addAfterDrawListener(Listener listener) {
    int id = nextListenerId_++;
    afterDraw_.push_back({id, std::make_shared<Listener>(std::move(listener))});
    return id;
}

void Director::removeAfterDrawListener(int id) {
    afterDraw_.erase(std::remove_if(afterDraw_.begin(), afterDraw_.end(),
                                    [id](const AfterDrawEntry& e) { return e.id == id; }),
                     afterDraw_.end());
}

void Director::setNextScene() {
    bool nextIsTransition = nextScene_->isTransition();
    // A transition takes over the old scene's exit; a plain change does it here.
    if (!nextIsTransition && runningScene_) {
        runningScene_->onExitTransitionDidStart();
        runningScene_->onExit();
        runningScene_->cleanup();
    }
    Scene* old = runningScene_;
    runningScene_ = nextScene_;
    // Cleared before onEnter, so a replaceScene made from there counts as a new request for the
    // next frame.
    nextScene_ = nullptr;
    // The scene that leaves last may be what kept the old tree alive; release
    // it only after the new one is in place.
    // A transition has already started the scene it hands over.
    if (!runningScene_->isRunning()) {
        runningScene_->onEnter();
        runningScene_->onEnterTransitionDidFinish();
    }
    if (old)
        old->release();
}

bool Director::saveScreenshot(
    const std::string& file,
    const std::function<void(bool saved, const std::string& fullPath)>& done) {
    if (renderer_ == nullptr) {
        log("screenshot %s: no renderer", file.c_str());
        if (done)
            done(false, file);
        return false;
    }
    return renderer_->renderToImage(file, int(designSize_.width), int(designSize_.height), done);
}

void Director::drawScene() {
    if (!renderer_)
        return;
    renderer_->beginFrame();
    if (runningScene_)
        runningScene_->visit(*renderer_, AffineTransform::identity());
    renderer_->endFrame();
}

void Director::mainLoop() {
    // Tested before animating_, so end also works on a stopped loop.
    if (purgeRequested_) {
        purge();
        return;
    }
    if (!animating_ || ended_)
        return;

    double now = clock().monotonicSeconds();
    deltaTime_ = nextDeltaIsZero_ ? 0.0f : static_cast<float>(std::max(0.0, now - lastFrameTime_));
    nextDeltaIsZero_ = false;
    lastFrameTime_ = now;

    // Replies of the shared HTTP client arrive here, paused or not.
    HttpClient::dispatchSharedResponses();
    if (!paused_) {
        scheduler_->update(deltaTime_);
        // The scale is read after the schedules ran, so a change they make applies to this frame's
        // actions: a delta of 0.02 at scale 0.5 steps them by 0.01.
        actionManager_->update(deltaTime_ * scheduler_->getTimeScale());
    }
    if (nextScene_)
        setNextScene();
    drawScene();

    // Snapshot: a listener may remove itself or others; removed ones are skipped.
    std::vector<AfterDrawEntry> listeners = afterDraw_;
    for (const AfterDrawEntry& e : listeners) {
        bool stillThere = std::any_of(afterDraw_.begin(), afterDraw_.end(),
                                      [&](const AfterDrawEntry& a) { return a.id == e.id; });
        if (stillThere)
            (*e.listener)();
    }
    ++totalFrames_;
    AutoreleasePool::instance().drain();
}

void Director::purge() {
    purgeRequested_ = false;
    if (runningScene_) {
        runningScene_->onExitTransitionDidStart();
        runningScene_->onExit();
        runningScene_->cleanup();
        runningScene_->release();
        runningScene_ = nullptr;
    }
    if (nextScene_) {
        nextScene_->release();
        nextScene_ = nullptr;
    }
    scheduler_->unscheduleAll();
    actionManager_->removeAllActions();
    animating_ = false;
    ended_ = true;
    AutoreleasePool::instance().drain();
}

void Director::reset() {
    // Purge first, while the old scheduler and dispatcher still exist for the exiting scene. It
    // also sets ended_ and stops the animation, which the lines below undo. nextListenerId_ keeps
    // counting, so an old id cannot remove a listener added later.
    purge();
    afterDraw_.clear();
    eventDispatcher_ = std::make_unique<EventDispatcher>();
    scheduler_ = std::make_unique<Scheduler>();
    paused_ = false;
    animating_ = true;
    ended_ = false;
    nextDeltaIsZero_ = true;
    lastFrameTime_ = 0;
    deltaTime_ = 0;
    totalFrames_ = 0;
    designSize_ = Size(640, 1136);
    frameSize_ = Size(640, 1136);
    animationInterval_ = 1.0 / 60;
    renderer_ = nullptr;
}

}  // namespace eng
