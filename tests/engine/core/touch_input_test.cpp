/*
 * Feeds raw touch reports, each an id with a position, into a touch input object and checks what
 * listeners on the director's event dispatcher receive. A recording listener copies the state of
 * each touch into a list at the moment of the call, since the same touch moves on with later
 * reports. Tests then compare the whole list, so a missing, extra or reordered event fails as well
 * as a wrong position. Some also check the count of touches down and the logged lines.
 */
#include "engine/core/touch_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "support/director_fixture.h"
#include "support/log_capture.h"

namespace {

// What a listener saw of one touch.
struct Seen {
    std::string phase;
    int id;
    eng::Vec2 location;
    eng::Vec2 previous;
    // Stays at the position of the "began" report for as long as the touch is down.
    eng::Vec2 start;

    // GoogleTest needs this to compare the vectors of records; the positions take part along with
    // phase and id.
    bool operator==(const Seen& o) const {
        return phase == o.phase && id == o.id && location == o.location && previous == o.previous &&
               start == o.start;
    }
};

// GoogleTest finds this by argument-dependent lookup when it prints a mismatch. The previous and
// start positions are not printed.
void PrintTo(const Seen& s, std::ostream* os) {
    *os << s.phase << " #" << s.id << " at (" << s.location.x << "," << s.location.y << ")";
}

class TouchInputTest : public testing_support::DirectorFixture {
  protected:
    // Sees every touch through a fixed-priority all-at-once listener.
    void watchAllAtOnce() {
        auto* listener = eng::EventListenerTouchAllAtOnce::create();
        // Builds one handler per phase. The phase pointer is copied into the handler and refers to
        // a string literal, so it stays valid after this method returns.
        auto record = [this](const char* phase) {
            return [this, phase](const std::vector<eng::Touch*>& touches, eng::Event*) {
                for (eng::Touch* t : touches)
                    seen_.push_back({phase, t->getId(), t->getLocation(), t->getPreviousLocation(),
                                     t->getStartLocation()});
            };
        };
        listener->onTouchesBegan = record("began");
        listener->onTouchesMoved = record("moved");
        listener->onTouchesEnded = record("ended");
        listener->onTouchesCancelled = record("cancelled");
        director().getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    }

    // GoogleTest builds a new fixture for each test, so no touch is still down from an earlier
    // one.
    eng::TouchInput input_;
    std::vector<Seen> seen_;
    testing_support::LogCapture logLines_;
};

TEST_F(TouchInputTest, TouchKeepsItsIdAndStartWhilePreviousFollowsTheMoves) {
    watchAllAtOnce();
    const eng::Vec2 a(10, 20), b(30, 40), c(35, 45);
    input_.touchesBegan({{7, a}});
    input_.touchesMoved({{7, b}});
    input_.touchesMoved({{7, c}});
    input_.touchesEnded({{7, c}});
    // Previous lags one report behind: the move to b reports a, and the move to c reports b. The
    // end repeats position c, so there both location and previous are c, while start is still a.
    EXPECT_EQ(seen_, (std::vector<Seen>{{"began", 7, a, a, a},
                                        {"moved", 7, b, a, a},
                                        {"moved", 7, c, b, a},
                                        {"ended", 7, c, c, a}}));
    EXPECT_EQ(input_.touchesDown(), 0u);
    EXPECT_EQ(input_.findTouch(7), nullptr);
}

TEST_F(TouchInputTest, SeveralFingersTogetherAndTheOneSwallowedIsLeftOut) {
    watchAllAtOnce();
    // A swallowing widget on the left half takes only the touches it claims.
    auto* widget = eng::EventListenerTouchOneByOne::create();
    widget->setSwallowTouches(true);
    // Returning true claims the touch: the left one at x = 100 is claimed, the right one at x =
    // 500 is not.
    widget->onTouchBegan = [](eng::Touch* touch, eng::Event*) {
        return touch->getLocation().x < 320;
    };
    director().getEventDispatcher()->addEventListenerWithFixedPriority(widget, -1);

    const eng::Vec2 left(100, 100), right(500, 100), right2(510, 90);
    input_.touchesBegan({{0, left}, {1, right}});
    // The swallowed touch counts as down too; swallowing only affects which listeners hear of it.
    EXPECT_EQ(input_.touchesDown(), 2u);
    input_.touchesMoved({{1, right2}});
    input_.touchesEnded({{0, left}, {1, right2}});
    // Touch 0 is absent from the end as well as from the beginning, so a claim hides the touch for
    // its whole life.
    EXPECT_EQ(seen_, (std::vector<Seen>{{"began", 1, right, right, right},
                                        {"moved", 1, right2, right, right},
                                        {"ended", 1, right2, right2, right}}));
    // The claim ends with the touch, which leaves the id free for a later one.
    EXPECT_FALSE(widget->hasClaimed(0));
}

TEST_F(TouchInputTest, ReportsAboutTouchesThatAreNotDownAreLoggedAndSkipped) {
    watchAllAtOnce();
    // A different id for each report ties every log line to the call that caused it.
    input_.touchesMoved({{3, eng::Vec2(1, 1)}});
    input_.touchesEnded({{4, eng::Vec2(1, 1)}});
    input_.touchesCancelled({{5, eng::Vec2(1, 1)}});
    EXPECT_TRUE(seen_.empty());
    EXPECT_EQ(logLines_.lines(), (std::vector<std::string>{"touch 3 moved but is not down; ignored",
                                                   "touch 4 ended but is not down; ignored",
                                                   "touch 5 cancelled but is not down; ignored"}));
}

TEST_F(TouchInputTest, BeganForAnIdAlreadyDownCancelsTheOldTouchFirst) {
    watchAllAtOnce();
    const eng::Vec2 first(10, 10), second(50, 50);
    input_.touchesBegan({{2, first}});
    input_.touchesBegan({{2, second}});
    // The cancellation carries the old touch at (10,10). The new touch then starts afresh at
    // (50,50), with nothing carried over in its previous or start position.
    EXPECT_EQ(seen_, (std::vector<Seen>{{"began", 2, first, first, first},
                                        {"cancelled", 2, first, first, first},
                                        {"began", 2, second, second, second}}));
    EXPECT_EQ(
        logLines_.lines(),
        (std::vector<std::string>{"touch 2 began while already down; cancelling the old one"}));
    // The old touch was replaced, so the shared id counts once.
    EXPECT_EQ(input_.touchesDown(), 1u);
}

}  // namespace
