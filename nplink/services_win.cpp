// The device services around a print server: the status (device-ID) query
// and the reset over port 9200, the reachability probes and the searches.
// The window-based calls drive their exchange from socket notifications and
// a timer in a hidden window on the calling thread.
#include "nplink/library_win.h"

#include <iphlpapi.h>

#include <climits>
#include <cstring>
#include <vector>

#include "nplink/wire.h"

namespace nplink {
namespace {

// Style of the search window; the status and probe windows add WS_CLIPCHILDREN. None is created
// with WS_VISIBLE.
constexpr DWORD kHiddenStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kHiddenClipStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

// Probe outcomes.
constexpr std::int32_t kProbeNoSocket = 16;
// The probe's setup and its timer set outcomes 16 to 19; NpSendICMP_Async counts only 0 as an
// answer.
constexpr std::int32_t kProbeNoHost = 17;
constexpr std::int32_t kProbeNoStart = 18;
constexpr std::int32_t kProbeTimedOut = 19;

// How long the probe waits for its connection to be accepted or refused.
constexpr UINT kProbeWaitMs = 1000;
// Send and receive time-out of each verification echo, the pause between echo tries, and the reply
// wait of NpSendICMP.
constexpr DWORD kEchoWaitMs = 1000;
constexpr int kEchoAttempts = 3;
constexpr DWORD kCancelPauseMs = 200;
constexpr DWORD kListenPauseMs = 100;

// SetTimer takes a UINT, so longer waits are capped at INT_MAX ms. Example: 5000000 s x 1000 is
// above INT_MAX and gives 2147483647 ms, about 24.8 days.
UINT timerMs(std::uint64_t ms) {
    return ms > static_cast<std::uint64_t>(INT_MAX) ? static_cast<UINT>(INT_MAX)
                                                    : static_cast<UINT>(ms);
}

template <typename T>
T* windowRecord(HWND window) {
    // Returns the pointer stored by storeCreateParam; it is null for messages that arrive before
    // WM_CREATE.
    return reinterpret_cast<T*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

LRESULT storeCreateParam(HWND window, LPARAM lParam) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    // The record or context passed to CreateWindowExA is kept in the window's user data.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    return 0;
}

// Resetting the field after the close means a second call, from WM_DESTROY and again from the
// exported function, does nothing.
void closeRecordSocket(LanChannel* record) {
    if (record != nullptr && record->socket != kNoSocket) {
        closeSocketFully(static_cast<SOCKET>(record->socket));
        record->socket = kNoSocket;
    }
}

// Ends an exchange window's wait with an outcome.
void finishExchange(HWND window, LanChannel* record, std::int32_t outcome) {
    // Destroying the window ends runWindowLoop, which hands control back to the exported call.
    KillTimer(window, kTimerId);
    record->outcome = outcome;
    DestroyWindow(window);
}

// The messages every exchange window treats alike: the record arrives with
// WM_CREATE, and the timer and the socket go with the window.
LRESULT exchangeWindowDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              LanChannel* record) {
    switch (message) {
        case WM_CREATE:
            return storeCreateParam(window, lParam);
        case WM_DESTROY:
            // Every way a window ends passes here, so the timer and the record's socket are
            // released even when setup failed.
            KillTimer(window, kTimerId);
            closeRecordSocket(record);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Connects a blocking socket, waiting at most waitMs for the connection
// (the system's own connection time-out can run for minutes).
bool connectWithin(SOCKET s, std::uint32_t address, std::uint16_t port, std::uint64_t waitMs) {
    sockaddr_in target = ipv4Target(address, port);
    u_long on = 1;
    // The socket is non-blocking only for the connect, so connectedWithin can bound the wait; it
    // is set back to blocking afterwards.
    if (ioctlsocket(s, FIONBIO, &on) != 0) return false;
    bool connected = connect(s, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0;
    // Only a would-block connect is waited on; any other error fails at once.
    if (!connected && WSAGetLastError() == WSAEWOULDBLOCK) connected = connectedWithin(s, waitMs);
    u_long off = 0;
    ioctlsocket(s, FIONBIO, &off);
    return connected;
}

// One socket exchange of a hidden window: the notification it waits for and
// what it does when that comes, and its outcome when the timer runs out
// first.
struct Exchange {
    // Private window message that carries the socket notification.
    UINT notification;
    long event;  // FD_READ, FD_CONNECT
    void (*onEvent)(HWND window, LanChannel* record);
    // Stored in outcome when the timer fires before the event arrives.
    std::int32_t timedOutOutcome;
};

LRESULT exchangeWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                       const Exchange& exchange) {
    auto* record = windowRecord<LanChannel>(window);
    // The timer ends the exchange only once the record is attached; timers with other ids are
    // ignored.
    if (message == WM_TIMER) {
        if (wParam == kTimerId && record != nullptr)
            finishExchange(window, record, exchange.timedOutOutcome);
        return 0;
    }
    if (message == exchange.notification) {
        // Only the awaited event is handled, whatever error it carries: a refused connection still
        // arrives as FD_CONNECT.
        if (record != nullptr && WSAGETSELECTEVENT(lParam) == exchange.event)
            exchange.onEvent(window, record);
        return 0;
    }
    return exchangeWindowDefault(window, message, wParam, lParam, record);
}

// A new socket kept in the record, so that it goes with the window;
// INVALID_SOCKET when none can be had.
SOCKET newRecordSocket(LanChannel* record, int type, int protocol) {
    const SOCKET s = socket(AF_INET, type, protocol);
    // Stored as soon as it exists, so WM_DESTROY closes it on every failure path.
    if (s != INVALID_SOCKET) record->socket = static_cast<std::intptr_t>(s);
    return s;
}

// ---- status query --------------------------------------------------------

// The status reply, cut to the caller's buffer.
void takeStatusReply(HWND window, LanChannel* record) {
    // A single receive of at most kReplyLimit bytes is the whole reply, and a longer one is cut to
    // replyCapacity. A failed or empty receive reports length 0 but still finishes with outcome 1.
    char reply[kReplyLimit];
    const int count = recv(static_cast<SOCKET>(record->socket), reply, kReplyLimit, 0);
    std::uint64_t copied = count > 0 ? static_cast<std::uint64_t>(count) : 0;
    if (copied > record->replyCapacity) copied = record->replyCapacity;
    if (copied > 0) std::memcpy(record->replyBuffer, reply, static_cast<size_t>(copied));
    record->replyLength = static_cast<std::int32_t>(copied);
    finishExchange(window, record, 1);
}

LRESULT CALLBACK statusWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The timer's outcome is 0, so a query with no reply makes NpGetStatus return 0.
    static constexpr Exchange kStatus{kStatusReadMessage, FD_READ, takeStatusReply, 0};
    return exchangeWindow(window, message, wParam, lParam, kStatus);
}

// Connects to the device service and sends the status request; false when
// the exchange cannot start (the window is then destroyed by the caller).
bool beginStatus(HWND window, LanChannel* record) {
    const SOCKET s = newRecordSocket(record, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return false;
    std::uint32_t address = 0;
    if (!dottedAddress(record->host, address)) return false;
    // The connection wait and the reply timer both use TIME seconds alone, without RETRY.
    if (!connectWithin(s, address, kServicePort, std::uint64_t{record->timeSeconds} * 1000u))
        return false;
    // WSAAsyncSelect makes the socket non-blocking again.
    if (WSAAsyncSelect(s, window, kStatusReadMessage, FD_READ) != 0) return false;
    // The send result is not looked at; a request that never arrives shows up as the timer running
    // out.
    send(s, kStatusRequest, kRequestLength, 0);
    return SetTimer(window, kTimerId, timerMs(std::uint64_t{record->timeSeconds} * 1000u),
                    nullptr) != 0;
}

// ---- TCP probe -------------------------------------------------------------

// Accepted or refused: the host reacted.
void probeAnswered(HWND window, LanChannel* record) { finishExchange(window, record, 0); }

LRESULT CALLBACK probeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    static constexpr Exchange kProbe{kProbeConnectMessage, FD_CONNECT, probeAnswered,
                                     kProbeTimedOut};
    return exchangeWindow(window, message, wParam, lParam, kProbe);
}

void beginProbe(HWND window, LanChannel* record) {
    // Ends the probe at once with a setup outcome; runWindowLoop then returns straight away
    // because the window is already gone.
    const auto stop = [window, record](std::int32_t outcome) {
        record->outcome = outcome;
        DestroyWindow(window);
    };
    const SOCKET s = newRecordSocket(record, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return stop(kProbeNoSocket);
    std::uint32_t address = 0;
    if (!resolveHost(record->host, address)) return stop(kProbeNoHost);
    sockaddr_in target = ipv4Target(address, kProbePort);
    const BOOL reuse = TRUE;
    // The notification is registered before connect, so the FD_CONNECT of a quick answer is
    // posted. A connect still under way reports would-block, which is the normal start.
    if (WSAAsyncSelect(s, window, kProbeConnectMessage, FD_CONNECT) != 0 ||
        setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&reuse),
                   sizeof reuse) != 0 ||
        (connect(s, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0 &&
         WSAGetLastError() != WSAEWOULDBLOCK))
        return stop(kProbeNoStart);
    // Without a timer nothing would end the wait, so a failed SetTimer ends the probe as timed
    // out.
    if (SetTimer(window, kTimerId, kProbeWaitMs, nullptr) == 0) stop(kProbeTimedOut);
}

// ---- search -----------------------------------------------------------------

struct SearchContext {
    LanChannel* record;
    NpFoundDevice* list;
    int waitSeconds;
    // The caller's count, raised for each listed device; new entries are written at list[*count].
    DWORD* count;
};

// Sends the verification echo to one neighbour: true when it answers.
bool verifyEcho(std::uint32_t address) {
    const SOCKET s = socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    // When the raw socket cannot be made, the neighbour counts as not answering.
    if (s == INVALID_SOCKET) return false;
    // Without its time-outs the blocking receive below could wait for ever
    // on a silent neighbour: such a socket counts as a failure.
    const auto setWait = [s](int option) {
        const DWORD wait = kEchoWaitMs;
        return setsockopt(s, SOL_SOCKET, option, reinterpret_cast<const char*>(&wait),
                          sizeof wait) == 0;
    };
    if (!setWait(SO_SNDTIMEO) || !setWait(SO_RCVTIMEO)) {
        closesocket(s);
        return false;
    }
    // The low 16 bits of the process id go into each request and are passed to isVerifyAnswer to
    // pick out the reply.
    const auto processId = static_cast<std::uint16_t>(GetCurrentProcessId() & 0xFFFF);
    sockaddr_in target = ipv4Target(address, 0);
    bool answered = false;
    for (int attempt = 0; attempt < kEchoAttempts; ++attempt) {
        const std::vector<std::uint8_t> request =
            verifyEchoRequest(processId, static_cast<std::uint16_t>(attempt), GetTickCount());
        if (sendto(s, reinterpret_cast<const char*>(request.data()),
                   static_cast<int>(request.size()), 0, reinterpret_cast<sockaddr*>(&target),
                   sizeof target) == SOCKET_ERROR) {
            // A timed-out send or receive moves on to the next of the three tries; any other error
            // ends them.
            if (WSAGetLastError() == WSAETIMEDOUT) continue;
            break;
        }
        std::uint8_t datagram[1024];
        sockaddr_in from{};
        int fromLength = sizeof from;
        const int count = recvfrom(s, reinterpret_cast<char*>(datagram), sizeof datagram, 0,
                                   reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (count == SOCKET_ERROR) {
            if (WSAGetLastError() == WSAETIMEDOUT) continue;
            break;
        }
        // A datagram from any other address ends the tries without an answer.
        if (from.sin_addr.s_addr != address) break;
        if (isVerifyAnswer(datagram, static_cast<std::size_t>(count), processId)) {
            answered = true;
            break;
        }
        // After a datagram from the neighbour that is not the answer, the loop pauses for a second
        // before the next try.
        Sleep(kEchoWaitMs);
    }
    closesocket(s);
    return answered;
}

// Lists the neighbours whose MAC address carries an accepted prefix and that
// answer the verification echo.
void scanNeighbours(SearchContext* context) {
    ULONG size = 0;
    // The first call only asks for the table size; an empty table or any other result lists
    // nothing.
    if (GetIpNetTable(nullptr, &size, FALSE) != ERROR_INSUFFICIENT_BUFFER || size == 0) return;
    std::vector<std::uint8_t> storage(size);
    auto* table = reinterpret_cast<MIB_IPNETTABLE*>(storage.data());
    if (GetIpNetTable(table, &size, FALSE) != NO_ERROR) return;
    for (DWORD i = 0; i < table->dwNumEntries; ++i) {
        // Stops once the list is full, so later rows are not checked.
        if (*context->count >= kMaxFoundDevices) return;
        const MIB_IPNETROW& row = table->table[i];
        // A row with fewer than six address bytes cannot give a MAC.
        if (row.dwPhysAddrLen < 6) continue;
        const std::string mac = macText(row.bPhysAddr);
        if (!acceptedMac(mac.c_str())) continue;
        NpFoundDevice& entry = context->list[*context->count];
        in_addr address{};
        address.s_addr = row.dwAddr;
        // The address goes into the slot before the echo, but the slot is counted only when the
        // neighbour answers; otherwise the next accepted neighbour writes over it.
        writeDeviceField(entry.address, inet_ntoa(address));
        // The echo blocks, so the scan runs inside the WM_TIMER handler for as long as the echoes
        // take.
        if (verifyEcho(row.dwAddr)) {
            writeDeviceField(entry.mac, mac);
            ++*context->count;
        }
    }
}

LRESULT CALLBACK searchWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* context = windowRecord<SearchContext>(window);
    switch (message) {
        case WM_TIMER:
            if (wParam == kTimerId && context != nullptr) {
                KillTimer(window, kTimerId);
                // The outcome is set to 1 before the scan, so the search succeeds even when no
                // device is found.
                context->record->outcome = 1;
                scanNeighbours(context);
                // No socket message is handled, so nothing is read from the broadcast socket; the
                // list comes only from the neighbour table.
                DestroyWindow(window);
            }
            return 0;
        default:
            return exchangeWindowDefault(window, message, wParam, lParam,
                                         context != nullptr ? context->record : nullptr);
    }
}

// Sends the broadcast request to every local subnet but the last address row.
void broadcastSearch(SOCKET s) {
    ULONG size = 0;
    if (GetIpAddrTable(nullptr, &size, FALSE) != ERROR_INSUFFICIENT_BUFFER || size == 0) return;
    std::vector<std::uint8_t> storage(size);
    auto* table = reinterpret_cast<MIB_IPADDRTABLE*>(storage.data());
    if (GetIpAddrTable(table, &size, FALSE) != NO_ERROR) return;
    const BOOL on = TRUE;
    // The system refuses broadcast sends unless SO_BROADCAST is set.
    setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on);
    const std::vector<std::uint8_t> request = searchBroadcastRequest(GetTickCount());
    // i + 1 < dwNumEntries leaves out the last row, and with one row or none nothing is sent.
    for (DWORD i = 0; i + 1 < table->dwNumEntries; ++i) {
        // Port 0, since a raw ICMP socket has no ports.
        sockaddr_in target = ipv4Target(broadcastOf(table->table[i].dwAddr), 0);
        sendto(s, reinterpret_cast<const char*>(request.data()), static_cast<int>(request.size()),
               0, reinterpret_cast<sockaddr*>(&target), sizeof target);
    }
}

void beginSearch(HWND window, SearchContext* context) {
    *context->count = 0;
    const SOCKET s = newRecordSocket(context->record, SOCK_RAW, IPPROTO_ICMP);
    if (s == INVALID_SOCKET) {
        DestroyWindow(window);
        return;
    }
    broadcastSearch(s);
    // A negative wait counts as 0, and the timer then fires almost as soon as the loop runs.
    const int seconds = context->waitSeconds > 0 ? context->waitSeconds : 0;
    // Without a timer nothing would end the wait, so the window is destroyed at once and outcome
    // stays 0.
    if (SetTimer(window, kTimerId, timerMs(std::uint64_t(seconds) * 1000u), nullptr) == 0)
        DestroyWindow(window);
}

bool registerHidden(const char* className, WNDPROC windowProc) {
    // Only the procedure, instance and name are set; no cursor, brush or icon.
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = windowInstance();
    windowClass.lpszClassName = className;
    return RegisterClassA(&windowClass) != 0;
}

HWND createHidden(const char* className, DWORD style, void* param) {
    // Created without WS_VISIBLE and with no parent; param reaches WM_CREATE as lpCreateParams.
    return CreateWindowExA(0, className, "", style, 0, 0, 320, 24, nullptr, nullptr,
                           windowInstance(), param);
}

}  // namespace
}  // namespace nplink

