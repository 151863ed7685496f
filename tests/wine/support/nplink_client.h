// Shared by the nplink test programs: the library bound by name as the
// programs bind it, the registry tuning of the test prefix, a clock, the
// print server stand-in (in the test's process or as printserver.exe) and a
// listener that never answers.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "nplink/nplink.h"
#include "tools/driver/wine_test.h"
#include "tools/printserver/print_server.h"

namespace nptest {

struct Nplink {
    HMODULE module = nullptr;
    NpStartupFn startup = nullptr;
    NpCleanupFn cleanup = nullptr;
    NpOpenPortFn openPort = nullptr;
    NpReadPortFn readPort = nullptr;
    NpWritePortFn writePortAsync = nullptr;
    NpClosePortFn closePort = nullptr;
    NpOpenStatusFn openStatus = nullptr;
    NpCloseStatusFn closeStatus = nullptr;
    NpGetStatusFn getStatus = nullptr;
    NpGetStatusFn getDeviceId = nullptr;
    NpOpenSearchFn openSearch = nullptr;
    NpCloseSearchFn closeSearch = nullptr;
    NpSendSearchFn sendSearch = nullptr;
    NpGetErrorFn getError = nullptr;
    NpHostCallFn sendCancel = nullptr;
    NpSetUseICMPFn setUseIcmp = nullptr;
    NpHostCallFn sendIcmpAsync = nullptr;
    NpReadPortFn recvPort = nullptr;
    NpWritePortFn writePort = nullptr;
    NpHostCallFn sendIcmp = nullptr;
    NpSendSearchDhcpFn sendSearchDhcp = nullptr;

    template <typename Fn>
    void bind(Fn& fn, const char* name) {
        fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
        if (fn == nullptr) ::wtest::fail(__FILE__, __LINE__, std::string("no export ") + name);
    }

    // Loads nplink.dll by file name from the programs' folder and binds all
    // 21 names; false when the library or a name is missing.
    bool load();
};

// Sets the tuning values of HKCU\Software\KRV_NPLINKDLL; 0 leaves a value
// out. clearTuning() removes the key.
void clearTuning();

void setTuning(DWORD time, DWORD retry, DWORD openTimeout);

// The system's tick with its wraps counted, as the programs' clock keeps it.
std::uint64_t nowMs();

// Starts the print server stand-in; null (and a failure) when it cannot.
std::unique_ptr<printserver::Server> startServer(const printserver::Options& options);

// printserver.exe of the bin folder, followed through its output. It stops
// when told, when the test process ends (a crashed run leaves no listener
// behind for the next one) or when its lifetime has passed.
class ServerProcess {
  public:
    // `arguments` follow the address on printserver's command line. Null
    // (and a failure) when the server does not come to listen.
    static std::unique_ptr<ServerProcess> start(const std::string& address,
                                                const std::string& arguments);
    ~ServerProcess() {
        stop();
        if (stopEvent_ != nullptr) CloseHandle(stopEvent_);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Waits until `count` data connections have ended (or `timeoutMs`).
    bool waitDataConnectionsEnded(int count, DWORD timeoutMs) {
        const std::uint64_t end = nowMs() + timeoutMs;
        do {
            if (progress().ended >= count) return true;
            Sleep(20);
        } while (nowMs() < end);
        return false;
    }
    // Bytes received on the data port up to the last ended data connection.
    std::uint64_t dataBytes() { return progress().bytes; }

    // Tells the server to stop and waits until it has closed its sockets.
    void stop() {
        if (process_.handle == nullptr) return;
        SetEvent(stopEvent_);
        if (!::wtest::waitExit(process_, 20000)) {
            ::wtest::fail(__FILE__, __LINE__, "printserver did not stop");
            ::wtest::kill(process_);
        }
    }

  private:
    // A console program starts within seconds even under CPU emulation.
    static constexpr DWORD kStartMs = 60000;

    ServerProcess() = default;

    struct Progress {
        int ended = 0;
        std::uint64_t bytes = 0;
    };
    std::string output() const;
    // The last "data connections ended N, data bytes M" line.
    Progress progress() const;

    ::wtest::Process process_;
    HANDLE stopEvent_ = nullptr;
    std::string outputFile_;
};

// A listener that never accepts, its queue filled: further connection
// attempts to it get no answer at all.
struct DeafListener {
    SOCKET listener = INVALID_SOCKET;
    std::vector<SOCKET> fillers;
    DeafListener(const char* address, u_short port) {
        listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(port);
        local.sin_addr.s_addr = inet_addr(address);
        WCHECK(bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0);
        WCHECK(listen(listener, 1) == 0);
        for (int i = 0; i < 8; ++i) {
            SOCKET filler = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
            u_long on = 1;
            ioctlsocket(filler, FIONBIO, &on);
            connect(filler, reinterpret_cast<sockaddr*>(&local), sizeof local);
            fillers.push_back(filler);
        }
        Sleep(300);
    }
    ~DeafListener() {
        for (SOCKET filler : fillers) closesocket(filler);
        closesocket(listener);
    }
};

// Loads and starts the library as the programs do, runs each test with it,
// then cleans up and removes the tuning key; returns the exit code.
int runWithNplink(std::initializer_list<void (*)(const Nplink&)> tests);

}  // namespace nptest
