/*
 * Lets the nplink tests use the library and its test setup. Nplink::load binds the library's
 * exports by name. setTuning and clearTuning manage the HKCU tuning key, and nowMs is a clock that
 * counts tick wraps. A print server runs either in-process or as a printserver.exe child, which is
 * followed through its output file. runWithNplink sets the call order: WSAStartup, load,
 * NpStartup, the tests, NpCleanup, removing the tuning key, freeing the library, then WSACleanup.
 */
#include "support/nplink_client.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "runtime/wrapping_tick.h"

namespace nptest {

bool Nplink::load() {
    // By name, as the programs load it from their own folder.
    SetDllDirectoryA(::wtest::binFolder().c_str());
    module = LoadLibraryA("nplink.dll");
    if (module == nullptr) return false;
    // bind records a failure for each missing export but does not stop. Comparing the failure
    // count before and after tells whether all names bound.
    const int before = ::wtest::failures();
    bind(startup, "NpStartup");
    bind(cleanup, "NpCleanup");
    bind(openPort, "NpOpenPort");
    bind(readPort, "NpReadPort");
    bind(writePortAsync, "NpWritePort_Async");
    bind(closePort, "NpClosePort");
    bind(openStatus, "NpOpenStatus");
    bind(closeStatus, "NpCloseStatus");
    bind(getStatus, "NpGetStatus");
    bind(getDeviceId, "NpGetDeviceID");
    bind(openSearch, "NpOpenSearch");
    bind(closeSearch, "NpCloseSearch");
    bind(sendSearch, "NpSendSearch");
    bind(getError, "NpGetError");
    bind(sendCancel, "NpSendCancel");
    bind(setUseIcmp, "NpSetUseICMP");
    bind(sendIcmpAsync, "NpSendICMP_Async");
    bind(recvPort, "NpRecvPort");
    bind(writePort, "NpWritePort");
    bind(sendIcmp, "NpSendICMP");
    bind(sendSearchDhcp, "NpSendSearch_DHCPreq");
    return ::wtest::failures() == before;
}

void clearTuning() { RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\KRV_NPLINKDLL"); }

void setTuning(DWORD time, DWORD retry, DWORD openTimeout) {
    // The key is cleared first, so a value from an earlier call does not survive when its argument
    // here is 0.
    clearTuning();
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\KRV_NPLINKDLL", 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
        ::wtest::fail(__FILE__, __LINE__, "cannot create the tuning key");
        return;
    }
    const struct {
        const char* name;
        DWORD value;
    } values[] = {{"TIME", time}, {"RETRY", retry}, {"OPEN_TIMEOUT", openTimeout}};
    for (const auto& v : values) {
        if (v.value != 0)
            RegSetValueExA(key, v.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v.value),
                           sizeof v.value);
    }
    RegCloseKey(key);
}

std::uint64_t nowMs() {
    // The static state keeps the wrap count between calls, which is what lets the 32-bit tick grow
    // past its wrap.
    static panset::TickState ticks{0};
    return panset::extendedTick(ticks, [] { return static_cast<std::uint32_t>(GetTickCount()); });
}

std::unique_ptr<printserver::Server> startServer(const printserver::Options& options) {
    auto server = std::make_unique<printserver::Server>(options);
    if (!server->start()) {
        ::wtest::fail(__FILE__, __LINE__, server->lastError());
        return nullptr;
    }
    return server;
}

std::unique_ptr<ServerProcess> ServerProcess::start(const std::string& address,
                                                    const std::string& arguments) {
    static int servers = 0;
    std::unique_ptr<ServerProcess> server(new ServerProcess);
    // The process id plus a per-process counter make the output file and stop-event names unique,
    // both within one test and across test processes.
    const std::string tag = std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++servers);
    server->outputFile_ = ::wtest::outputFolder() + "printserver_" + tag + ".txt";
    const std::string stopName = "nplink_test_server_stop_" + tag;
    // A manual-reset event, created unset. stop() sets it, and printserver.exe opens it by the
    // name passed on its command line.
    server->stopEvent_ = CreateEventA(nullptr, TRUE, FALSE, stopName.c_str());
    server->process_ = ::wtest::startWithOutput(
        "printserver.exe",
        address + " " + arguments + " --lifetime 120 --stop-event " + stopName + " --parent " +
            std::to_string(GetCurrentProcessId()),
        server->outputFile_);
    if (server->process_.handle == nullptr) return nullptr;
    const std::uint64_t end = nowMs() + kStartMs;
    // Polls the output every 20 ms until the "serving on" line for this address shows. It fails if
    // the process exits or kStartMs passes; the returned null then destroys the server, whose
    // destructor stops the process.
    while (server->output().find("serving on " + address) == std::string::npos) {
        if (WaitForSingleObject(server->process_.handle, 20) == WAIT_OBJECT_0 || nowMs() > end) {
            ::wtest::fail(__FILE__, __LINE__,
                          "printserver " + address + " does not listen: " + server->output());
            return nullptr;
        }
    }
    return server;
}

std::string ServerProcess::output() const {
    std::ifstream in(outputFile_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every matching line overwrites the previous one, so the result is the last report; with no
// matching line, both counts are zero.
ServerProcess::Progress ServerProcess::progress() const {
    Progress last;
    std::istringstream lines(output());
    std::string line;
    while (std::getline(lines, line)) {
        int ended = 0;
        unsigned long long bytes = 0;
        if (std::sscanf(line.c_str(), "data connections ended %d, data bytes %llu", &ended,
                        &bytes) == 2) {
            last.ended = ended;
            last.bytes = bytes;
        }
    }
    return last;
}

int runWithNplink(std::initializer_list<void (*)(const Nplink&)> tests) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    Nplink np;
    WCHECK(np.load());
    // Without the module there is nothing to call, so the run ends with the failures recorded so
    // far.
    if (np.module == nullptr) return ::wtest::finish();
    WCHECK_EQ(np.startup(GetModuleHandleA(nullptr)), 1);
    for (auto test : tests) test(np);
    WCHECK_EQ(np.cleanup(), 1);
    // Removes any tuning the tests wrote, so it cannot reach later runs.
    clearTuning();
    FreeLibrary(np.module);
    WSACleanup();
    return ::wtest::finish();
}

}  // namespace nptest
