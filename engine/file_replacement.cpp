#include "engine/file_replacement.h"

#include "engine/replacement_temporaries.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string systemReason() {
    return std::generic_category().message(errno);
}

// The file a symbolic link points to is the one to replace, not the link.
fs::path replacementTarget(const std::string& path) {
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(path, error))) {
        fs::path resolved = fs::weakly_canonical(path, error);
        if (!error) {
            return resolved;
        }
    }
    return fs::path(path);
}

bool isReplaceableTarget(const fs::path& target, const std::string& path, std::string& error) {
    struct stat existing {};
    if (stat(target.c_str(), &existing) != 0) {
        return true; // nothing there yet, or the folder's own failure follows
    }
    if (S_ISDIR(existing.st_mode)) {
        error = "The path names a folder: " + path;
        return false;
    }
    if (!S_ISREG(existing.st_mode)) {
        error = "Not a regular file: " + path;
        return false;
    }
    if ((existing.st_mode & S_IWUSR) == 0) {
        error = "The file is read-only: " + path;
        return false;
    }
    return true;
}

// A write beyond the file size limit raises SIGXFSZ, whose default ends the program; ignored,
// the write fails with EFBIG like any other.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        saved_ = sigaction(SIGXFSZ, &ignore, &previous_) == 0;
    }
    ~FileSizeSignalIgnored() {
        if (saved_) {
            sigaction(SIGXFSZ, &previous_, nullptr);
        }
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction previous_ {};
    bool saved_ = false;
};

// The new file beside the target, in its folder so that the rename stays on one file system;
// removed again unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const fs::path& target) {
        // Reports are written side by side.
        static std::atomic<unsigned> counter{0};
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = target.parent_path() /
                    replacementTemporaryName(target.filename().string(), ++counter);
            fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0 || errno != EEXIST) {
                break;
            }
        }
        if (fd_ < 0) {
            path_.clear();
        }
    }
    ~TemporaryFile() {
        const int saved = errno;
        if (fd_ >= 0) {
            ::close(fd_);
        }
        if (!path_.empty()) {
            unlink(path_.c_str());
        }
        errno = saved;
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_; }
    const fs::path& path() const { return path_; }

    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }
    bool renameOnto(const fs::path& target) {
        if (std::rename(path_.c_str(), target.c_str()) != 0) {
            return false;
        }
        path_.clear();
        return true;
    }

private:
    fs::path path_;
    int fd_ = -1;
};

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself survive a crash; a folder that cannot be synced changes nothing.
void syncFolderOf(const fs::path& target) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// An existing file keeps its owner and group where the system allows it (changing the owner
// needs the privilege to), then its permissions, which a change of owner may have cleared.
bool keepOwnerAndPermissions(int fd, const fs::path& target) {
    struct stat existing {};
    if (stat(target.c_str(), &existing) != 0) {
        return errno == ENOENT;
    }
    struct stat created {};
    if (fstat(fd, &created) == 0 &&
        (created.st_uid != existing.st_uid || created.st_gid != existing.st_gid) &&
        fchown(fd, existing.st_uid, existing.st_gid) != 0 &&
        fchown(fd, static_cast<uid_t>(-1), existing.st_gid) != 0) {
        // Neither may be changed by this user: the new file stays the user's own.
    }
    return fchmod(fd, existing.st_mode & 07777) == 0;
}

bool fail(std::string& error, const std::string& what) {
    error = what + ": " + systemReason();
    return false;
}

constexpr std::size_t kWriteBufferBytes = 1 << 20;
// A file of gigabytes would otherwise reach the disk only once the system holds gigabytes of
// it: handing each stretch over at once keeps the disk busy while the rest is produced, and
// leaves the final sync little to wait for.
constexpr unsigned long long kWriteBackBytes = 32ULL << 20;

} // namespace

bool ReplacementFile::write(std::string_view bytes) {
    size_ += bytes.size();
    if (failedErrno_ != 0) {
        return false;
    }
    if (buffer_.size() + bytes.size() <= kWriteBufferBytes) {
        buffer_.append(bytes);
        return true;
    }
    if (!flush()) {
        return false;
    }
    if (!writeAll(fd_, bytes)) {
        failedErrno_ = errno != 0 ? errno : EIO;
    }
    written_ += bytes.size();
    startWriteBack();
    return failedErrno_ == 0;
}

bool ReplacementFile::flush() {
    if (failedErrno_ == 0 && !buffer_.empty()) {
        if (!writeAll(fd_, buffer_)) {
            failedErrno_ = errno != 0 ? errno : EIO;
        }
        written_ += buffer_.size();
        buffer_.clear();
        startWriteBack();
    }
    return failedErrno_ == 0;
}

void ReplacementFile::startWriteBack() {
    if (failedErrno_ != 0 || written_ - writtenBack_ < kWriteBackBytes) {
        return;
    }
    // Only a hint: where the system cannot, the final sync writes everything as before.
    sync_file_range(fd_, static_cast<off_t>(writtenBack_),
                    static_cast<off_t>(written_ - writtenBack_), SYNC_FILE_RANGE_WRITE);
    writtenBack_ = written_;
}

bool checkReplaceable(const std::string& path, std::string& error) {
    return isReplaceableTarget(replacementTarget(path), path, error);
}

bool replaceFileWith(const std::string& path, const std::function<bool(ReplacementFile&)>& produce,
                     std::string& error) {
    const fs::path target = replacementTarget(path);
    if (!isReplaceableTarget(target, path, error)) {
        return false;
    }
    // What an earlier save that was killed left in this folder goes first.
    removeAbandonedTemporaries(target.parent_path());
    const FileSizeSignalIgnored noSignal;
    TemporaryFile temporary(target);
    if (temporary.fd() < 0) {
        return fail(error, "Cannot create a temporary file beside " + path);
    }
    if (!keepOwnerAndPermissions(temporary.fd(), target)) {
        return fail(error, "Cannot write " + temporary.path().string());
    }
    ReplacementFile file(temporary.fd());
    const bool produced = produce(file);
    if (!file.flush() || fsync(temporary.fd()) != 0) {
        if (file.failedErrno() != 0) {
            errno = file.failedErrno();
        }
        return fail(error, "Cannot write " + temporary.path().string());
    }
    if (!produced) {
        return false;
    }
    if (!temporary.close()) {
        return fail(error, "Cannot close " + temporary.path().string());
    }
    if (!temporary.renameOnto(target)) {
        return fail(error, "Cannot replace " + path);
    }
    syncFolderOf(target);
    return true;
}

bool replaceFileContents(const std::string& path, std::string_view bytes, std::string& error) {
    return replaceFileWith(
        path, [bytes](ReplacementFile& file) { return file.write(bytes); }, error);
}
