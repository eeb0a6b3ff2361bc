/*
 * Kills a process in the middle of writing to the store and checks what is left on disk. Each
 * round forks a writer that reports its finished sets through a pipe; the parent kills it, empties
 * the pipe, and compares the file with the last report. The value of "last" found there decides
 * where the next round's writer begins. The parent opens the store only after the writer has been
 * reaped.
 */
#include "support/killed_store_writer.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "engine/platform/key_value_store.h"

namespace testing_support {
namespace {

using eng::KeyValueStore;

std::string integrityCheck(const std::string& path) {
    // Opened for writing, since SQLite may have to recover from what the killed writer left;
    // without the create flag a missing file is not made.
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::string result = "no answer";
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    // The text belongs to the statement, so it was copied before this; the statement must go
    // before the connection can close.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

// Child: sets "n<i>" = i and "last" = i for i from `first` on, reporting each
// i through `fd` once both sets have returned. Runs until killed.
[[noreturn]] void writeUntilKilled(const std::string& path, int first, int fd) {
    std::unique_ptr<KeyValueStore> store = KeyValueStore::openFile(path);
    if (!store) {
        _exit(2);
    }
    for (int i = first; i < first + 1000000; ++i) {
        // The order matters to the checks: "last" may never be ahead of its n, and a number is
        // reported only after both sets.
        store->setIntegerForKey("n" + std::to_string(i), i);
        store->setStringForKey("last", std::to_string(i));
        writeIntToPipe(fd, i);
    }
    _exit(3);
}

// The number i of a key "n<i>" in 0..most, or -1.
int writtenNumber(const std::string& key, int most) {
    if (key.size() < 2 || key[0] != 'n') {
        return -1;
    }
    int number = -1;
    const char* end = key.data() + key.size();
    auto [stop, error] = std::from_chars(key.data() + 1, end, number);
    // With `most` 20, "n12" gives 12, while "n12x" (characters left over) and "n21" (too large)
    // give -1.
    return error == std::errc() && stop == end && number <= most ? number : -1;
}

// The store after a kill: "n0".."n<lastReported>" each with its number, maybe
// the one set in flight, and "last". Returns the value of "last".
int checkStoreHolds(const std::string& path, int lastReported) {
    if (!std::filesystem::exists(path)) {
        // Killed before it made the file.
        EXPECT_EQ(lastReported, -1) << "no store file";
        return -1;
    }
    EXPECT_EQ(integrityCheck(path), "ok");
    std::unique_ptr<KeyValueStore> store = KeyValueStore::openFile(path);
    EXPECT_NE(store, nullptr);
    if (!store) {
        return -1;
    }
    const int inFlight = lastReported + 1;
    // One slot for each reported number and one for the set in flight: after a last report of 4
    // there are six, 0 to 5. With nothing reported there is one.
    std::vector<bool> written(static_cast<size_t>(inFlight) + 1);
    int lastValue = -1;
    for (const KeyValueStore::Entry& entry : store->allEntries()) {
        const int number = writtenNumber(entry.key, inFlight);
        if (number >= 0) {
            EXPECT_EQ(entry.type, "int") << entry.key;
            EXPECT_EQ(entry.value, std::to_string(number)) << entry.key;
            written[static_cast<size_t>(number)] = true;
        } else if (entry.key == "last") {
            lastValue = std::stoi(entry.value);
        } else {
            ADD_FAILURE() << "a key no set had written: " << entry.key;
        }
    }
    for (int i = 0; i <= lastReported; ++i) {
        EXPECT_TRUE(written[static_cast<size_t>(i)]) << "lost the returned set of n" << i;
    }
    EXPECT_GE(lastValue, lastReported) << "lost the returned set of \"last\"";
    EXPECT_LE(lastValue, inFlight);
    // "last" may equal the number in flight only if that n was stored as well.
    EXPECT_TRUE(lastValue < inFlight || written[static_cast<size_t>(inFlight)])
        << "\"last\" set before its n";
    return lastValue;
}

}  // namespace

// A read may bring only part of an int, so it goes on until all bytes are there. A read error also
// gives false.
bool readIntFromPipe(int fd, int* value) {
    auto* bytes = reinterpret_cast<char*>(value);
    size_t got = 0;
    while (got < sizeof *value) {
        ssize_t n = read(fd, bytes + got, sizeof *value - got);
        if (n <= 0) {
            return false;
        }
        got += static_cast<size_t>(n);
    }
    return true;
}

void writeIntToPipe(int fd, int value) {
    ssize_t ignored = write(fd, &value, sizeof value);
    (void)ignored;
}

void killWriterAndCheck(const std::string& path, int kills, const KillSchedule& schedule) {
    int next = 0;
    for (int round = 0; round < kills; ++round) {
        const KillMoment moment = schedule(round);
        SCOPED_TRACE("kill " + std::to_string(round) + " after " +
                     std::to_string(moment.setsReported) + " sets + " +
                     std::to_string(moment.extraMicroseconds) + " us");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            writeUntilKilled(path, next, fds[1]);
        }
        // While the parent held the write end, the reads below would never reach end of file after
        // the kill.
        close(fds[1]);

        int reported = 0;
        // Before the first report of this round, the state the last round left must still hold; in
        // round 0 that is -1, nothing.
        int lastReported = next - 1;
        int value = 0;
        while (reported < moment.setsReported && readIntFromPipe(fds[0], &value)) {
            lastReported = value;
            ++reported;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(moment.extraMicroseconds));
        kill(child, SIGKILL);
        // Reports sent before the kill may still be in the pipe. Their sets had returned, so they
        // raise what the store must hold.
        while (readIntFromPipe(fds[0], &value)) {
            lastReported = value;
        }
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The writer leaves by itself with 2 when the store does not open and with 3 when it runs
        // out of numbers; either fails here.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended by itself, status " << status;
        ASSERT_GE(reported, moment.setsReported);

        const int last = checkStoreHolds(path, lastReported);
        if (::testing::Test::HasFailure()) {
            return;
        }
        // If n5 was stored but "last" is still 4, the next writer starts at 5 and sets n5 to the
        // same value again; if "last" is 5, it starts at 6.
        next = last + 1;
    }
}

}  // namespace testing_support
