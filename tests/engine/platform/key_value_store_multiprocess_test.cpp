// The store shared with other processes: a writer killed at any moment, and
// readers in other processes while one writes. Children are forked before the
// parent opens the file (a SQLite connection must not cross a fork) and leave
// with _exit so they never run the parent's test machinery.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/platform/key_value_store.h"
#include "support/killed_store_writer.h"
#include "test_support.h"

namespace {

using eng::KeyValueStore;
using testing_support::KillMoment;
using testing_support::killWriterAndCheck;
using testing_support::readIntFromPipe;
using testing_support::writeIntToPipe;

TEST(KeyValueStoreProcesses, KilledWriterLosesNoReturnedSet) {
    ScopedTempDir dir;
    ASSERT_FALSE(dir.path().empty());
    killWriterAndCheck(dir.path() + "kv.sqlite", 5, [](int round) {
        return KillMoment{20 + 37 * round, 0};
    });
}

// Child: reads "counter" until it reaches `target`, opening the file afresh
// for each read the way a short-lived inspection command does. Exits 0 when
// every read was a value the writer had set, in order, and nothing was logged.
[[noreturn]] void readUntil(const std::string& path, int target, int readyFd) {
    LogCapture logs;
    writeIntToPipe(readyFd, 1);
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
        readIntFromPipe(ready[0], &ignored);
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
