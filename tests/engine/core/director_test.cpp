/*
 * Steps the director one frame at a time and checks what a frame runs and in which order. For the
 * order, an action, a renderer and two callbacks write to one shared log, whose sequence is then
 * compared. Other tests request something first (a scene change, the end, an HTTP reply) and check
 * that it takes effect in a later frame. The letterbox test does without the fixture and works on
 * the director singleton directly.
 */
#include "engine/core/director.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/action/action.h"
#include "engine/platform/http_client.h"
#include "engine/scene/node.h"
#include "support/director_fixture.h"
#include "support/loopback_http_server.h"

namespace {

using DirectorTest = testing_support::DirectorFixture;

// An action that logs each step, to see where actions fall in the frame.
class LoggingAction : public eng::ActionInterval {
  public:
    static LoggingAction* create(std::vector<std::string>* log) {
        return eng::createAutoreleased<LoggingAction>([&](LoggingAction& a) {
            a.log_ = log;
            return a.initWithDuration(10);
        });
    }
    LoggingAction* clone() const override { return create(log_); }
    void update(float) override { log_->push_back("action"); }

  private:
    // Not owned: the vector belongs to the test and has to outlive every update of the action.
    std::vector<std::string>* log_ = nullptr;
};

// A drawable node that logs when the renderer is handed it.
class DrawProbe : public eng::Node {
  public:
    static DrawProbe* create() {
        return eng::createAutoreleased<DrawProbe>([](DrawProbe& n) { return n.init(); });
    }
    bool isDrawable() const override { return true; }
};

class LoggingRenderer : public eng::Renderer {
  public:
    explicit LoggingRenderer(std::vector<std::string>* log) : log_(log) {}
    void drawNode(const eng::Node& node, const eng::AffineTransform&) override {
        log_->push_back("draw:" + node.getName());
    }

  private:
    std::vector<std::string>* log_;
};

TEST_F(DirectorTest, FrameRunsSchedulesThenActionsThenDrawThenAfterDraw) {
    std::vector<std::string> log;
    LoggingRenderer logging(&log);
    director().setRenderer(&logging);
    eng::Node* node = DrawProbe::create();
    node->setName("probe");
    scene()->addChild(node);
    // Interval 0 runs the callback in every frame, so one step is enough to see it.
    node->schedule([&](float) { log.push_back("schedule"); }, 0, "s");
    node->runAction(LoggingAction::create(&log));
    director().addAfterDrawListener([&] { log.push_back("after-draw"); });
    stepFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"schedule", "action", "draw:probe", "after-draw"}));
}