using namespace nplink;

extern "C" {

NpHandle WINAPI NpOpenStatus(const char* host) {
    LanChannel* record = newTunedRecord(host);
    if (record == nullptr) return NP_INVALID_HANDLE;
    // Mixing the tick, the host and the record address into the name gives each open handle its
    // own class.
    const std::string name =
        statusClassName(GetTickCount(), record->host, reinterpret_cast<std::uintptr_t>(record));
    std::strncpy(record->className, name.c_str(), kClassNameField - 1);
    // The class stays registered until NpCloseStatus, and each NpGetStatus creates a fresh window
    // of it.
    if (!registerHidden(record->className, statusWindowProc)) {
        delete record;
        return NP_INVALID_HANDLE;
    }
    return toHandle(record);
}

int WINAPI NpCloseStatus(NpHandle status) {
    LanChannel* record = fromHandle(status);
    if (record == nullptr) return 0;
    // The record is freed whether or not the class could be removed.
    const BOOL unregistered = UnregisterClassA(record->className, windowInstance());
    delete record;
    return unregistered ? 1 : 0;
}

int WINAPI NpGetStatus(NpHandle status, char* buffer, int capacity, int* length) {
    LanChannel* record = fromHandle(status);
    if (record == nullptr) return 0;
    if (buffer == nullptr || length == nullptr) {
        record->outcome = 0;
        return 0;
    }
    *length = 0;
    record->replyBuffer = buffer;
    // A negative capacity is taken as 0, so nothing is copied and the length stays 0.
    record->replyCapacity = capacity > 0 ? static_cast<std::uint64_t>(capacity) : 0;
    record->replyLength = 0;
    // outcome starts at 0 and becomes 1 only when takeStatusReply runs, so every other ending
    // returns 0.
    record->outcome = 0;
    HWND window = createHidden(record->className, kHiddenClipStyle, record);
    if (window == nullptr) return 0;
    // A failed start destroys the window before the loop, so runWindowLoop returns at once.
    if (!beginStatus(window, record)) {
        record->outcome = 0;
        DestroyWindow(window);
    }
    runWindowLoop(window);
    // Does nothing when WM_DESTROY has already closed the socket.
    closeRecordSocket(record);
    *length = record->replyLength;
    return record->outcome != 0 ? 1 : 0;
}

int WINAPI NpSendCancel(const char* host) {
    // A temporary record, used only for the host check and copy, and freed before the call
    // returns.
    LanChannel* record = newHostRecord(host);
    if (record == nullptr) return 0;
    int result = 0;
    std::uint32_t address = 0;
    const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s != INVALID_SOCKET) {
        // The connection and the reset reply are each awaited at most
        // TIME x RETRY seconds.
        const Tuning tuning = readTuning();
        // Example: TIME 10 and RETRY 3 wait up to 30 s for the connection and up to 30 s more for
        // the reply.
        const std::uint64_t waitMs = std::uint64_t{tuning.timeSeconds} * tuning.retryCount * 1000u;
        const bool started =
            dottedAddress(record->host, address) && connectWithin(s, address, kServicePort, waitMs);
        if (started) {
            send(s, kResetRequest, kRequestLength, 0);
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(s, &readable);
            timeval wait = waitTime(waitMs);
            // A reply to the reset that comes in time is read and thrown away; the end request and
            // success follow either way.
            if (select(0, &readable, nullptr, nullptr, &wait) > 0) {
                char reply[kReplyLimit];
                recv(s, reply, kReplyLimit, 0);
            }
            send(s, kEndRequest, kRequestLength, 0);
            record->outcome = 1;
            result = 1;
        }
        closeSocketFully(s);
        if (result) Sleep(kCancelPauseMs);
    }
    delete record;
    return result;
}

