// The device library over a POSIX device file; Windows has its own file.
#include "cli/device_lan_library.h"

#include "cli/socket_calls.h"
#include "cli/targets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace panset {
namespace cli {

namespace {

// These errors mean the same call may simply be made again: writePort loops on them, and readPort
// reports them as silence.
bool retry() { return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR; }

// The device gone or hung up: an unplugged printer, a closed line.
bool hungUp() { return errno == EIO || errno == ENODEV || errno == ENXIO; }

// Why `path` could not be opened, from the errno of the open.
OpenFailure openFailureOf(const std::string& path, int error) {
    // Each errno maps to a short kind plus a sentence that names the path; any other error keeps
    // the system's own text from strerror.
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return {"no such device", path + ": no such device file (is the printer connected?)"};
        case ENXIO:
        case ENODEV:
            return {"no such device", path + ": no printer behind this device file"};
        case EBUSY:
            return {"device busy",
                    path + " is busy: another program (a print queue?) has the printer open"};
        case EACCES:
        case EPERM:
        case EROFS:
            return {"not permitted",
                    path + " cannot be opened for reading and writing: permission denied"};
        case EISDIR:
            return {"not a device", path + " is a folder, not a printer's device file"};
        default:
            return {"not opened", path + " cannot be opened: " + std::strerror(error)};
    }
}

class DeviceLanLibrary : public ReportingLanLibrary {
  public:
    DeviceLanLibrary(std::string path, PortBounds bounds)
        : ReportingLanLibrary(bounds), path_(std::move(path)) {}

    // Nothing is loaded or started for a device file, so these steps, like cleanup and unload,
    // succeed at once.
    bool load() override { return true; }
    bool startup() override { return true; }
    std::intptr_t openPort(const std::string&) override {
        lastRead_ = ReadOutcome::None;
        openFailure_ = OpenFailure{};
        // O_NONBLOCK makes read and write return at once, so every transfer first waits through
        // sockets::waitFor, bounded by transferMs. O_NOCTTY keeps a terminal device from becoming
        // the controlling terminal.
        const int fd = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            // Running out of descriptors is kept in its own flag and leaves openFailure_ as reset
            // above. Every other error gets a described failure.
            outOfDescriptors_ = error == EMFILE || error == ENFILE;
            if (!outOfDescriptors_) openFailure_ = openFailureOf(path_, error);
            return -1;
        }
        outOfDescriptors_ = false;
        // A regular file or a pipe takes bytes and answers nothing a printer
        // would: only a character device is a printer's port.
        struct stat status {};
        if (fstat(fd, &status) != 0 || !S_ISCHR(status.st_mode)) {
            ::close(fd);
            openFailure_ = {"not a device", path_ + " is not a printer's device file"};
            return -1;
        }
        return fd;
    }
    bool writePort(std::intptr_t port, const std::uint8_t* bytes, std::size_t count) override {
        // The port handle is the file descriptor that openPort returned.
        const int fd = static_cast<int>(port);
        std::size_t sent = 0;
        // Writes until all count bytes have gone out. A partial write moves sent forward, and each
        // round waits up to transferMs for the device to take more, so a device that takes nothing
        // within that time fails the send.
        while (sent < count) {
            if (!sockets::waitFor(fd, sockets::Wait::Writable, bounds_.transferMs)) return false;
            const ssize_t n = ::write(fd, bytes + sent, count - sent);
            if (n < 0) {
                if (retry()) continue;
                return false;
            }
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }
    bool readPort(std::intptr_t port, std::uint8_t* buffer, std::size_t capacity,
                  std::size_t& received) override {
        const int fd = static_cast<int>(port);
        received = 0;
        // No byte within transferMs counts as silence, not failure: the call succeeds with zero
        // bytes received.
        if (!sockets::waitFor(fd, sockets::Wait::Readable, bounds_.transferMs)) {
            lastRead_ = ReadOutcome::Silent;
            return true;
        }
        const ssize_t n = ::read(fd, buffer, capacity);
        if (n > 0) {
            lastRead_ = ReadOutcome::Data;
            received = static_cast<std::size_t>(n);
            return true;
        }
        // End of file, or a device that is gone, marks the line Closed. The call still returns
        // true with zero bytes, so the caller tells this apart from silence only through
        // lastRead_.
        if (n == 0 || hungUp()) {
            lastRead_ = ReadOutcome::Closed;
            return true;
        }
        if (retry()) {
            lastRead_ = ReadOutcome::Silent;
            return true;
        }
        // Only errors that are neither retryable nor a hang-up make the read fail.
        lastRead_ = ReadOutcome::Failed;
        return false;
    }
    void getError(std::intptr_t) override {}
    bool closePort(std::intptr_t port) override {
        ::close(static_cast<int>(port));
        return true;
    }
    bool cleanup() override { return true; }
    bool unload() override { return true; }

  private:
    std::string path_;
};

}  // namespace

std::unique_ptr<ReportingLanLibrary> makeDeviceLanLibrary(const std::string& path,
                                                          PortBounds bounds) {
    return std::make_unique<DeviceLanLibrary>(path, bounds);
}

}  // namespace cli
}  // namespace panset
