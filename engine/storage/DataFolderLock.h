#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// An advisory lock on a data folder, held while this object lives, so that two processes never
// write one folder's saved data over each other. The lock file keeps the holder's process id,
// so the next process can say who holds it. The lock goes with the process, however it ends.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "instance.lock";

    // Takes the lock, creating the folder and the lock file when need be.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Another process holds the lock (as opposed to the lock file not opening at all).
    bool heldElsewhere() const { return heldElsewhere_; }
    // The process that holds it, when heldElsewhere and its id could be read.
    std::optional<long> holder() const { return holder_; }
    // Why the lock is not held (or, when it is, why the process id is missing from its file), in the system's words.
    const std::string& failure() const { return failure_; }
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    int fd_ = -1;
    bool heldElsewhere_ = false;
    std::optional<long> holder_;
    std::string failure_;
};

}  // namespace engine
