// nplink's device services on loopback: the status query and reset against
// the print server stand-in's device service, the ICMP echo, the port-80
// probe and the DHCP listening search.
#include <winsock2.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/nplink_client.h"
#include "tools/printserver/print_server.h"

namespace {

using nptest::DeafListener;
using nptest::nowMs;
using nptest::Nplink;

std::unique_ptr<printserver::Server> serveService(const char* address, int replyBytes,
                                                  bool probe = false) {
    printserver::Options options;
    options.address = address;
    options.serveData = false;
    options.statusReplyBytes = replyBytes;
    options.serveProbe = probe;
    options.lifetimeMs = 120000;
    return nptest::startServer(options);
}

void statusQuery(const Nplink& np) {
    // TIME 1 and RETRY 2, with OPEN_TIMEOUT left out. The 950 to 2000 ms bounds below rely on TIME
    // being 1.
    nptest::setTuning(1, 2, 0);
    auto server = serveService("127.0.0.41", 300);
    auto silent = serveService("127.0.0.42", -1);
    if (!server || !silent) return;

    const NpHandle status = np.openStatus("127.0.0.41");
    WCHECK(status != NP_INVALID_HANDLE && status != 0);
    if (status == NP_INVALID_HANDLE) return;
    // A 300-byte reply with capacity 1024 gives 256 bytes, because one receive returns only 256.
    // Capacity 100 gives 100, and capacity 0 gives 0. getStatus and getDeviceId have the same
    // signature, so either can sit in the call field.
    const struct {
        const char* what;
        NpGetStatusFn call;
        int capacity;
        int expectedLength;
    } cases[] = {
        {"a 300-byte reply gives one receive of 256", np.getStatus, 1024, 256},
        {"no more than the capacity", np.getStatus, 100, 100},
        {"the second name", np.getDeviceId, 1024, 256},
        {"capacity 0", np.getDeviceId, 0, 0},
    };
    for (const auto& c : cases) {
        char buffer[1100];
        // The buffer is larger than the biggest capacity, 1024. The '#' fill lets the check at the
        // end of the loop catch any byte written past expectedLength.
        std::memset(buffer, '#', sizeof buffer);
        int length = -1;
        const int result = c.call(status, buffer, c.capacity, &length);
        if (result != 1 || length != c.expectedLength)
            wtest::fail(__FILE__, __LINE__,
                        std::string(c.what) + ": result " + std::to_string(result) + ", length " +
                            std::to_string(length));
        // A successful query leaves getError at 1, and the silent case below leaves it at 0.
        WCHECK_EQ(np.getError(status), 1);
        if (c.expectedLength > 0) WCHECK(std::memcmp(buffer, "MFG:Korvent;", 12) == 0);
        WCHECK_EQ(buffer[c.expectedLength], '#');
    }
    // One request per case, so even the capacity-0 call reaches the service. getStatus and
    // getDeviceId send the same request text.
    const std::vector<std::string> requests = server->record().serviceRequests;
    WCHECK_EQ(requests.size(), 4u);
    for (const std::string& request : requests)
        WCHECK_EQ(request, std::string("GET_DEVICE_ID  \n"));
    WCHECK_EQ(np.closeStatus(status), 1);

    // A silent service: 0 with length 0 after TIME seconds.
    const NpHandle quiet = np.openStatus("127.0.0.42");
    char buffer[64];
    int length = -1;
    std::uint64_t start = nowMs();
    // Against the silent service the call returns 0 with length 0 after about one TIME. The upper
    // bound of 2000 ms shows that the wait is not multiplied by RETRY 2.
    WCHECK_EQ(np.getStatus(quiet, buffer, sizeof buffer, &length), 0);
    const std::uint64_t waited = nowMs() - start;
    std::printf("silent device service: no reply after %llu ms (TIME 1)\n",
                static_cast<unsigned long long>(waited));
    WCHECK_EQ(length, 0);
    WCHECK_EQ(np.getError(quiet), 0);
    WCHECK(waited >= 950 && waited < 2000);
    WCHECK_EQ(np.closeStatus(quiet), 1);

    // Only dotted addresses are connected: a host name, or nobody listening.
    const char* unreachable[] = {"localhost", "127.0.0.43"};
    // A host name and an address with no listener both fail in under 900 ms, well short of TIME.
    // The host name is not looked up.
    for (const char* host : unreachable) {
        const NpHandle handle = np.openStatus(host);
        WCHECK(handle != NP_INVALID_HANDLE);
        length = -1;
        start = nowMs();
        WCHECK_EQ(np.getStatus(handle, buffer, sizeof buffer, &length), 0);
        WCHECK_EQ(length, 0);
        WCHECK(nowMs() - start < 900);
        WCHECK_EQ(np.closeStatus(handle), 1);
    }

    // A device service that never takes the connection: the wait for it is
    // bounded by TIME seconds too.
    DeafListener deaf("127.0.0.49", 9200);
    // The deaf listener holds the device service's port without accepting, so here the connection
    // wait, not the reply wait, is what TIME bounds.
    const NpHandle unanswered = np.openStatus("127.0.0.49");
    start = nowMs();
    WCHECK_EQ(np.getStatus(unanswered, buffer, sizeof buffer, &length), 0);
    const std::uint64_t connectWait = nowMs() - start;
    std::printf("device service that never connects: 0 after %llu ms (TIME 1)\n",
                static_cast<unsigned long long>(connectWait));
    WCHECK(connectWait >= 950 && connectWait < 2500);
    WCHECK_EQ(length, 0);
    WCHECK_EQ(np.closeStatus(unanswered), 1);
}

// Two queries at the same time on two threads, each with its own class.
void concurrentStatus(const Nplink& np) {
    // TIME 2 for this test. Each of the 2 threads makes 5 queries, so 10 answers of 40 bytes are
    // expected.
    nptest::setTuning(2, 2, 0);
    auto server = serveService("127.0.0.41", 40);
    if (!server) return;
    std::atomic<int> answered{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) {
        // The lambda captures np and answered by reference. Both outlive the threads because every
        // thread is joined before answered is read and before the server goes out of scope.
        threads.emplace_back([&] {
            const NpHandle status = np.openStatus("127.0.0.41");
            char buffer[64];
            int length = 0;
            for (int round = 0; round < 5; ++round) {
                if (np.getStatus(status, buffer, sizeof buffer, &length) == 1 && length == 40)
                    ++answered;
            }
            np.closeStatus(status);
        });
    }
    for (std::thread& thread : threads) thread.join();
    WCHECK_EQ(answered.load(), 10);
}

// Counts the WM_APP + 7 messages that reach the caller's window. It is global because the window
// procedure has no other place to keep it.
int g_callerMessages = 0;
LRESULT CALLBACK callerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP + 7) {
        ++g_callerMessages;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The window-based calls take the calling thread's messages: the caller's
// own windows are served meanwhile, and a quit message ends the call and is
// left for the caller's loop.
void callerMessages(const Nplink& np) {
    nptest::setTuning(1, 2, 0);
    auto silent = serveService("127.0.0.42", -1);
    if (!silent) return;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = callerWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "nplink test caller";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowA("nplink test caller", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                nullptr, windowClass.hInstance, nullptr);
    WCHECK(window != nullptr);
    const NpHandle status = np.openStatus("127.0.0.42");
    char buffer[16];
    int length = 0;
    // The message is posted before the call. getStatus waits one TIME on the silent service while
    // serving the thread's messages, so the counter is already 1 when it returns.
    PostMessageA(window, WM_APP + 7, 0, 0);
    WCHECK_EQ(np.getStatus(status, buffer, sizeof buffer, &length), 0);
    WCHECK_EQ(g_callerMessages, 1);

    // With WM_QUIT queued, the call returns 0 within 500 ms instead of waiting for TIME.
    PostQuitMessage(3);
    const std::uint64_t start = nowMs();
    WCHECK_EQ(np.getStatus(status, buffer, sizeof buffer, &length), 0);
    WCHECK(nowMs() - start < 500);
    MSG message;
    // The quit message, with its exit code 3, is still in the queue after the call. Removing it
    // here keeps it from ending a later loop.
    WCHECK(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0);
    WCHECK_EQ(message.wParam, static_cast<WPARAM>(3));
    np.closeStatus(status);
    DestroyWindow(window);
}

void cancel(const Nplink& np) {
    // TIME 1 and RETRY 1, so an unanswered reset waits about 1 x 1 seconds.
    nptest::setTuning(1, 1, 0);
    auto server = serveService("127.0.0.44", 32);
    auto silent = serveService("127.0.0.48", -1);
    if (!server || !silent) return;
    const std::vector<std::string> expected = {"SOFT_RESET     \n", "QUIT           \n"};
    std::uint64_t start = nowMs();
    // Even an answered reset takes at least 200 ms here.
    WCHECK_EQ(np.sendCancel("127.0.0.44"), 1);
    std::uint64_t waited = nowMs() - start;
    WCHECK(waited >= 200 && waited < 900);
    Sleep(200);
    WCHECK(server->record().serviceRequests == expected);

    // The reset reply is awaited at most TIME x RETRY seconds.
    start = nowMs();
    // A reset that gets no reply still returns 1, after 1150 to 2500 ms.
    WCHECK_EQ(np.sendCancel("127.0.0.48"), 1);
    waited = nowMs() - start;
    std::printf("reset without a reply: returned after %llu ms (TIME 1 x RETRY 1)\n",
                static_cast<unsigned long long>(waited));
    WCHECK(waited >= 1150 && waited < 2500);
    Sleep(200);
    WCHECK(silent->record().serviceRequests == expected);

    // A refused connection, a connection that is never accepted, and a host name all return 0.
    // Only the never-accepted one waits about one TIME.
    WCHECK_EQ(np.sendCancel("127.0.0.43"), 0);  // nobody listening
    {
        DeafListener deaf("127.0.0.49", 9200);  // never takes the connection
        start = nowMs();
        WCHECK_EQ(np.sendCancel("127.0.0.49"), 0);
        waited = nowMs() - start;
        WCHECK(waited >= 950 && waited < 2500);
    }
    WCHECK_EQ(np.sendCancel("localhost"), 0);  // no name lookup
}

void probes(const Nplink& np) {
    // sendIcmp still returns 1 after setUseIcmp(0). Unlike the status calls it resolves localhost,
    // and it returns 0 only for a name that cannot be resolved.
    WCHECK_EQ(np.sendIcmp("127.0.0.1"), 1);
    WCHECK_EQ(np.setUseIcmp(0), 1);
    WCHECK_EQ(np.sendIcmp("127.0.0.1"), 1);
    WCHECK_EQ(np.sendIcmp("localhost"), 1);
    WCHECK_EQ(np.sendIcmp("no-such-printer.invalid"), 0);

    auto web = serveService("127.0.0.45", 0, true);
    if (!web) return;
    DeafListener deaf("127.0.0.47", 80);
    const struct {
        const char* host;
        int expected;
        std::uint64_t minMs, maxMs;
    } cases[] = {
        {"127.0.0.45", 1, 0, 900},                // listening
        {"127.0.0.46", 1, 0, 900},                // refusing: the host reacted
        {"127.0.0.47", 0, 950, 2000},             // no reaction within one second
        {"no-such-printer.invalid", 0, 0, 5000},  // cannot be resolved
    };
    for (const auto& c : cases) {
        const std::uint64_t start = nowMs();
        const int result = np.sendIcmpAsync(c.host);
        const std::uint64_t waited = nowMs() - start;
        if (result != c.expected || waited < c.minMs || waited >= c.maxMs)
            wtest::fail(__FILE__, __LINE__,
                        std::string("probe of ") + c.host + ": " + std::to_string(result) +
                            " after " + std::to_string(waited) + " ms");
    }
}

// Builds a 300-byte zeroed BOOTP request: op 1, hardware type 1 (Ethernet), hardware address
// length 6, and the client hardware address at offset 28.
std::string bootRequest(const unsigned char mac[6]) {
    std::string datagram(300, '\0');
    datagram[0] = 1;  // BOOTREQUEST
    datagram[1] = 1;  // Ethernet
    datagram[2] = 6;
    std::memcpy(&datagram[28], mac, 6);
    return datagram;
}

// Sends the datagrams to UDP 67 on loopback, over and over until stopped.
struct DhcpClients {
    std::atomic<bool> stop{false};
    std::thread thread;
    explicit DhcpClients(std::vector<std::string> datagrams) {
        // The thread copies datagrams, so the caller's vector can go away. Each datagram is
        // followed by 60 ms, so a round of three takes about 180 ms.
        thread = std::thread([this, datagrams] {
            SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
            sockaddr_in server{};
            server.sin_family = AF_INET;
            server.sin_port = htons(67);
            server.sin_addr.s_addr = inet_addr("127.0.0.1");
            while (!stop.load()) {
                for (const std::string& d : datagrams) {
                    sendto(s, d.data(), static_cast<int>(d.size()), 0,
                           reinterpret_cast<sockaddr*>(&server), sizeof server);
                    Sleep(60);
                }
            }
            closesocket(s);
        });
    }
    // Stops and joins the sender, so the clients stop sending when the enclosing block ends.
    ~DhcpClients() {
        stop = true;
        thread.join();
    }
};

// The MAC texts of the first `count` entries of a search list.
std::set<std::string> macsOf(const NpFoundDevice* list, DWORD count) {
    // A set drops the list order, which depends on where in the sending round the listening began.
    std::set<std::string> macs;
    for (DWORD i = 0; i < count; ++i) macs.insert(list[i].mac);
    return macs;
}

void dhcpSearch(const Nplink& np) {
    const NpHandle search = np.openSearch();
    WCHECK(search != NP_INVALID_HANDLE && search != 0);
    if (search == NP_INVALID_HANDLE) return;
    NpFoundDevice list[8];
    // The 'x' fill shows which fields the DHCP search leaves unwritten.
    std::memset(list, 'x', sizeof list);
    DWORD count = 0;
    const unsigned char first[6] = {0xfe, 0xff, 0xff, 0xff, 0x00, 0x01};
    const unsigned char foreign[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    const unsigned char vendor[6] = {0x02, 0x4b, 0x52, 0x00, 0x00, 0x07};
    const unsigned char second[6] = {0xfe, 0xff, 0xff, 0xff, 0x00, 0x02};
    {
        DhcpClients clients({bootRequest(first), bootRequest(foreign), bootRequest(vendor)});
        const std::uint64_t start = nowMs();
        // Listening with 2 as the fourth argument took 2000 to 3000 ms. The MAC 00:11:22:33:44:55
        // is not listed, so only 2 of the 3 senders are counted.
        WCHECK_EQ(np.sendSearchDhcp(search, list, 1, 2, &count), 1);
        const std::uint64_t waited = nowMs() - start;
        WCHECK(waited >= 2000 && waited < 3000);
    }
    // The clients send round and round from before the listening starts, so
    // the order of the list depends on where in the round it began.
    WCHECK_EQ(count, 2u);
    WCHECK(macsOf(list, count) ==
           std::set<std::string>({"FE:FF:FF:FF:00:01", "02:4B:52:00:00:07"}));
    WCHECK_EQ(list[0].address[0], 'x');  // the address fields are not written here
    WCHECK_EQ(list[2].mac[0], 'x');
    {
        DhcpClients clients({bootRequest(first), bootRequest(second), bootRequest(vendor)});
        // The same three MACs plus the new second one give a count of 3.
        WCHECK_EQ(np.sendSearchDhcp(search, list, 1, 0, &count), 1);
    }
    WCHECK_EQ(count, 3u);
    WCHECK(macsOf(list, count) ==
           std::set<std::string>({"FE:FF:FF:FF:00:01", "02:4B:52:00:00:07", "FE:FF:FF:FF:00:02"}));

    {
        // An empty datagram ends the listening at once.
        DhcpClients clients({std::string()});
        const std::uint64_t start = nowMs();
        // The empty datagram ends the call in under 1500 ms even though 1 is passed for the wait.
        // count still reads 3 afterwards.
        WCHECK_EQ(np.sendSearchDhcp(search, list, 5, 1, &count), 1);
        WCHECK(nowMs() - start < 1500);
    }
    WCHECK_EQ(count, 3u);
    // A zero handle is refused with 0.
    WCHECK_EQ(np.sendSearchDhcp(0, list, 1, 1, &count), 0);
    WCHECK_EQ(np.closeSearch(search), 1);
}

}  // namespace

// Runs the tests in this order. Each test sets its own tuning first, because setTuning clears the
// key before writing.
int main() {
    return nptest::runWithNplink(
        {statusQuery, concurrentStatus, callerMessages, cancel, probes, dhcpSearch});
}
