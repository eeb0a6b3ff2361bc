#include "support/unprivileged.h"

#include <grp.h>
#include <initializer_list>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {
namespace {

constexpr uid_t kNobody = 65534;

// The capabilities that let root read, write and search past file modes.
constexpr int kModeOverrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};

// Root keeps its uid, so the build tree (often in a folder only root may
// enter) stays reachable, but loses the overrides for itself and for every
// program it starts: they leave the bounding set, which an exec of a root
// process refills the permitted set from.
bool dropModeOverrides() {
    for (int capability : kModeOverrides) {
        if (prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0)
            return false;
    }
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    for (int capability : kModeOverrides) {
        const __u32 bit = 1u << (capability % 32);
        for (__u32 __user_cap_data_struct::*set : {&__user_cap_data_struct::effective,
                                                   &__user_cap_data_struct::permitted,
                                                   &__user_cap_data_struct::inheritable})
            data[capability / 32].*set &= ~bit;
    }
    return syscall(SYS_capset, &header, data) == 0;
}

// Where capabilities cannot be changed (a restricted container), the user
// nobody; the files a check touches must then be reachable by that user.
bool dropPrivileges() {
    if (geteuid() != 0)
        return true;
    if (dropModeOverrides())
        return true;
    return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

void writeAll(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

}  // namespace

std::string runUnprivileged(const std::function<std::string()>& check) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return "child: no pipe";
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return "child: cannot fork";
    }
    if (pid == 0) {
        close(pipeFds[0]);
        writeAll(pipeFds[1], dropPrivileges() ? check() : "child: cannot drop privileges");
        _exit(0);
    }
    close(pipeFds[1]);
    std::string report;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child: did not finish (" + report + ")";
    return report;
}

}  // namespace testing_support