// The shared HTTP client's replies reach their callbacks in a frame, paused
// or not, and never outside one.
TEST_F(DirectorTest, FramesDeliverTheSharedHttpClientsReplies) {
    testing_support::LoopbackHttpServer server({{200, "one"}, {200, "two"}});
    ASSERT_NE(server.port(), 0);
    std::vector<std::string> replies;
    auto ask = [&](const std::string& path) {
        eng::HttpRequest request;
        request.url = server.origin() + path;
        request.onResponse = [&](const eng::HttpResponse& response) {
            replies.emplace_back(response.body.begin(), response.body.end());
        };
        eng::HttpClient::instance().send(std::move(request));
    };
    // Frames until the reply arrived; the transfer itself takes real time.
    auto stepUntilAnswered = [&](size_t count) {
        // Bounds the wait. If no reply comes within 20 seconds the loop ends and the comparison
        // after it fails, instead of the test hanging.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (replies.size() < count && std::chrono::steady_clock::now() < deadline) {
            stepFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    ask("/1");
    // No frame has been stepped since the send, so the request still counts as pending even if the
    // server has already answered.
    EXPECT_TRUE(eng::HttpClient::instance().pendingCount() == 1 && replies.empty())
        << "no reply outside a frame";
    stepUntilAnswered(1);
    EXPECT_EQ(replies, (std::vector<std::string>{"one"}));

    director().pause();
    ask("/2");
    stepUntilAnswered(2);
    director().resume();
    EXPECT_EQ(replies, (std::vector<std::string>{"one", "two"}));
}

TEST_F(DirectorTest, PausedDirectorDrawsAndRunsAfterDrawButNoScheduleOrAction) {
    int schedules = 0, afterDraw = 0;
    std::vector<std::string> actionLog;
    eng::Node* node = eng::Node::create();
    scene()->addChild(node);
    node->schedule([&](float) { ++schedules; }, 0, "s");
    node->runAction(LoggingAction::create(&actionLog));
    director().addAfterDrawListener([&] { ++afterDraw; });
    director().pause();
    // Only the difference is compared, because frames may have begun before this point.
    std::size_t framesBefore = renderer().framesBegun();
    stepFrames(3);
    EXPECT_EQ(schedules, 0);
    EXPECT_TRUE(actionLog.empty());
    EXPECT_EQ(afterDraw, 3);
    EXPECT_EQ(renderer().framesBegun(), framesBefore + 3);

    director().resume();
    stepFrame(10.0f);  // the paused time must not arrive as one step
    // The schedule does run in the first frame after resuming, but with a step of 0 instead of the
    // 10 seconds passed in. The frame after that has its normal length again.
    EXPECT_EQ(schedules, 1);
    EXPECT_FLOAT_EQ(director().getDeltaTime(), 0.0f);
    stepFrame();
    EXPECT_FLOAT_EQ(director().getDeltaTime(), kFrame);
}

TEST_F(DirectorTest, AfterDrawListenerMayRemoveItselfAndOthers) {
    int a = 0, b = 0;
    // Declared before the first listener, whose callback captures it by reference and so reads the
    // id assigned further down.
    int idB = 0;
    int idA = director().addAfterDrawListener([&] {
        ++a;
        director().removeAfterDrawListener(idA);
        director().removeAfterDrawListener(idB);
    });
    idB = director().addAfterDrawListener([&] { ++b; });
    stepFrames(2);
    // The first listener runs once and removes both. The second is already registered for that
    // frame but must not be called later in it, and the second frame calls neither.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

TEST_F(DirectorTest, SceneChangeIsPendingUntilTheNextFrame) {
    eng::Scene* next = eng::Scene::create();
    director().replaceScene(next);
    EXPECT_TRUE(director().isSceneChangePending());
    EXPECT_NE(director().getRunningScene(), next);
    stepFrame();
    EXPECT_FALSE(director().isSceneChangePending());
    EXPECT_EQ(director().getRunningScene(), next);
    EXPECT_TRUE(next->isRunning());
}

TEST_F(DirectorTest, StoppedAnimationRunsNothingUntilStarted) {
    int runs = 0;
    scene()->schedule([&](float) { ++runs; }, 0, "s");
    director().stopAnimation();
    stepFrames(3);
    EXPECT_EQ(runs, 0);
    director().startAnimation();
    stepFrames(2);
    // Two frames give two runs: the three frames missed while stopped are not made up for.
    EXPECT_EQ(runs, 2);
}

TEST_F(DirectorTest, EndExitsTheSceneAtTheNextFrame) {
    eng::Scene* running = scene();
    // The test's own reference keeps the scene valid after the director lets go of it, so
    // isRunning can still be asked below.
    running->retain();
    director().end();
    // The request to end leaves the scene running until the next frame.
    EXPECT_TRUE(running->isRunning());
    stepFrame();
    EXPECT_TRUE(director().hasEnded());
    EXPECT_FALSE(running->isRunning());
    EXPECT_EQ(director().getRunningScene(), nullptr);
    running->release();
}

struct FrameCase {
    eng::Size frame;
    eng::Rect viewport;
};

TEST(DirectorShowAll, LetterboxesTheDesignAreaIntoAnyFrame) {
    eng::Director& d = *eng::Director::getInstance();
    // The singleton is shared with other tests, so it is reset here and again at the end.
    d.reset();
    for (const FrameCase& c :
         {FrameCase{{640, 1136}, {0, 0, 640, 1136}}, FrameCase{{320, 568}, {0, 0, 320, 568}},
          FrameCase{{1136, 1136}, {248, 0, 640, 1136}},
          FrameCase{{640, 2272}, {0, 568, 640, 1136}}}) {
        // The 640 x 1136 design is scaled by the smaller of the two side ratios and centred. For a
        // 1136 x 1136 frame the ratios are 1.775 and 1, so the scale is 1 and the side margins are
        // (1136 - 640) / 2 = 248. For 640 x 2272 the margins above and below are 568.
        d.setFrameSize(c.frame);
        EXPECT_EQ(d.getViewportInFrame(), c.viewport);
        EXPECT_EQ(d.getWinSize(), eng::Size(640, 1136)) << "screens always see the design size";
    }
    d.setFrameSize({320, 568});
    // Frame points count y from the top, design points from the bottom. At half scale the frame's
    // top left becomes (0, 1136), and (160, 568), the middle of the bottom edge, becomes (320, 0).
    EXPECT_TRUE(d.convertFrameToDesign({0, 0}).fuzzyEquals({0, 1136}, 1e-3f));
    EXPECT_TRUE(d.convertFrameToDesign({160, 568}).fuzzyEquals({320, 0}, 1e-3f));
    d.reset();
}

}  // namespace
