#pragma once
// Kills a child process with SIGKILL at an arbitrary moment of its work, as a user's kill -9
// or a dying battery would. The child reports each durable step over a pipe; the parent
// kills it right after the step it chose, so the kill lands somewhere inside the next one.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>

namespace testing_support {

// Runs `work(report)` in a child, where `report(step)` tells the parent that `step` is
// durable. The parent kills the child as soon as it has heard of step `killAfter`. Returns
// the last step the parent heard of (the child may have made one more), or -1 when the
// child could not be started.
inline std::int64_t RunAndKill(std::int64_t killAfter,
                               const std::function<void(const std::function<void(std::int64_t)>&)>& work) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        ::close(fds[0]);
        work([fd = fds[1]](std::int64_t step) {
            if (::write(fd, &step, sizeof step) != sizeof step) ::_exit(3);
        });
        ::_exit(0);
    }
    ::close(fds[1]);
    std::int64_t heard = 0, step = 0;
    while (::read(fds[0], &step, sizeof step) == sizeof step) {
        heard = step;
        if (heard >= killAfter) {
            ::kill(child, SIGKILL);
            break;
        }
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return heard;
}

}  // namespace testing_support
