#pragma once
// Tests of folders and files that cannot be written, which root writes all the same.
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace testing_support {

// The ids of "nobody".
constexpr uid_t kUnprivilegedId = 65534;

// Makes the unprivileged user own `folder` and all in it (as root; otherwise the test's user
// owns them already).
inline void HandToUnprivilegedUser(const std::filesystem::path& folder) {
    if (geteuid() != 0) return;
    if (chown(folder.c_str(), kUnprivilegedId, kUnprivilegedId) != 0) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (lchown(entry.path().c_str(), kUnprivilegedId, kUnprivilegedId) != 0) return;
}

// Runs `body` as a user the file permissions apply to: root writes anywhere, so as root it
// runs in a child process dropped to the "nobody" ids. `body` returns what went wrong, empty
// when nothing did.
inline std::string AsUnprivilegedUser(const std::function<std::string()>& body) {
    if (geteuid() != 0) return body();
    int channel[2];
    if (pipe(channel) != 0) return "no pipe";
    pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string failure = setgroups(0, nullptr) == 0 && setgid(kUnprivilegedId) == 0 &&
                                          setuid(kUnprivilegedId) == 0
                                  ? body()
                                  : "could not drop privileges";
        _exit(write(channel[1], failure.data(), failure.size()) < 0 ? 1 : 0);
    }
    close(channel[1]);
    std::string failure;
    char buffer[512];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) failure.append(buffer, static_cast<size_t>(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failure += " (the child process failed)";
    return failure;
}

}  // namespace testing_support
