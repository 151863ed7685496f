// nplink's port channel over real sockets: the exported names and ordinals,
// argument checks, the registry tuning of time-outs, writes and reads
// against the print server stand-in, and closing from another thread.
#include <winsock2.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/nplink_client.h"
#include "link/panel_language.h"
#include "settings/profile.h"

namespace {

using nptest::nowMs;
using nptest::Nplink;

// The print server stand-in runs as a process of its own: under the 32-bit
// lane's CPU emulation a test process that also ran the server's listening
// and session threads crashed inside Wine in most runs.
std::unique_ptr<nptest::ServerProcess> serve(const char* address, const char* mode,
                                             int receiveBuffer = 0) {
    std::string arguments = std::string("--no-status --data ") + mode;
    if (receiveBuffer > 0) arguments += " --receive-buffer " + std::to_string(receiveBuffer);
    return nptest::ServerProcess::start(address, arguments);
}

void exportsByNameAndOrdinal(const Nplink& np) {
    const char* names[] = {"NpStartup",           "NpCleanup",     "NpOpenPort",   "NpReadPort",
                           "NpWritePort_Async",   "NpClosePort",   "NpOpenStatus", "NpCloseStatus",
                           "NpGetStatus",         "NpGetDeviceID", "NpOpenSearch", "NpCloseSearch",
                           "NpSendSearch",        "NpGetError",    "NpSendCancel", "NpSetUseICMP",
                           "NpSendICMP_Async",    "NpRecvPort",    "NpWritePort",  "NpSendICMP",
                           "NpSendSearch_DHCPreq"};
    for (int ordinal = 1; ordinal <= 21; ++ordinal) {
        FARPROC byName = GetProcAddress(np.module, names[ordinal - 1]);
        FARPROC byOrdinal = GetProcAddress(np.module, MAKEINTRESOURCEA(ordinal));
        if (byName == nullptr || byName != byOrdinal)
            wtest::fail(__FILE__, __LINE__, std::string("ordinal of ") + names[ordinal - 1]);
    }
    WCHECK(GetProcAddress(np.module, MAKEINTRESOURCEA(22)) == nullptr);
    WCHECK(reinterpret_cast<void*>(np.getStatus) == reinterpret_cast<void*>(np.getDeviceId));
}

void argumentChecks(const Nplink& np) {
    char buffer[16];
    int received = 7;
    DWORD written = 7;
    const std::string host36(36, '1');
    const struct {
        const char* what;
        NpHandle handle;
    } opens[] = {
        {"null host", np.openPort(nullptr)},
        {"36-character host", np.openPort(host36.c_str())},
        {"status null host", np.openStatus(nullptr)},
        {"status 36-character host", np.openStatus(host36.c_str())},
    };
    for (const auto& open : opens) {
        if (open.handle != NP_INVALID_HANDLE)
            wtest::fail(__FILE__, __LINE__, std::string("open accepted ") + open.what);
    }
    WCHECK_EQ(np.sendCancel(nullptr), 0);
    WCHECK_EQ(np.sendIcmp(host36.c_str()), 0);
    WCHECK_EQ(np.sendIcmpAsync(nullptr), 0);
    WCHECK_EQ(np.readPort(0, buffer, sizeof buffer, &received), 0);
    WCHECK_EQ(np.recvPort(0, buffer, sizeof buffer, &received), 0);
    WCHECK_EQ(np.writePort(0, "x", 1, &written), 0);
    WCHECK_EQ(np.writePortAsync(0, "x", 1, &written), 0);
    WCHECK_EQ(np.closePort(0), 0);
    WCHECK_EQ(np.closeStatus(0), 0);
    WCHECK_EQ(np.closeSearch(0), 0);
    WCHECK_EQ(np.getError(0), 0);
    WCHECK_EQ(np.setUseIcmp(0), 1);
    WCHECK_EQ(np.setUseIcmp(1), 1);
}

// Reads and writes on a live channel: null arguments, echo, both write
// names, zero bytes, a long write counted by the server.
void dataExchange(const Nplink& np) {
    nptest::setTuning(1, 2, 0);
    auto echo = serve("127.0.0.31", "echo");
    if (!echo) return;
    const NpHandle port = np.openPort("127.0.0.31");
    WCHECK(port != NP_INVALID_HANDLE && port != 0);
    if (port == NP_INVALID_HANDLE) return;

    char buffer[64];
    int received = 5;
    DWORD written = 5;
    // Null buffers and out arguments fail and leave the outcome at 0.
    WCHECK_EQ(np.readPort(port, nullptr, 10, &received), 0);
    WCHECK_EQ(np.readPort(port, buffer, sizeof buffer, nullptr), 0);
    WCHECK_EQ(np.getError(port), 0);
    WCHECK_EQ(np.writePort(port, nullptr, 3, &written), 0);
    WCHECK_EQ(np.recvPort(port, buffer, sizeof buffer, nullptr), 0);

    // Nothing waiting: one receive attempt, no data, result 0.
    WCHECK_EQ(np.recvPort(port, buffer, sizeof buffer, &received), 0);
    WCHECK_EQ(received, 0);
    WCHECK_EQ(np.getError(port), 0);

    WCHECK_EQ(np.writePort(port,
                           "\x1b"
                           "eONLINE",
                           8, &written),
              1);
    WCHECK_EQ(written, 8u);
    WCHECK_EQ(np.readPort(port, buffer, sizeof buffer, &received), 1);
    WCHECK_EQ(received, 8);
    WCHECK(std::memcmp(buffer,
                       "\x1b"
                       "eONLINE",
                       8) == 0);

    WCHECK_EQ(np.writePortAsync(port, "SAVE   \r", 8, &written), 1);
    WCHECK_EQ(written, 8u);
    Sleep(200);
    WCHECK_EQ(np.recvPort(port, buffer, sizeof buffer, &received), 1);
    WCHECK_EQ(received, 8);

    written = 9;
    WCHECK_EQ(np.writePort(port, buffer, 0, &written), 1);
    WCHECK_EQ(written, 0u);
    WCHECK_EQ(np.closePort(port), 1);

    auto sink = serve("127.0.0.32", "sink");
    if (!sink) return;
    const NpHandle bulk = np.openPort("127.0.0.32");
    WCHECK(bulk != NP_INVALID_HANDLE);
    if (bulk == NP_INVALID_HANDLE) return;
    std::vector<char> data(40000);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
    WCHECK_EQ(np.writePort(bulk, data.data(), 40000, &written), 1);
    WCHECK_EQ(written, 40000u);
    WCHECK_EQ(np.closePort(bulk), 1);
    WCHECK(sink->waitDataConnectionsEnded(1, 5000));
    WCHECK_EQ(sink->dataBytes(), 40000u);
}

// A silent printer: the read returns 1 with no bytes after TIME x RETRY s.
void readTimeouts(const Nplink& np) {
    auto silent = serve("127.0.0.33", "sink");
    if (!silent) return;
    const struct {
        const char* what;
        DWORD time, retry;
        bool key;
        std::uint64_t expectedMs;
    } cases[] = {
        {"TIME 1, RETRY 3", 1, 3, true, 3000},
        {"RETRY 0 means 2", 1, 0, true, 2000},
        {"no registry key: 4 x 2", 0, 0, false, 8000},
    };
    for (const auto& c : cases) {
        if (c.key)
            nptest::setTuning(c.time, c.retry, 0);
        else
            nptest::clearTuning();
        const NpHandle port = np.openPort("127.0.0.33");
        WCHECK(port != NP_INVALID_HANDLE);
        if (port == NP_INVALID_HANDLE) continue;
        char buffer[16];
        int received = 3;
        const std::uint64_t start = nowMs();
        const int result = np.readPort(port, buffer, sizeof buffer, &received);
        const std::uint64_t waited = nowMs() - start;
        std::printf("%s: read returned %d with %d bytes after %llu ms\n", c.what, result, received,
                    static_cast<unsigned long long>(waited));
        WCHECK_EQ(result, 1);
        WCHECK_EQ(received, 0);
        WCHECK_EQ(np.getError(port), WSAETIMEDOUT);  // unlike a printer that closed its side
        WCHECK(waited >= c.expectedMs - 20 && waited < c.expectedMs + 600);
        np.closePort(port);
    }
}

void peerClosed(const Nplink& np) {
    nptest::setTuning(2, 2, 0);
    auto hangup = serve("127.0.0.34", "hangup");
    if (!hangup) return;
    const NpHandle port = np.openPort("127.0.0.34");
    WCHECK(port != NP_INVALID_HANDLE);
    if (port == NP_INVALID_HANDLE) return;
    WCHECK(hangup->waitDataConnectionsEnded(1, 3000));
    Sleep(100);
    char buffer[16];
    int received = 3;
    const std::uint64_t start = nowMs();
    WCHECK_EQ(np.readPort(port, buffer, sizeof buffer, &received), 1);
    WCHECK_EQ(received, 0);
    WCHECK_EQ(np.getError(port), 0);
    WCHECK(nowMs() - start < 300);
    const std::uint64_t closeStart = nowMs();
    WCHECK_EQ(np.closePort(port), 1);
    // grace and a drain that ends at once because the peer has gone
    WCHECK(nowMs() - closeStart >= 500 && nowMs() - closeStart < 1500);
}

// A printer that takes no more data: the write gives up after T without
// progress and tells how much went out.
void stalledPeer(const Nplink& np) {
    nptest::setTuning(1, 1, 0);
    auto stall = serve("127.0.0.35", "stall", 4096);
    if (!stall) return;
    const NpHandle port = np.openPort("127.0.0.35");
    WCHECK(port != NP_INVALID_HANDLE);
    if (port == NP_INVALID_HANDLE) return;
    // Far more than the socket buffers on both sides take (about 3 MB here),
    // and little enough for a 32-bit process under emulation.
    const int length = 16 * 1024 * 1024;
    std::vector<char> data(static_cast<std::size_t>(length), 'd');
    DWORD written = 0;
    const std::uint64_t start = nowMs();
    const int result = np.writePort(port, data.data(), length, &written);
    const std::uint64_t waited = nowMs() - start;
    std::printf("stalled peer: write returned %d, %lu of %d bytes written, after %llu ms\n", result,
                static_cast<unsigned long>(written), length,
                static_cast<unsigned long long>(waited));
    WCHECK_EQ(result, 0);
    WCHECK(written > 0 && written < static_cast<DWORD>(length));
    WCHECK_EQ(np.getError(port), WSAETIMEDOUT);
    WCHECK(waited >= 1000 && waited < 10000);
    stall->stop();
    std::printf("stalled peer: server stopped\n");
    const std::uint64_t closeStart = nowMs();
    WCHECK_EQ(np.closePort(port), 1);
    std::printf("stalled peer: closed after %llu ms\n",
                static_cast<unsigned long long>(nowMs() - closeStart));
}

// Closing from another thread while a read waits: the read ends within
// about one poll with outcome -1; the close returns after its grace.
void closeDuringRead(const Nplink& np) {
    nptest::setTuning(5, 1, 0);
    auto silent = serve("127.0.0.36", "sink");
    if (!silent) return;
    const NpHandle port = np.openPort("127.0.0.36");
    WCHECK(port != NP_INVALID_HANDLE);
    if (port == NP_INVALID_HANDLE) return;
    // The reader runs on a thread of the system's own, joined by handle.
    struct Reader {
        const Nplink* np;
        NpHandle port;
        LONG reading = 0;
        int result = 9;
        int outcomeAfterRead = 9;
        std::uint64_t ended = 0;
        static DWORD WINAPI run(LPVOID parameter) {
            auto* reader = static_cast<Reader*>(parameter);
            char buffer[16];
            int received = 0;
            InterlockedExchange(&reader->reading, 1);
            reader->result = reader->np->readPort(reader->port, buffer, sizeof buffer, &received);
            // the close is still in its grace
            reader->outcomeAfterRead = reader->np->getError(reader->port);
            reader->ended = nowMs();
            return 0;
        }
    } reader{&np, port};
    HANDLE thread = CreateThread(nullptr, 0, Reader::run, &reader, 0, nullptr);
    WCHECK(thread != nullptr);
    if (thread == nullptr) return;
    // The thread may start late where the machine is slow; the close must
    // come while the read waits, never before it began.
    while (InterlockedCompareExchange(&reader.reading, 0, 0) == 0) Sleep(10);
    Sleep(350);
    const std::uint64_t closeStart = nowMs();
    const int closeResult = np.closePort(port);
    const std::uint64_t closeEnd = nowMs();
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    const int readResult = reader.result;
    const int outcomeAfterRead = reader.outcomeAfterRead;
    const std::uint64_t readLatency = reader.ended - closeStart;
    std::printf("close during read: read ended %llu ms after the close began; close took %llu ms\n",
                static_cast<unsigned long long>(readLatency),
                static_cast<unsigned long long>(closeEnd - closeStart));
    WCHECK_EQ(readResult, 0);
    WCHECK_EQ(outcomeAfterRead, -1);
    WCHECK(readLatency <= 250);
    WCHECK_EQ(closeResult, 1);
    WCHECK(closeEnd - closeStart >= 500);
    WCHECK(closeEnd - closeStart < 2000);
}

// Opens that cannot connect end with -1: no such name, nobody listening,
// and a server whose queue is full (no answer within OPEN_TIMEOUT seconds).
void openFailures(const Nplink& np) {
    nptest::setTuning(1, 2, 2);
    std::uint64_t start = nowMs();
    WCHECK(np.openPort("no-such-printer.invalid") == NP_INVALID_HANDLE);
    WCHECK(np.openPort("127.0.0.37") == NP_INVALID_HANDLE);  // nobody on 9100
    WCHECK(nowMs() - start < 5000);

    const nptest::DeafListener deaf("127.0.0.38", 9100);
    start = nowMs();
    const NpHandle port = np.openPort("127.0.0.38");
    const std::uint64_t waited = nowMs() - start;
    std::printf("open against a full queue: %s after %llu ms (OPEN_TIMEOUT 2)\n",
                port == NP_INVALID_HANDLE ? "-1" : "a handle",
                static_cast<unsigned long long>(waited));
    WCHECK(port == NP_INVALID_HANDLE);
    WCHECK(waited >= 1900 && waited < 3500);
    if (port != NP_INVALID_HANDLE) np.closePort(port);
}

// The print server stand-in with the printer simulator behind its data
// port: a read request over the channel gets the printer's answer.
void printerBehindTheServer(const Nplink& np) {
    nptest::setTuning(2, 1, 0);
    auto server = serve("127.0.0.39", "printer:panseta2");
    if (!server) return;
    const NpHandle port = np.openPort("127.0.0.39");
    WCHECK(port != NP_INVALID_HANDLE);
    if (port == NP_INVALID_HANDLE) return;
    const panset::ModelProfile& profile = panset::profilePanseta2();
    const std::string query = panset::queryBlock(profile, panset::ReadRequest::StartUp);
    DWORD written = 0;
    WCHECK_EQ(np.writePort(port, panset::kStartToken.data(),
                           static_cast<int>(panset::kStartToken.size()), &written),
              1);
    WCHECK_EQ(np.writePort(port, query.data(), static_cast<int>(query.size()), &written), 1);
    WCHECK_EQ(written, static_cast<DWORD>(query.size()));
    panset::Bytes answer;
    const std::uint64_t end = nowMs() + 1500;
    while (nowMs() < end) {
        char buffer[4096];
        int received = 0;
        if (np.readPort(port, buffer, sizeof buffer, &received) != 1 || received == 0) break;
        answer.insert(answer.end(), buffer, buffer + received);
    }
    int modelCode = -1;
    const panset::ModelCheck check = panset::checkModel(answer, profile, modelCode);
    std::printf("printer answer: %zu bytes, model code %d\n", answer.size(), modelCode);
    WCHECK(check.markerFound);
    WCHECK(modelCode >= 0);
    WCHECK_EQ(np.closePort(port), 1);
}

}  // namespace

int main() {
    return nptest::runWithNplink({exportsByNameAndOrdinal, argumentChecks, dataExchange,
                                  readTimeouts, peerClosed, stalledPeer, closeDuringRead,
                                  openFailures, printerBehindTheServer});
}
