#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/geometry.h"

namespace eng {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

// Runs the frame loop and owns the running scene, the scheduler, the action
// manager and the event dispatcher. One per process, GL thread only.
//
// A frame (`mainLoop()`): the shared HTTP client's replies (paused or not);
// unless paused, scheduler (updates, interval schedules, queued functions)
// then actions; then a pending scene change; then drawing; then the
// after-draw listeners (which also run while paused); then the autorelease
// pool is drained. Frame time comes from eng::clock()'s
// monotonic reading, so tests step exact frames with a ManualClock.
class Director {
  public:
    static Director* getInstance();

    // --- Window -----------------------------------------------------------
    // Design resolution with the show-all policy: the whole design area stays
    // visible, scaled uniformly and centred in the frame (letterboxed).
    void setDesignResolutionSize(float width, float height);
    // The window's size in pixels.
    void setFrameSize(const Size& frameSize);
    const Size& getFrameSize() const { return frameSize_; }
    // The size every screen sees: the design size.
    const Size& getWinSize() const { return designSize_; }
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return Vec2(); }
    // The design area inside the frame, in window pixels (origin top-left).
    Rect getViewportInFrame() const;
    float getContentScale() const;
    // Window pixel (origin top-left, y down) -> design point (origin bottom-left).
    Vec2 convertFrameToDesign(const Vec2& framePoint) const;

    // --- Frame loop -------------------------------------------------------
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void mainLoop();
    // Seconds the last frame advanced the scheduler by.
    float getDeltaTime() const { return deltaTime_; }
    unsigned long getTotalFrames() const { return totalFrames_; }

    // While paused, frames draw and run after-draw listeners but no schedule
    // or action. Balanced: nothing is counted.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // A stopped loop does nothing in mainLoop(); the host keeps calling it.
    void stopAnimation() { animating_ = false; }
    void startAnimation();
    bool isAnimating() const { return animating_; }
    // Ends the run at the next frame: the scene exits and is released.
    void end() { purgeRequested_ = true; }
    bool hasEnded() const { return ended_; }

    // --- Scenes -----------------------------------------------------------
    void runWithScene(Scene* scene);
    // The change happens during the next frame; the scene is retained now.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }
    // True from replaceScene until the new scene is in place, and while a
    // transition runs.
    bool isSceneChangePending() const;

    // --- After-draw listeners --------------------------------------------
    using Listener = std::function<void()>;
    // Returns an id for removal. Listeners may add or remove listeners.
    int addAfterDrawListener(Listener listener);
    void removeAfterDrawListener(int id);

    // --- Services ---------------------------------------------------------
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    // Not owned; null draws nothing.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    // The screenshot: draws the running scene at the design size into the
    // image `file` (".png", ".jpg" or ".jpeg"; a relative name is taken in the
    // writable path) through the renderer. `done` (may be empty) hears
    // whether it saved and the full path before this returns. False, logged,
    // without a renderer or when the renderer cannot draw or save it (the
    // headless one never can). Not from inside drawing.
    bool saveScreenshot(const std::string& file,
                        const std::function<void(bool saved, const std::string& fullPath)>& done);

    // Tests: drops the scenes, every schedule, action and listener, drains the
    // pool and puts every setting back to its start value.
    void reset();

  private:
    Director();
    void setNextScene();
    void purge();
    void drawScene();

    Size designSize_{640, 1136};
    Size frameSize_{640, 1136};
    double animationInterval_ = 1.0 / 60;
    bool paused_ = false;
    bool animating_ = true;
    bool purgeRequested_ = false;
    bool ended_ = false;
    bool nextDeltaIsZero_ = true;
    double lastFrameTime_ = 0;
    float deltaTime_ = 0;
    unsigned long totalFrames_ = 0;

    Scene* runningScene_ = nullptr;  // retained
    Scene* nextScene_ = nullptr;     // retained

    struct AfterDrawEntry {
        int id;
        std::shared_ptr<Listener> listener;
    };
    std::vector<AfterDrawEntry> afterDraw_;
    int nextListenerId_ = 1;

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    Renderer* renderer_ = nullptr;
};

}  // namespace eng
