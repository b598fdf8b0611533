#include "engine/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {
std::optional<long> ReadHolder(int fd) {
    char text[32] = {};
    ssize_t size = pread(fd, text, sizeof(text) - 1, 0);
    if (size <= 0) return std::nullopt;
    char* end = nullptr;
    long pid = std::strtol(text, &end, 10);
    if (end == text || pid <= 0) return std::nullopt;
    return pid;
}
}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) : file_(folder / kFileName) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    int fd = open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        failure_ = std::strerror(errno);
        return;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        failure_ = std::strerror(error);
        if (error == EWOULDBLOCK) {
            heldElsewhere_ = true;
            holder_ = ReadHolder(fd);
        }
        close(fd);
        return;
    }
    fd_ = fd;
    // The id is only for the next process's message; the lock does not depend on it.
    std::string pid = std::to_string(static_cast<long>(getpid())) + "\n";
    bool written = ftruncate(fd_, 0) == 0 && pwrite(fd_, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
    if (!written) failure_ = std::string("the process id could not be written: ") + std::strerror(errno);
}

DataFolderLock::~DataFolderLock() {
    // Closing releases the lock; the file stays, as removing it would race with a process opening it.
    if (fd_ >= 0) close(fd_);
}

}  // namespace engine
