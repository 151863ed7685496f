// The port channel exports over Winsock: TCP 9100 to the print server.
#include "nplink/library_win.h"

#include "nplink/lan_channel.h"
#include "nplink/wire.h"

namespace nplink {
namespace {

void freePortRecord(LanChannel* record) {
    deleteGate(record->sendGate);
    deleteGate(record->receiveGate);
    delete record;
}

// The checks common to the data calls: a null handle gives 0; a null buffer
// or out argument, or a negative size, sets outcome 0 and gives 0 (the out
// argument is cleared first when there is one).
template <typename Out>
LanChannel* checkedData(NpHandle handle, const void* buffer, Out* out, int size) {
    LanChannel* record = fromHandle(handle);
    if (record == nullptr) return nullptr;
    if (buffer == nullptr || out == nullptr) {
        record->outcome = 0;
        return nullptr;
    }
    *out = 0;
    if (size < 0) {
        record->outcome = 0;
        return nullptr;
    }
    return record;
}

}  // namespace
}  // namespace nplink

using namespace nplink;

extern "C" {

NpHandle WINAPI NpOpenPort(const char* host) {
    LanChannel* record = newTunedRecord(host);
    if (record == nullptr) return NP_INVALID_HANDLE;
    record->sendGate = newGate();
    record->receiveGate = newGate();
    std::uint32_t address = 0;
    WinsockIo io;
    int error = 0;
    if (record->sendGate == nullptr || record->receiveGate == nullptr ||
        !resolveHost(record->host, address) ||
        !connectChannel(*record, io, address, kDataPort, error)) {
        freePortRecord(record);
        return NP_INVALID_HANDLE;
    }
    record->outcome = 0;
    return toHandle(record);
}

int WINAPI NpReadPort(NpHandle port, char* buffer, int size, int* received) {
    LanChannel* record = checkedData(port, buffer, received, size);
    if (record == nullptr) return 0;
    WinsockIo io;
    return readPort(*record, io, buffer, size, received);
}

int WINAPI NpRecvPort(NpHandle port, char* buffer, int size, int* received) {
    LanChannel* record = checkedData(port, buffer, received, size);
    if (record == nullptr) return 0;
    WinsockIo io;
    return recvPort(*record, io, buffer, size, received);
}

int WINAPI NpWritePort(NpHandle port, const char* data, int length, DWORD* written) {
    LanChannel* record = checkedData(port, data, written, length);
    if (record == nullptr) return 0;
    WinsockIo io;
    std::uint32_t count = 0;
    const int result = writePort(*record, io, data, length, &count);
    *written = count;
    return result;
}

int WINAPI NpWritePort_Async(NpHandle port, const char* data, int length, DWORD* written) {
    return NpWritePort(port, data, length, written);
}

int WINAPI NpClosePort(NpHandle port) {
    LanChannel* record = fromHandle(port);
    if (record == nullptr) return 0;
    WinsockIo io;
    const int result = closePort(*record, io);
    freePortRecord(record);
    return result;
}

}  // extern "C"
