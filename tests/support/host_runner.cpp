/*
 * Starts the headless host as a child process, feeds it arguments and an environment, and gathers
 * its two output streams and exit code. The host is found relative to the running test program.
 * The unprivileged variant does the same run inside runUnprivileged, packs the result into one
 * string and unpacks it again on this side.
 */
#include "support/host_runner.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "support/unprivileged.h"

extern char** environ;

namespace testing_support {

std::string headlessHostPath() {
    // This overload throws when the link cannot be read, so no empty path comes back from here.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / "host/headless/tiles-headless").string();
}

bool headlessHostBuilt() {
    return std::filesystem::exists(headlessHostPath());
}

std::string encryptedResourcesPath() {
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / "encrypted/Resources/").string();
}

bool encryptedResourcesStaged() {
#ifdef TILES_ENCRYPTED_RESOURCES_STAGED
    // Settled when the tests are compiled; the folder itself is not looked at.
    return true;
#else
    return false;
#endif
}

HostRun runHeadlessHost(const std::vector<std::string>& args,
                        const std::vector<std::string>& extraEnv) {
    HostRun run;
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0)
        return run;
    if (pipe(errPipe) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The file actions run in the child in the order they are added: its stdout and stderr become
    // the write ends, then it drops the read ends.
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);

    std::string path = headlessHostPath();
    std::vector<char*> argv{path.data()};
    // argv needs writable char pointers, so the strings are copied; the copies must outlive the
    // spawn call and must not be resized once their pointers are taken.
    std::vector<std::string> argCopies(args);
    for (std::string& a : argCopies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envCopies(extraEnv);
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        // The name keeps its "=", so an extra "TILES_LANG=en" replaces TILES_LANG but not a
        // variable that merely starts with those letters.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        if (std::none_of(extraEnv.begin(), extraEnv.end(), [&](const std::string& extra) {
                return extra.compare(0, name.size(), name) == 0;
            }))
            envCopies.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& e : envCopies)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write ends, or the reads below would never see end of file after
    // the host exits.
    close(outPipe[1]);
    close(errPipe[1]);
    if (spawned == 0) {
        // Read both streams together so neither pipe can fill up and stall the host.
        pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
        std::string* sinks[2] = {&run.out, &run.err};
        int open = 2;
        while (open > 0 && poll(fds, 2, -1) > 0) {
            for (int i = 0; i < 2; ++i) {
                // POLLHUP counts too: a closed pipe may report only that, and the read is what
                // finds the end of file.
                if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP)))
                    continue;
                char buffer[4096];
                ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
                if (n > 0) {
                    sinks[i]->append(buffer, size_t(n));
                } else {
                    // poll skips a negative descriptor, so the finished stream no longer wakes the
                    // loop. The real descriptor is still closed through the pipe array below.
                    fds[i].fd = -1;
                    --open;
                }
            }
        }
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            run.exitCode = WEXITSTATUS(status);
    }
    close(outPipe[0]);
    close(errPipe[0]);
    return run;
}

HostRun runHeadlessHostUnprivileged(const std::vector<std::string>& args,
                                    const std::vector<std::string>& extraEnv) {
    // The child's run comes back as: exit code, stdout's length, stdout, stderr.
    const std::string report = runUnprivileged([&] {
        const HostRun run = runHeadlessHost(args, extraEnv);
        // The length tells where stdout stops, as the output may hold newlines of its own.
        return std::to_string(run.exitCode) + "\n" + std::to_string(run.out.size()) + "\n" +
               run.out + run.err;
    });
    HostRun run;
    const size_t codeEnd = report.find('\n');
    const size_t sizeEnd = report.find('\n', codeEnd + 1);
    // Such a report is not a packed run, so its whole text goes to `err` and the exit code stays
    // -1.
    if (report.rfind("child:", 0) == 0 || sizeEnd == std::string::npos) {
        run.err = report;
        return run;
    }
    run.exitCode = std::stoi(report.substr(0, codeEnd));
    // For "0\n5\nhelloERR" the newlines are at 1 and 3 and the size is 5, so `out` is "hello" and
    // `err` is "ERR".
    const size_t outSize = std::stoul(report.substr(codeEnd + 1, sizeEnd - codeEnd - 1));
    run.out = report.substr(sizeEnd + 1, outSize);
    run.err = report.substr(sizeEnd + 1 + outSize);
    return run;
}

}  // namespace testing_support
