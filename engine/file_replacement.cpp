#include "engine/file_replacement.h"

#include <cerrno>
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

// A new, exclusive file in the target's folder, so that the rename stays on one file system.
int createTemporaryBeside(const fs::path& target, fs::path& temporary) {
    static unsigned counter = 0;
    const std::string stem = "." + target.filename().string() + ".tmp-" + std::to_string(getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target.parent_path() / (stem + "-" + std::to_string(++counter));
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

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

constexpr std::size_t kWriteBufferBytes = 1 << 20;

// Makes the rename itself survive a crash; a folder that cannot be synced changes nothing.
void syncFolderOf(const fs::path& target) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// An existing file keeps its permissions across the replacement.
bool keepPermissions(int fd, const fs::path& target) {
    struct stat existing {};
    if (stat(target.c_str(), &existing) != 0) {
        return errno == ENOENT;
    }
    return fchmod(fd, existing.st_mode & 07777) == 0;
}

bool fail(std::string& error, const std::string& what, const fs::path& temporary) {
    error = what + ": " + systemReason();
    if (!temporary.empty()) {
        const int saved = errno;
        unlink(temporary.c_str());
        errno = saved;
    }
    return false;
}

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
    return failedErrno_ == 0;
}

bool ReplacementFile::flush() {
    if (failedErrno_ == 0 && !buffer_.empty()) {
        if (!writeAll(fd_, buffer_)) {
            failedErrno_ = errno != 0 ? errno : EIO;
        }
        buffer_.clear();
    }
    return failedErrno_ == 0;
}

bool replaceFileWith(const std::string& path, const std::function<bool(ReplacementFile&)>& produce,
                     std::string& error) {
    const fs::path target = replacementTarget(path);
    std::error_code statusError;
    if (fs::is_directory(target, statusError)) {
        error = "The path names a folder: " + path;
        return false;
    }
    fs::path temporary;
    const int fd = createTemporaryBeside(target, temporary);
    if (fd < 0) {
        return fail(error, "Cannot create a temporary file beside " + path, {});
    }
    if (!keepPermissions(fd, target)) {
        const int saved = errno;
        close(fd);
        errno = saved;
        return fail(error, "Cannot write " + temporary.string(), temporary);
    }
    ReplacementFile file(fd);
    const bool produced = produce(file);
    if (!file.flush() || fsync(fd) != 0) {
        const int saved = file.failedErrno() != 0 ? file.failedErrno() : errno;
        close(fd);
        errno = saved;
        return fail(error, "Cannot write " + temporary.string(), temporary);
    }
    if (!produced) {
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    if (close(fd) != 0) {
        return fail(error, "Cannot close " + temporary.string(), temporary);
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        return fail(error, "Cannot replace " + path, temporary);
    }
    syncFolderOf(target);
    return true;
}

bool replaceFileContents(const std::string& path, std::string_view bytes, std::string& error) {
    return replaceFileWith(
        path, [bytes](ReplacementFile& file) { return file.write(bytes); }, error);
}
