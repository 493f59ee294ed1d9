/*
 * Creates folders and files that only their owner can access, setting the mode explicitly after
 * creation.
 */
#include "server/PrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace tidewander::server::PrivateFiles {

void MakeFolder(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
}

void MakeFile(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) throw std::runtime_error("cannot create " + file.string());
    // The mode given to open applies only to a new file and is reduced by the umask; fchmod also
    // corrects a file that already existed.
    bool changed = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    ::close(fd);
    if (!changed) throw std::runtime_error("cannot make " + file.string() + " private");
}

}  // namespace tidewander::server::PrivateFiles
