#pragma once

#include <functional>
#include <string>

// Root ignores file modes, so a test of read-only files runs its check in a
// forked child that, when the tests run as root, first gives up the
// capabilities that override file modes (for the programs it starts too), or,
// where capabilities cannot be changed, drops to the user and group nobody
// (65534). For that last case what the check touches should be reachable by
// nobody (a temp folder is made for its owner only: open it up first).
namespace testing_support {

// Runs `check` in such a child and returns the text it returned, carried back
// through a pipe; a text starting "child:" when the child could not drop its
// privileges or did not finish. The child leaves with _exit, so it never runs
// the parent's test machinery; it must not use a SQLite connection the parent
// has open.
std::string runUnprivileged(const std::function<std::string()>& check);

}  // namespace testing_support
