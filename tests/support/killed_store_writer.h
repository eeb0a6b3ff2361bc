#pragma once

#include <functional>
#include <string>

// A child process writing to the key-value store, killed with SIGKILL while it
// writes, and the checks that nothing it had been told was saved got lost.
// Children are forked before the parent opens the file (a SQLite connection
// must not cross a fork) and leave with _exit, so they never run the parent's
// test machinery.
namespace testing_support {

// Ints through a pipe between a child and the test. readIntFromPipe is false at
// end of file (every writer gone).
bool readIntFromPipe(int fd, int* value);
void writeIntToPipe(int fd, int value);

// When a round's writer dies: once it has reported `setsReported` returned
// sets (0: as soon as it is forked), then `extraMicroseconds` later.
struct KillMoment {
    int setsReported = 0;
    int extraMicroseconds = 0;
};
using KillSchedule = std::function<KillMoment(int round)>;

// Runs `kills` rounds on the store file at `path`. Each round forks a writer
// that sets "n<i>" = i and then "last" = i for i counting on from the last
// round, reporting each i once both sets have returned, and kills it at the
// moment `schedule` gives. After each kill the file must pass SQLite's
// integrity check, open as a store and hold exactly every reported value, the
// set in flight at most also, and nothing else. Failures are gtest failures;
// the first one ends the run (wrap the call in ASSERT_NO_FATAL_FAILURE).
void killWriterAndCheck(const std::string& path, int kills, const KillSchedule& schedule);

}  // namespace testing_support