int WINAPI NpSendICMP(const char* host) {
    LanChannel* record = newHostRecord(host);
    if (record == nullptr) return 0;
    using CreateFn = HANDLE(WINAPI*)();
    using CloseFn = BOOL(WINAPI*)(HANDLE);
    using SendFn = DWORD(WINAPI*)(HANDLE, ULONG, LPVOID, WORD, PVOID, LPVOID, DWORD, DWORD);
    int result = 0;
    // The echo functions are looked up by name from ICMP.DLL at run time and the library is freed
    // again before return.
    HMODULE library = LoadLibraryA("ICMP.DLL");
    if (library != nullptr) {
        auto create = reinterpret_cast<CreateFn>(
            reinterpret_cast<void*>(GetProcAddress(library, "IcmpCreateFile")));
        auto close = reinterpret_cast<CloseFn>(
            reinterpret_cast<void*>(GetProcAddress(library, "IcmpCloseHandle")));
        auto sendEcho = reinterpret_cast<SendFn>(
            reinterpret_cast<void*>(GetProcAddress(library, "IcmpSendEcho")));
        std::uint32_t address = 0;
        if (create != nullptr && close != nullptr && sendEcho != nullptr &&
            resolveHost(record->host, address)) {
            HANDLE echo = create();
            if (echo != INVALID_HANDLE_VALUE && echo != nullptr) {
                char data[32];
                std::memset(data, 0xA5, sizeof data);
                // One reply record, the 32 data bytes and the 8 bytes the echo
                // library wants for an error report.
                std::vector<std::uint8_t> reply(sizeof(ICMP_ECHO_REPLY) + sizeof data + 8);
                // IcmpSendEcho returns the number of replies stored; any reply within kEchoWaitMs
                // counts as reachable.
                if (sendEcho(echo, address, data, sizeof data, nullptr, reply.data(),
                             static_cast<DWORD>(reply.size()), kEchoWaitMs) > 0)
                    result = 1;
                close(echo);
            }
        }
        FreeLibrary(library);
    }
    delete record;
    return result;
}

