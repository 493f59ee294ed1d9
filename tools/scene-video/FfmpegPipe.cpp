/*
 * Spawns a tool with a pipe as its standard input, pushes bytes into it and collects its exit
 * status. Start comes first and Finish last. Finish sets input_ and pid_ back to -1, so a later
 * call, such as the destructor's, does nothing more.
 */
#include "tools/scene-video/FfmpegPipe.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace scene_video {

FfmpegPipe::~FfmpegPipe() { Finish(); }

bool FfmpegPipe::Start(std::vector<std::string> arguments) {
    // A tool that quits early must fail the write, not end this process.
    std::signal(SIGPIPE, SIG_IGN);
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::vector<char*> argv;
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // The child must not keep the writing end, or its input would never end.
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot run %s: %s\n", argv[0], std::strerror(spawned));
        close(fds[1]);
        return false;
    }
    pid_ = pid;
    input_ = fds[1];
    return true;
}

bool FfmpegPipe::Write(const std::uint8_t* bytes, std::size_t size) {
    // A pipe may take only part of the bytes, so the loop goes on with the rest.
    while (input_ >= 0 && size > 0) {
        const ssize_t wrote = write(input_, bytes, size);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        bytes += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return input_ >= 0;
}

bool FfmpegPipe::Finish() {
    // Closing comes before the wait: a tool that reads until its input ends would otherwise never
    // exit.
    if (input_ >= 0) close(input_);
    input_ = -1;
    if (pid_ < 0) return false;
    int status = 0;
    const bool waited = waitpid(pid_, &status, 0) == pid_;
    pid_ = -1;
    return waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace scene_video
