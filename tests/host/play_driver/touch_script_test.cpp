/*
 * These tests check how a touch script's text becomes touches, and what message a bad script
 * gives. parseTouchScript is run on small scripts and its result flattened by describe into one
 * string, so a single comparison covers frame, id, phase, point and order. Refused scripts are
 * compared by their whole message. The last test calls parseTouchLines, which gives the lines as
 * written, before a tap becomes two touches and before sorting by frame.
 */
#include "host/play_driver/touch_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using play_driver::ScriptedTouch;
using Phase = ScriptedTouch::Phase;

// Frames count from 0, so the last valid one is 599, the number the error texts below repeat.
constexpr int kFrames = 600;  // the frames of the run the scripts are read for

// "frame:id:down@x,y" per touch, to compare whole scripts at a glance.
std::string describe(const std::vector<ScriptedTouch>& touches) {
    std::string text;
    for (const ScriptedTouch& t : touches) {
        // The casts drop fractions: the 426.5 of the last case below shows as 426. A difference
        // smaller than a whole unit does not show in these strings.
        text += (text.empty() ? "" : " ") + std::to_string(t.frame) + ":" + std::to_string(t.id) +
                (t.phase == Phase::Down ? ":down@" : ":up@") +
                std::to_string(static_cast<int>(t.point.x)) + "," +
                std::to_string(static_cast<int>(t.point.y));
    }
    return text;
}

TEST(TouchScriptTest, ReadsTapsAndPhasesInDispatchOrder) {
    struct Case {
        const char* what;
        const char* text;
        const char* touches;
    };
    // In the second case the tap of frame 0 lifts on frame 1, where another tap with id 1 begins.
    // The up has to come first, or id 1 would go down twice without a lift between.
    const Case cases[] = {
        {"a tap is down, then up on the next frame", "3 80 426\n", "3:0:down@80,426 4:0:up@80,426"},
        {"the up of a tap comes before the next frame's own touches", "0 80 426 1\n1 240 500 1\n",
         "0:1:down@80,426 1:1:up@80,426 1:1:down@240,500 2:1:up@240,500"},
        {"explicit phases keep their frames and file order", "5 10 20 2 down\n5 10 20 2 up\n",
         "5:2:down@10,20 5:2:up@10,20"},
        {"lines come out by frame", "9 1 1 0 up\n2 1 1 0 down\n", "2:0:down@1,1 9:0:up@1,1"},
        {"the last frame of the run is the last a line may name", "599 1 1 0 down\n",
         "599:0:down@1,1"},
        {"commas, tabs, comments and blank lines", "# header\n\n1,\t80 , 426.5\n",
         "1:0:down@80,426 2:0:up@80,426"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptedTouch> touches;
        std::string error;
        // A refused script ends the test here, since its touches would mean nothing; a mere
        // mismatch below lets the other cases run.
        ASSERT_TRUE(play_driver::parseTouchScript(c.text, kFrames, &touches, &error))
            << c.what << ": " << error;
        EXPECT_EQ(describe(touches), c.touches) << c.what;
    }
}

TEST(TouchScriptTest, NamesTheBadLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "no touches"},
        {"# only a comment\n\n", "no touches"},
        {"0 80 426\n1 80\n", "line 2: expected FRAME X Y [ID [down|up]], got 2 fields"},
        {"-1 80 426\n", "line 1: bad frame \"-1\" (a whole number from 0 to 599)"},
        {"1.5 80 426\n", "line 1: bad frame \"1.5\" (a whole number from 0 to 599)"},
        {"0 80 426\n600 80 426\n",
         "line 2: frame 600 is past the last frame of a run (a whole number from 0 to 599)"},
        {"99999999999 80 426\n",
         "line 1: frame 99999999999 is past the last frame of a run (a whole number from 0 to "
         "599)"},
        {"0 80 nan\n", "line 1: bad point \"80 nan\""},
        {"0 80 4x\n", "line 1: bad point \"80 4x\""},
        {"0 80 426 -2\n", "line 1: bad touch id \"-2\""},
        {"0 80 426 1 press\n", "line 1: bad phase \"press\" (down or up)"},
        {"0 80 426 1 down 7\n", "line 1: expected FRAME X Y [ID [down|up]], got 6 fields"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptedTouch> touches;
        std::string error;
        EXPECT_FALSE(play_driver::parseTouchScript(c.text, kFrames, &touches, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// The desktop program's scripts may be comments alone (a run that only
// waits); their lines keep file order and a tap stays one line.
TEST(TouchScriptTest, LinesOfAScriptMayBeNone) {
    // Starts with one line in the vector, so that finding it empty afterwards shows that the
    // parser clears old content.
    std::vector<play_driver::TouchLine> lines = {play_driver::TouchLine{}};
    std::string error;
    ASSERT_TRUE(play_driver::parseTouchLines("# args: --seed 3\n\n", kFrames, &lines, &error))
        << error;
    EXPECT_TRUE(lines.empty());

    // Frame 9 stays ahead of frame 2 here, while parseTouchScript would put frame 2 first.
    ASSERT_TRUE(play_driver::parseTouchLines("9 1 2 3 up\n2 4 5\n", kFrames, &lines, &error))
        << error;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].frame, 9);
    EXPECT_EQ(lines[0].phase, Phase::Up);
    EXPECT_EQ(lines[1].frame, 2);
    EXPECT_EQ(lines[1].point, eng::Vec2(4, 5));
    // No phase means a tap; the line is not yet split into down and up.
    EXPECT_FALSE(lines[1].phase);

    EXPECT_FALSE(play_driver::parseTouchLines("0 1 1\n600 1 1\n", kFrames, &lines, &error));
    EXPECT_EQ(error,
              "line 2: frame 600 is past the last frame of a run (a whole number from 0 to 599)");
}

}  // namespace
