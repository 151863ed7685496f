// lxlink32.dll, a stand-in for the older LAN connection library of PANSET,
// PANSETB1 and PANSETA1, which is not part of this project. It offers the 17
// Lx names the programs bind, all __stdcall and undecorated. The seven the
// programs call carry their bytes unchanged over a raw TCP connection to the
// print server's port 9100, with the same bounded loops as nplink's data
// channel (8 s time-out of reads and writes, one second for the connection;
// its close skips nplink's grace for other threads' calls, which the programs
// never make); the other ten exist and report failure.
#include <winsock2.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <new>

#include "nplink/lan_channel.h"
#include "nplink/socket_win.h"
#include "nplink/wire.h"

namespace {

using nplink::LanChannel;

typedef INT_PTR LxHandle;
constexpr LxHandle kInvalidHandle = -1;

LanChannel* fromHandle(LxHandle handle) {
    if (handle == 0 || handle == kInvalidHandle) return nullptr;
    return reinterpret_cast<LanChannel*>(handle);
}

void freeRecord(LanChannel* record) {
    nplink::deleteGate(record->sendGate);
    nplink::deleteGate(record->receiveGate);
    delete record;
}

}  // namespace

extern "C" {

int WINAPI LxStartup(HINSTANCE) {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0 ? 1 : 0;
}

int WINAPI LxCleanup(void) { return WSACleanup() == 0 ? 1 : 0; }

// The address is a dotted IPv4 text (the stand-in looks up no host names);
// -1 for any other text, and when nothing answers on port 9100 within a
// second.
LxHandle WINAPI LxOpenPort(const char* address) {
    if (!nplink::acceptedHost(address)) return kInvalidHandle;
    auto* record = new (std::nothrow) LanChannel();
    if (record == nullptr) return kInvalidHandle;
    std::strncpy(record->host, address, nplink::kHostField - 1);
    record->timeSeconds = nplink::kDefaultTime;
    record->retryCount = nplink::kDefaultRetry;
    record->openCycles = nplink::kDefaultOpenTimeout;
    record->sendGate = nplink::newGate();
    record->receiveGate = nplink::newGate();
    std::uint32_t target = 0;
    nplink::WinsockIo io;
    int error = 0;
    if (record->sendGate == nullptr || record->receiveGate == nullptr ||
        !nplink::dottedAddress(record->host, target) ||
        !nplink::connectChannel(*record, io, target, nplink::kDataPort, error)) {
        freeRecord(record);
        return kInvalidHandle;
    }
    return reinterpret_cast<LxHandle>(record);
}

int WINAPI LxClosePort(LxHandle port) {
    LanChannel* record = fromHandle(port);
    if (record == nullptr) return 0;
    // The programs read, write and close on one thread, one call after the
    // other: no call can still be running, so the close needs no grace.
    nplink::WinsockIo io;
    const int result = nplink::closePort(*record, io, 0);
    freeRecord(record);
    return result;
}

// Returns as soon as some bytes are there (1 with their count), 1 with no
// bytes when the print server closed its side or sent nothing for 8 s, 0 on
// a socket error.
int WINAPI LxReadPort(LxHandle port, char* buffer, int size, int* received) {
    LanChannel* record = fromHandle(port);
    if (record == nullptr || buffer == nullptr || received == nullptr || size < 0) return 0;
    *received = 0;
    nplink::WinsockIo io;
    return nplink::readPort(*record, io, buffer, size, received);
}

// 1 when every byte was sent; 0 on a socket error or after 8 s without
// progress. The out count tells how many bytes went out.
int WINAPI LxWritePort(LxHandle port, const char* data, int length, DWORD* written) {
    LanChannel* record = fromHandle(port);
    if (record == nullptr || data == nullptr || written == nullptr || length < 0) return 0;
    *written = 0;
    nplink::WinsockIo io;
    std::uint32_t count = 0;
    const int result = nplink::writePort(*record, io, data, length, &count);
    *written = count;
    return result;
}

// The Windows socket error that ended the last call (10060 for a time-out).
int WINAPI LxGetError(LxHandle port) {
    LanChannel* record = fromHandle(port);
    return record != nullptr ? record->outcome : 0;
}

// Not offered by the stand-in: the programs bind these names but never call
// them.
LxHandle WINAPI LxOpenStatus(const char*) { return kInvalidHandle; }
int WINAPI LxCloseStatus(LxHandle) { return 0; }
int WINAPI LxGetStatus(LxHandle, char*, int, int*) { return 0; }
int WINAPI LxGetDeviceID(LxHandle, char*, int, int*) { return 0; }
LxHandle WINAPI LxOpenSearch(void) { return kInvalidHandle; }
int WINAPI LxCloseSearch(LxHandle) { return 0; }
int WINAPI LxSendSearch(LxHandle, void*, int, int, int, DWORD*) { return 0; }
int WINAPI LxSetUseICMP(int) { return 0; }
int WINAPI LxSendCancel(const char*) { return 0; }
int WINAPI LxSendICMP(const char*) { return 0; }

}  // extern "C"
