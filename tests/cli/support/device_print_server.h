// A printer attached to a device file, for the native tests: the printer
// simulator behind the master side of a pseudo-terminal, whose slave side
// (both in raw mode, so every byte passes as it is) stands in for
// /dev/usb/lp0. A conversation lasts from the first bytes after the device
// was opened until it is closed. The server stops with the object.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tools/simprinters/simulator_channel.h"

namespace panset {
namespace testing_support {

class DevicePrintServer {
  public:
    DevicePrintServer(const ModelProfile& profile, SimulatorOptions simulator,
                      AnswerOptions answers = {});
    ~DevicePrintServer();
    DevicePrintServer(const DevicePrintServer&) = delete;
    DevicePrintServer& operator=(const DevicePrintServer&) = delete;

    // False when no pseudo-terminal could be had.
    bool ready() const { return master_ >= 0; }
    // The device file the host opens (/dev/pts/N).
    const std::string& devicePath() const { return path_; }

    template <typename F>
    auto withPrinter(F f) {
        return channel_.withPrinter(f);
    }
    std::vector<std::string> conversations() { return channel_.conversations(); }

  private:
    void serve();

    SimulatorChannel channel_;
    int master_ = -1;
    std::string path_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace testing_support
}  // namespace panset
