#pragma once
// Runs work in a child process whose files can be kept from growing past a size, as on a full
// disk: a write that crosses the limit writes only what fits (a short write) and the next one
// fails with EFBIG. The child reports what it confirmed over a pipe and may free the disk again.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace testing_support {

// What a child reported: by convention a step it confirmed as itself, a refused one negated.
struct ChildReports {
    std::vector<std::int64_t> reports;  // in the order the child sent them
    int exitCode = -1;                  // -1 when the child did not exit normally

    std::int64_t LastConfirmed() const {
        std::int64_t last = 0;
        for (std::int64_t r : reports)
            if (r > 0) last = r;
        return last;
    }
    std::int64_t Refusals() const {
        std::int64_t count = 0;
        for (std::int64_t r : reports) count += r < 0;
        return count;
    }
};

// From now on no file of this process may grow past `bytes`, as on a full disk.
inline bool FillDisk(std::uint64_t bytes) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// Lifts the limit FillDisk set, as freeing space would.
inline bool FreeDiskSpace() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    limit.rlim_cur = limit.rlim_max;
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// Runs `work(report)` in a child that may fill its disk (FillDisk) and free it again.
inline ChildReports RunInChild(const std::function<void(const std::function<void(std::int64_t)>&)>& work) {
    ChildReports result;
    int fds[2];
    if (::pipe(fds) != 0) return result;
    const pid_t child = ::fork();
    if (child < 0) return result;
    if (child == 0) {
        ::close(fds[0]);
        // Past the limit the kernel would otherwise end the process with SIGXFSZ.
        ::signal(SIGXFSZ, SIG_IGN);
        work([fd = fds[1]](std::int64_t value) {
            if (::write(fd, &value, sizeof value) != sizeof value) ::_exit(3);
        });
        ::_exit(0);
    }
    ::close(fds[1]);
    std::int64_t value = 0;
    while (::read(fds[0], &value, sizeof value) == sizeof value) result.reports.push_back(value);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

}  // namespace testing_support
