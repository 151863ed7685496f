// Throughput of nplink's port channel against a plain blocking Winsock
// client on loopback, and the time NpClosePort takes against its 500 ms
// grace. Run under Wine: bench/nplink/run.sh.
#include <winsock2.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "nplink/nplink.h"
#include "tools/printserver/print_server.h"

namespace {

// Each bulk run moves 64 MiB, written as 64 calls of 1 MiB; the source server is told to send
// exactly this many bytes.
constexpr int kBulkBytes = 64 * 1024 * 1024;
constexpr int kCallBytes = 1024 * 1024;
constexpr int kReadBuffer = 64 * 1024;
// Two loopback servers on port 9100: the sink counts received bytes, and the source streams
// kBulkBytes and then ends the stream.
constexpr const char* kSinkAddress = "127.0.0.61";
constexpr const char* kSourceAddress = "127.0.0.62";

// Entry points resolved by name from nplink.dll; load must succeed before any pointer is used.
struct Library {
    HMODULE module = nullptr;
    NpStartupFn startup;
    NpCleanupFn cleanup;
    NpOpenPortFn openPort;
    NpReadPortFn readPort;
    NpWritePortFn writePort;
    NpClosePortFn closePort;
    template <typename Fn>
    bool bind(Fn& fn, const char* name) {
        // GetProcAddress's result goes through void* on its way to the exact function-pointer
        // type.
        fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
        return fn != nullptr;
    }
    bool load() {
        module = LoadLibraryA("nplink.dll");
        // Short-circuits at the first missing export, leaving the later pointers unset.
        return module != nullptr && bind(startup, "NpStartup") && bind(cleanup, "NpCleanup") &&
               bind(openPort, "NpOpenPort") && bind(readPort, "NpReadPort") &&
               bind(writePort, "NpWritePort") && bind(closePort, "NpClosePort");
    }
};

// Turns the counter's ticks into seconds, querying the frequency on every call.
double seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / frequency.QuadPart;
}

LARGE_INTEGER now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t;
}

