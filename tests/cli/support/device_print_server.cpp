#include "tests/cli/support/device_print_server.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

namespace panset {
namespace testing_support {

namespace {

bool makeRaw(int fd) {
    termios mode{};
    if (tcgetattr(fd, &mode) != 0) return false;
    cfmakeraw(&mode);
    return tcsetattr(fd, TCSANOW, &mode) == 0;
}

}  // namespace

DevicePrintServer::DevicePrintServer(const ModelProfile& profile, SimulatorOptions simulator,
                                     AnswerOptions answers)
    : channel_(profile, std::move(simulator), answers) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) return;
    const char* name = grantpt(master) == 0 && unlockpt(master) == 0 ? ptsname(master) : nullptr;
    // The slave keeps its mode between opens while the master lives; it is
    // closed again so that the host's close is seen as the end of a
    // conversation.
    const int slave = name != nullptr ? open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
    const bool raw = slave >= 0 && makeRaw(slave) && makeRaw(master);
    if (slave >= 0) close(slave);
    if (!raw) {
        close(master);
        return;
    }
    master_ = master;
    path_ = name;
    thread_ = std::thread([this] { serve(); });
}

DevicePrintServer::~DevicePrintServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (master_ >= 0) close(master_);
}

void DevicePrintServer::serve() {
    std::uint8_t buffer[4096];
    bool opened = false;  // the host has the device open and has sent bytes
    while (!stop_) {
        pollfd device{master_, POLLIN, 0};
        if (poll(&device, 1, 20) <= 0) continue;
        if (device.revents & POLLIN) {
            const ssize_t n = read(master_, buffer, sizeof(buffer));
            if (n > 0) {
                if (!opened) channel_.beginConversation();
                opened = true;
                // A device cannot be closed from the printer's side: the
                // faults that end a connection only cut the answer here.
                channel_.hostSent(master_, buffer, static_cast<std::size_t>(n));
                continue;
            }
        }
        // No slave open: the host closed the device.
        if (opened) channel_.endConversation();
        opened = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (opened) channel_.endConversation();
}

}  // namespace testing_support
}  // namespace panset
