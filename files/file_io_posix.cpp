// Writing file images on POSIX systems. A replaced file keeps its mode, owner
// and group; a symbolic link keeps pointing where it did and the file it
// names takes the new image; the temporary file is claimed exclusively under
// a name nobody can guess, so nothing planted in the folder is followed.
#include "files/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace panset {

namespace {

// Long names are cut in the temporary name, which must stay within the
// folder's name limit with its prefix and random suffix.
constexpr std::size_t kTemporaryStemLength = 64;

std::string errorText(int error) { return std::generic_category().message(error); }

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { close(); }

    bool valid() const { return fd_ >= 0; }
    int get() const { return fd_; }
    bool close() {
        if (fd_ < 0) return true;
        const int closed = ::close(fd_);
        fd_ = -1;
        return closed == 0;
    }

  private:
    int fd_;
};

// Removes a file at the end of the scope unless it was kept.
class RemovedUnlessKept {
  public:
    explicit RemovedUnlessKept(std::string path) : path_(std::move(path)) {}
    RemovedUnlessKept(const RemovedUnlessKept&) = delete;
    RemovedUnlessKept& operator=(const RemovedUnlessKept&) = delete;
    ~RemovedUnlessKept() {
        if (!kept_) ::unlink(path_.c_str());
    }
    void keep() { kept_ = true; }

  private:
    std::string path_;
    bool kept_ = false;
};

bool writeAll(int fd, const std::vector<std::uint8_t>& image) {
    std::size_t done = 0;
    while (done < image.size()) {
        const ssize_t n = ::write(fd, image.data() + done, image.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The new entry of a renamed or created file reaches the disk with its folder.
void syncFolder(const std::string& folder) {
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) ::fsync(dir.get());
}

// The mode a new file gets from open(): the process's mask is read by
// setting it and putting it back, as POSIX has no call that only reads it.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

bool folderTakesFiles(const std::string& folder, std::string& reason) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        reason = errno == ENOENT ? "the folder " + folder + " does not exist"
                                 : "the folder " + folder + ": " + errorText(errno);
        return false;
    }
    if (!S_ISDIR(status.st_mode)) {
        reason = folder + " is not a folder";
        return false;
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        reason = "no new file can be made in the folder " + folder + ": " + errorText(errno);
        return false;
    }
    return true;
}

// The file a write lands in: the path itself, or the file a symbolic link
// finally names.
struct WriteTarget {
    std::string path;
    bool exists = false;
    struct stat status {};
};

bool resolveTarget(const std::string& path, WriteTarget& target, std::string& reason) {
    target = WriteTarget{};
    if (path.empty()) {
        reason = "no file name";
        return false;
    }
    target.path = path;
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0) {
        if (errno != ENOENT) {
            reason = errorText(errno);
            return false;
        }
        return folderTakesFiles(folderOf(path), reason);
    }
    if (S_ISLNK(entry.st_mode)) {
        // A link to nothing is not followed: creating the file it names is
        // how a planted link makes a program write where it never meant to.
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (resolved == nullptr) {
            reason = errno == ENOENT
                         ? "a symbolic link to a file that does not exist"
                         : "a symbolic link that cannot be followed: " + errorText(errno);
            return false;
        }
        target.path = resolved;
        std::free(resolved);
    }
    if (::stat(target.path.c_str(), &target.status) != 0) {
        reason = errorText(errno);
        return false;
    }
    target.exists = true;
    const mode_t mode = target.status.st_mode;
    if (S_ISDIR(mode)) {
        reason = "a folder";
        return false;
    }
    if (!S_ISREG(mode)) {
        reason = "not a regular file";
        return false;
    }
    // A file without any write bit is read-only, the attribute the programs
    // respect on Windows; access() alone would let root replace it.
    if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        reason = "read-only";
        return false;
    }
    if (::access(target.path.c_str(), W_OK) != 0) {
        reason = errno == EACCES ? "no permission to write it" : errorText(errno);
        return false;
    }
    // A file with several names (hard links) is refused rather than written
    // in place: writing through the shared inode would leave it half old if
    // the write failed, and a new file would part it from its other names,
    // which would quietly keep the old settings.
    if (target.status.st_nlink > 1) {
        reason = "it has " + std::to_string(target.status.st_nlink) +
                 " hard links, which a new file would part; remove the other links or write "
                 "another file";
        return false;
    }
    return folderTakesFiles(folderOf(target.path), reason);
}

WriteStatus createNew(const std::string& path, const std::vector<std::uint8_t>& image,
                      std::string& reason) {
    Descriptor file(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!file.valid()) {
        const int error = errno;
        if (error == EEXIST) return WriteStatus::Exists;
        reason =
            error == ENOENT ? "the folder " + folderOf(path) + " does not exist" : errorText(error);
        return WriteStatus::CannotCreate;
    }
    RemovedUnlessKept claimed(path);
    if (!writeAll(file.get(), image) || ::fsync(file.get()) != 0 || !file.close()) {
        reason = errorText(errno);
        return WriteStatus::WriteFailed;
    }
    claimed.keep();
    syncFolder(folderOf(path));
    return WriteStatus::Written;
}

WriteStatus replace(const std::string& path, const std::vector<std::uint8_t>& image,
                    std::string& reason) {
    WriteTarget target;
    if (!resolveTarget(path, target, reason)) return WriteStatus::CannotCreate;
    const std::string folder = folderOf(target.path);
    std::string temporary =
        folder + "/." + nameOf(target.path).substr(0, kTemporaryStemLength) + ".XXXXXX";
    Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file.valid()) {
        reason = "no temporary file in " + folder + ": " + errorText(errno);
        return WriteStatus::CannotCreate;
    }
    RemovedUnlessKept staged(temporary);
    mode_t mode = newFileMode();
    if (target.exists) {
        // Owner and group are kept where the process may set them; where it
        // may not, the set-id bits are dropped with them.
        const bool owned = ::fchown(file.get(), target.status.st_uid, target.status.st_gid) == 0;
        mode = target.status.st_mode & (owned ? 07777 : 0777);
    }
    if (::fchmod(file.get(), mode) != 0) {
        reason = errorText(errno);
        return WriteStatus::CannotCreate;
    }
    if (!writeAll(file.get(), image) || ::fsync(file.get()) != 0 || !file.close()) {
        reason = errorText(errno);
        return WriteStatus::WriteFailed;
    }
    if (::rename(temporary.c_str(), target.path.c_str()) != 0) {
        reason = errorText(errno);
        return WriteStatus::CannotCreate;
    }
    staged.keep();
    syncFolder(folder);
    return WriteStatus::Written;
}

}  // namespace

WriteStatus writeFileImage(const std::string& path, const std::vector<std::uint8_t>& image,
                           WriteMode mode, std::string* reason) {
    std::string ignored;
    std::string& why = reason != nullptr ? *reason : ignored;
    why.clear();
    return mode == WriteMode::CreateNew ? createNew(path, image, why) : replace(path, image, why);
}

bool checkWriteTarget(const std::string& path, std::string& reason) {
    WriteTarget target;
    return resolveTarget(path, target, reason);
}

}  // namespace panset