SOCKET plainConnect(const char* address) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(9100);
    target.sin_addr.s_addr = inet_addr(address);
    // Blocking connect to the address on port 9100; on failure the socket is closed and
    // INVALID_SOCKET is returned.
    if (connect(s, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

// Bytes per second until the server has counted every byte.
double nplinkWrite(const Library& np, printserver::Server& sink, const std::vector<char>& data) {
    // The sink's count keeps growing across runs, so only the increase since this snapshot is
    // measured.
    const std::uint64_t before = sink.record().dataBytes;
    // The clock starts before the port is opened, so connection setup is part of the time.
    const LARGE_INTEGER start = now();
    const NpHandle port = np.openPort(kSinkAddress);
    if (port == NP_INVALID_HANDLE) return 0;
    for (int sent = 0; sent < kBulkBytes; sent += kCallBytes) {
        DWORD written = 0;
        if (!np.writePort(port, data.data(), kCallBytes, &written)) return 0;
    }
    while (sink.record().dataBytes - before < static_cast<std::uint64_t>(kBulkBytes)) Sleep(1);
    const LARGE_INTEGER end = now();
    np.closePort(port);
    // For example, 64 MiB finished in 0.5 s gives 128 MiB/s.
    return kBulkBytes / seconds(start, end);
}

// `piece`: the bytes of one send call.
double plainWrite(printserver::Server& sink, const std::vector<char>& data, int piece) {
    const std::uint64_t before = sink.record().dataBytes;
    const LARGE_INTEGER start = now();
    SOCKET s = plainConnect(kSinkAddress);
    if (s == INVALID_SOCKET) return 0;
    for (int sent = 0; sent < kBulkBytes;) {
        // Every call sends `piece` bytes from the start of the same 1 MiB block, so piece must not
        // exceed it. A partial send adds only what went out, and with 16 KiB pieces the loop makes
        // about 4096 calls.
        const int count = send(s, data.data(), piece, 0);
        if (count <= 0) return 0;
        sent += count;
    }
    while (sink.record().dataBytes - before < static_cast<std::uint64_t>(kBulkBytes)) Sleep(1);
    const LARGE_INTEGER end = now();
    closesocket(s);
    return kBulkBytes / seconds(start, end);
}

// Bytes per second until the server's end of stream.
double nplinkRead(const Library& np) {
    std::vector<char> buffer(kReadBuffer);
    const LARGE_INTEGER start = now();
    const NpHandle port = np.openPort(kSourceAddress);
    if (port == NP_INVALID_HANDLE) return 0;
    std::uint64_t total = 0;
    for (;;) {
        int received = 0;
        // Ends on a failed read or on zero bytes, which marks the server's end of stream.
        if (!np.readPort(port, buffer.data(), kReadBuffer, &received) || received == 0) break;
        total += static_cast<std::uint64_t>(received);
    }
    const LARGE_INTEGER end = now();
    np.closePort(port);
    // Anything other than exactly kBulkBytes yields 0, so a short read never shows up as a fast
    // rate.
    return total == static_cast<std::uint64_t>(kBulkBytes) ? total / seconds(start, end) : 0;
}

double plainRead() {
    std::vector<char> buffer(kReadBuffer);
    const LARGE_INTEGER start = now();
    SOCKET s = plainConnect(kSourceAddress);
    if (s == INVALID_SOCKET) return 0;
    std::uint64_t total = 0;
    for (;;) {
        const int count = recv(s, buffer.data(), kReadBuffer, 0);
        if (count <= 0) break;
        total += static_cast<std::uint64_t>(count);
    }
    const LARGE_INTEGER end = now();
    closesocket(s);
    return total == static_cast<std::uint64_t>(kBulkBytes) ? total / seconds(start, end) : 0;
}

}  // namespace

int main() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    Library np;
    // NpStartup is handed the executable's module handle; nothing else is called if it fails.
    if (!np.load() || !np.startup(GetModuleHandleA(nullptr))) {
        std::printf("nplink.dll cannot be loaded\n");
        return 1;
    }
    printserver::Options sinkOptions;
    sinkOptions.address = kSinkAddress;
    sinkOptions.data = printserver::DataMode::Sink;
    sinkOptions.serveStatus = false;
    sinkOptions.lifetimeMs = 600000;
    // The source starts from the sink's options and overrides only the address, mode and byte
    // count.
    printserver::Options sourceOptions = sinkOptions;
    sourceOptions.address = kSourceAddress;
    sourceOptions.data = printserver::DataMode::Source;
    sourceOptions.sourceBytes = kBulkBytes;
    printserver::Server sink(sinkOptions);
    printserver::Server source(sourceOptions);
    if (!sink.start() || !source.start()) {
        std::printf("print server stand-in: %s%s\n", sink.lastError().c_str(),
                    source.lastError().c_str());
        return 1;
    }

    const std::vector<char> block(kCallBytes, 'b');
    const int rounds = 3;
    // nplink sends every write in pieces of 16 KiB, one send loop each: the
    // second baseline is a plain client that sends pieces of the same size.
    constexpr int kNplinkPiece = 16384;
    // Slots: 0 nplink write, 1 plain write in 1 MiB sends, 2 nplink read, 3 plain read, 4 plain
    // write in 16 KiB sends.
    double best[5] = {0, 0, 0, 0, 0};
    for (int round = 0; round < rounds; ++round) {
        const double results[5] = {nplinkWrite(np, sink, block),
                                   plainWrite(sink, block, kCallBytes), nplinkRead(np), plainRead(),
                                   plainWrite(sink, block, kNplinkPiece)};
        // Keeps each slot's highest rate; a failed run returns 0 and so never replaces a real
        // result.
        for (int i = 0; i < 5; ++i) best[i] = results[i] > best[i] ? results[i] : best[i];
    }
    const double mb = 1024.0 * 1024.0;
    // kBulkBytes >> 20 is the size in MiB, 64.
    std::printf("bulk write, %d MiB in 1 MiB calls (best of %d):\n", kBulkBytes >> 20, rounds);
    std::printf("  nplink %.1f MiB/s, plain Winsock %.1f MiB/s, ratio %.3f\n", best[0] / mb,
                best[1] / mb, best[1] > 0 ? best[0] / best[1] : 0.0);
    std::printf("  plain Winsock in 16 KiB sends %.1f MiB/s, ratio of nplink to it %.3f\n",
                best[4] / mb, best[4] > 0 ? best[0] / best[4] : 0.0);
    std::printf("bulk read, %d MiB into a 64 KiB buffer (best of %d):\n", kBulkBytes >> 20, rounds);
    std::printf("  nplink %.1f MiB/s, plain Winsock %.1f MiB/s, ratio %.3f\n", best[2] / mb,
                best[3] / mb, best[3] > 0 ? best[2] / best[3] : 0.0);

    const int closes = 5;
    double total = 0;
    double worst = 0;
    for (int i = 0; i < closes; ++i) {
        const NpHandle port = np.openPort(kSinkAddress);
        DWORD written = 0;
        // One byte is written first so the port has data pending when it is closed; only closePort
        // itself is timed.
        np.writePort(port, "x", 1, &written);
        const LARGE_INTEGER start = now();
        np.closePort(port);
        // The close time in milliseconds. A mean of 250 ms prints 0.500 against the 500 ms grace.
        const double took = seconds(start, now()) * 1000.0;
        total += took;
        worst = took > worst ? took : worst;
    }
    std::printf(
        "NpClosePort: mean %.1f ms, worst %.1f ms over %d closes; mean / 500 ms grace %.3f\n",
        total / closes, worst, closes, total / closes / 500.0);
    // Both servers are stopped before the library and Winsock are shut down.
    sink.stop();
    source.stop();
    np.cleanup();
    WSACleanup();
    return 0;
}
