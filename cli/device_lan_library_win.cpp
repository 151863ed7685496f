// Windows has no printer device files: no device:PATH targets (the parser
// refuses them), and a library that never opens.
#include "cli/device_lan_library.h"

namespace panset {
namespace cli {

namespace {

class NoDeviceLibrary : public ReportingLanLibrary {
  public:
    NoDeviceLibrary(const std::string& path, PortBounds bounds) : ReportingLanLibrary(bounds) {
        openFailure_ = {"not a device", path + ": device:PATH targets are for Linux"};
    }
    bool load() override { return true; }
    bool startup() override { return true; }
    std::intptr_t openPort(const std::string&) override { return -1; }
    bool writePort(std::intptr_t, const std::uint8_t*, std::size_t) override { return false; }
    bool readPort(std::intptr_t, std::uint8_t*, std::size_t, std::size_t& received) override {
        received = 0;
        return false;
    }
    void getError(std::intptr_t) override {}
    bool closePort(std::intptr_t) override { return true; }
    bool cleanup() override { return true; }
    bool unload() override { return true; }
};

}  // namespace

std::unique_ptr<ReportingLanLibrary> makeDeviceLanLibrary(const std::string& path,
                                                          PortBounds bounds) {
    return std::make_unique<NoDeviceLibrary>(path, bounds);
}

}  // namespace cli
}  // namespace panset
