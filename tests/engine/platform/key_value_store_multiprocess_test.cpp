// The store shared with other processes: a writer killed at any moment, and
// readers in other processes while one writes. Children are forked before the
// parent opens the file (a SQLite connection must not cross a fork) and leave
// with _exit so they never run the parent's test machinery.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/platform/key_value_store.h"
#include "test_support.h"

namespace {

using eng::KeyValueStore;

// Reads one int a child wrote; false at end of file.
bool readInt(int fd, int* value) {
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

void writeInt(int fd, int value) {
    ssize_t ignored = write(fd, &value, sizeof value);
    (void)ignored;
}

std::string integrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::string result = "no answer";
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

// Child: sets keys "n<i>" = i and "last" = i for i from `first` on, reporting
// each i through `fd` once both sets have returned. Runs until killed.
[[noreturn]] void writeUntilKilled(const std::string& path, int first, int fd) {
    std::unique_ptr<KeyValueStore> store = KeyValueStore::openFile(path);
    if (!store) {
        _exit(2);
    }
    for (int i = first; i < first + 1000000; ++i) {
        store->setIntegerForKey("n" + std::to_string(i), i);
        store->setStringForKey("last", std::to_string(i));
        writeInt(fd, i);
    }
    _exit(3);
}

// Kills a writing child `kills` times, each time after a different number of
// reported sets, and checks after each kill that the file is sound and holds
// every set the child had reported.
void killWriterAndCheck(const std::string& path, int kills) {
    int next = 0;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            writeUntilKilled(path, next, fds[1]);
        }
        close(fds[1]);

        const int killAfter = 20 + 37 * round;
        int reported = 0;
        int lastReported = next - 1;
        int value = 0;
        while (reported < killAfter && readInt(fds[0], &value)) {
            lastReported = value;
            ++reported;
        }
        kill(child, SIGKILL);
        while (readInt(fds[0], &value)) {
            lastReported = value;
        }
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended by itself, status " << status;
        ASSERT_GE(reported, killAfter);

        ASSERT_EQ(integrityCheck(path), "ok");
        std::unique_ptr<KeyValueStore> store = KeyValueStore::openFile(path);
        ASSERT_NE(store, nullptr);
        for (int i = 0; i <= lastReported; ++i) {
            ASSERT_EQ(store->getIntegerForKey("n" + std::to_string(i), -1), i);
        }
        // The set after the last report may have returned too.
        int last = std::stoi(store->getStringForKey("last", "-1"));
        EXPECT_GE(last, lastReported);
        EXPECT_LE(last, lastReported + 1);
        next = last + 1;
    }
}

TEST(KeyValueStoreProcesses, KilledWriterLosesNoReturnedSet) {
    ScopedTempDir dir;
    ASSERT_FALSE(dir.path().empty());
    killWriterAndCheck(dir.path() + "kv.sqlite", 5);
}

// Child: reads "counter" until it reaches `target`, opening the file afresh
// for each read the way a short-lived inspection command does. Exits 0 when
// every read was a value the writer had set, in order, and nothing was logged.
[[noreturn]] void readUntil(const std::string& path, int target, int readyFd) {
    LogCapture logs;
    writeInt(readyFd, 1);
    // Only a guard against a hung writer; a passing run ends long before.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int seen = 0;
    while (seen != target) {
        std::unique_ptr<KeyValueStore> store = KeyValueStore::openFile(path);
        int value = store ? store->getIntegerForKey("counter", -1) : -1;
        if (value < seen || !logs.lines().empty()) {
            _exit(1);
        }
        seen = value;
        if (std::chrono::steady_clock::now() > giveUp) {
            _exit(4);
        }
    }
    _exit(0);
}

// Sets "counter" to 1..last, reopening the store every 50 sets so the last
// connection to close varies. False when the store would not open.
bool writeCounter(const std::string& path, int last) {
    std::unique_ptr<KeyValueStore> writer;
    for (int value = 1; value <= last; ++value) {
        if (!writer && !(writer = KeyValueStore::openFile(path))) {
            return false;
        }
        writer->setIntegerForKey("counter", value);
        if (value % 50 == 0) {
            writer.reset();
        }
    }
    return true;
}

TEST(KeyValueStoreProcesses, ReadersInOtherProcessesSeeEverySetInOrder) {
    ScopedTempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string path = dir.path() + "kv.sqlite";
    KeyValueStore::openFile(path)->setIntegerForKey("counter", 0);

    const int kReaders = 3;
    const int kFinal = 1000;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    std::vector<pid_t> readers;
    for (int i = 0; i < kReaders; ++i) {
        pid_t child = fork();
        if (child == 0) {
            close(ready[0]);
            readUntil(path, kFinal, ready[1]);
        }
        if (child > 0) {
            readers.push_back(child);
        }
    }
    close(ready[1]);
    // Write only once every reader runs.
    int ignored = 0;
    for (size_t i = 0; i < readers.size(); ++i) {
        readInt(ready[0], &ignored);
    }
    close(ready[0]);

    bool wrote = false;
    if (readers.size() == static_cast<size_t>(kReaders)) {
        LogCapture logs;
        wrote = writeCounter(path, kFinal);
        EXPECT_TRUE(wrote);
        EXPECT_TRUE(logs.lines().empty());
    } else {
        ADD_FAILURE() << "fork failed";
    }
    // Readers must not outlive the temp folder: they would make it again.
    for (pid_t reader : readers) {
        if (!wrote) {
            kill(reader, SIGKILL);
        }
        int status = 0;
        waitpid(reader, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "reader status " << status;
    }
}

}  // namespace