int WINAPI NpSendICMP_Async(const char* host) {
    LanChannel* record = newHostRecord(host);
    if (record == nullptr) return 0;
    // Only the block's address is used, as part of the class name.
    auto* block = new (std::nothrow) char[1];
    if (block == nullptr) {
        delete record;
        return 0;
    }
    const std::string name =
        probeClassName(GetTickCount(), record->host, reinterpret_cast<std::uintptr_t>(block));
    int result = 0;
    if (registerHidden(name.c_str(), probeWindowProc)) {
        // Until the host reacts the probe counts as unanswered.
        record->outcome = kProbeTimedOut;
        HWND window = createHidden(name.c_str(), kHiddenClipStyle, record);
        if (window != nullptr) {
            beginProbe(window, record);
            runWindowLoop(window);
            closeRecordSocket(record);
            // 1 only when the connection was accepted or refused within kProbeWaitMs; every setup
            // failure and the timer leave a non-zero outcome.
            result = record->outcome == 0 ? 1 : 0;
        }
        // The class is removed even when no window could be made.
        UnregisterClassA(name.c_str(), windowInstance());
    }
    delete[] block;
    delete record;
    return result;
}

int WINAPI NpSendSearch(NpHandle search, NpFoundDevice* list, int, int waitSeconds, int,
                        DWORD* count) {
    LanChannel* record = fromHandle(search);
    if (record == nullptr) return 0;
    // outcome is cleared before the argument check, so a null list or count returns 0 with outcome
    // 0.
    record->outcome = 0;
    if (list == nullptr || count == nullptr) return 0;
    *count = 0;
    // Here the class name depends only on the tick.
    const std::string name = searchClassName(GetTickCount());
    std::strncpy(record->className, name.c_str(), kClassNameField - 1);
    // A failed registration returns 0 with count already 0.
    if (!registerHidden(record->className, searchWindowProc)) return 0;
    // The context lives on this stack frame, which is enough because the window and its loop end
    // before the function returns.
    SearchContext context{record, list, waitSeconds, count};
    HWND window = createHidden(record->className, kHiddenStyle, &context);
    if (window != nullptr) {
        beginSearch(window, &context);
        runWindowLoop(window);
        closeRecordSocket(record);
    }
    UnregisterClassA(record->className, windowInstance());
    // 1 only when the timer fired and the scan ran.
    return record->outcome != 0 ? 1 : 0;
}

