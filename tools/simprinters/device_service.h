// The device service of a print server (TCP 9200) for the native tests and
// simprinters: one connection at a time, 16-byte requests; the status
// request is answered with the device's identification, the reset request
// with "OK", the end request closes the connection. Stops by itself when its
// lifetime has passed.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace panset {

struct ModelProfile;

// The identification a print server with a printer of this model gives:
// "MFG:Korvent;CMD:DPL24C+,XL24E,ESC/P2;MDL:<model>;CLS:PRINTER;", the model
// as its first driver names it without the maker.
std::string deviceIdentification(const ModelProfile& profile);

class DeviceService {
  public:
    DeviceService(std::string address, std::string identification, int lifetimeMs, int port = 9200);
    ~DeviceService();
    DeviceService(const DeviceService&) = delete;
    DeviceService& operator=(const DeviceService&) = delete;

    // False when the address could not be bound.
    bool listening() const { return listener_ >= 0; }
    // Status requests answered so far.
    int answered() const { return answered_.load(); }

  private:
    void serve(int lifetimeMs);
    void serveConnection(int connection);

    std::string identification_;
    int listener_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<int> answered_{0};
    std::thread thread_;
};

}  // namespace panset