int WINAPI NpSendSearch_DHCPreq(NpHandle search, NpFoundDevice* list, DWORD listenSeconds,
                                DWORD repeat, DWORD* count) {
    LanChannel* record = fromHandle(search);
    if (record == nullptr) return 0;
    if (list == nullptr || count == nullptr) {
        record->outcome = 0;
        return 0;
    }
    // The record's TIME and RETRY are overwritten with the listen values, 0 giving 5 seconds and 1
    // repeat; the listen time itself comes from dhcpListenMs on the raw arguments.
    record->timeSeconds = listenSeconds == 0 ? 5 : listenSeconds;
    record->retryCount = repeat == 0 ? 1 : repeat;
    const std::uint64_t listenMs = dhcpListenMs(listenSeconds, repeat);
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET) {
        record->outcome = 0;
        return 0;
    }
    sockaddr_in local = ipv4Target(htonl(INADDR_ANY), kDhcpServerPort);
    bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local);
    // A blocking socket would wait past the listen time for a datagram.
    u_long on = 1;
    if (ioctlsocket(s, FIONBIO, &on) != 0) {
        record->outcome = 0;
        closeSocketFully(s);
        return 0;
    }
    const DWORD start = GetTickCount();
    std::vector<std::uint8_t> datagram(kDhcpBufferLength);
    // The difference of two 32-bit ticks stays right across the tick's wrap.
    while (static_cast<DWORD>(GetTickCount() - start) < listenMs) {
        // Cleared so that bytes of a longer earlier datagram do not show through a shorter one.
        std::memset(datagram.data(), 0, datagram.size());
        const int received =
            recv(s, reinterpret_cast<char*>(datagram.data()), static_cast<int>(datagram.size()), 0);
        if (received == SOCKET_ERROR) {
            // A datagram longer than the buffer still carries its client
            // address in its first bytes.
            const int error = WSAGetLastError();
            if (error == WSAEWOULDBLOCK) {
                Sleep(kListenPauseMs);
                continue;
            }
            if (error != WSAEMSGSIZE) {
                record->outcome = 0;
                closeSocketFully(s);
                return 0;
            }
        }
        // Only a zero-length datagram ends the listen early.
        if (received == 0) break;
        const std::size_t length =
            received > 0 ? static_cast<std::size_t>(received) : datagram.size();
        const std::string mac = dhcpClientMac(datagram.data(), length);
        // A MAC already in the list is skipped, so a client that asks repeatedly is listed once;
        // the list limit is checked last.
        if (!mac.empty() && acceptedMac(mac.c_str()) && !macListed(mac.c_str(), list, *count) &&
            *count < kMaxFoundDevices) {
            writeDeviceField(list[*count].mac, mac);
            ++*count;
        }
        // The pause follows every datagram, so at most about ten are taken per second.
        Sleep(kListenPauseMs);
    }
    closeSocketFully(s);
    // Running out the listen time counts as success, even with no device found.
    record->outcome = 1;
    return 1;
}

}  // extern "C"
