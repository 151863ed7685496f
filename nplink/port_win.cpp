// The port channel exports over Winsock: TCP 9100 to the print server.
#include "nplink/library_win.h"

#include "nplink/lan_channel.h"
#include "nplink/wire.h"

namespace nplink {
namespace {

SOCKET asSocket(std::intptr_t value) { return static_cast<SOCKET>(value); }

class WinsockIo : public ChannelIo {
  public:
    std::intptr_t openStream(int& error) override {
        const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (s == INVALID_SOCKET) {
            error = WSAGetLastError();
            return kNoSocket;
        }
        return static_cast<std::intptr_t>(s);
    }
    int setNonBlocking(std::intptr_t s, int& error) override {
        u_long on = 1;
        if (ioctlsocket(asSocket(s), FIONBIO, &on) != 0) {
            error = WSAGetLastError();
            return -1;
        }
        return 0;
    }
    int startConnect(std::intptr_t s, std::uint32_t address, std::uint16_t port,
                     int& error) override {
        sockaddr_in target = ipv4Target(address, port);
        if (connect(asSocket(s), reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
            error = WSAGetLastError();
            return -1;
        }
        return 0;
    }
    int waitConnected(std::intptr_t s, std::uint32_t waitMs, int& error) override {
        // A refused connection shows in the exception set: it ends the wait
        // at once with the socket's error instead of waiting out the cycles.
        fd_set writable;
        fd_set failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(asSocket(s), &writable);
        FD_SET(asSocket(s), &failed);
        timeval wait = waitTime(waitMs);
        const int ready = select(0, nullptr, &writable, &failed, &wait);
        if (ready == SOCKET_ERROR) {
            error = WSAGetLastError();
            return -1;
        }
        if (FD_ISSET(asSocket(s), &failed)) {
            int code = 0;
            int size = sizeof code;
            getsockopt(asSocket(s), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&code), &size);
            error = code != 0 ? code : WSAECONNREFUSED;
            return -1;
        }
        return FD_ISSET(asSocket(s), &writable) ? 1 : 0;
    }
    int send(std::intptr_t s, const char* data, int length, int& error) override {
        const int count = ::send(asSocket(s), data, length, 0);
        if (count == SOCKET_ERROR) {
            error = WSAGetLastError();
            return -1;
        }
        return count;
    }
    int receive(std::intptr_t s, char* buffer, int size, int& error) override {
        const int count = recv(asSocket(s), buffer, size, 0);
        if (count == SOCKET_ERROR) {
            error = WSAGetLastError();
            return -1;
        }
        return count;
    }
    void shutdownSending(std::intptr_t s) override { shutdown(asSocket(s), SD_SEND); }
    void shutdownBoth(std::intptr_t s) override { shutdown(asSocket(s), SD_BOTH); }
    int closeSocket(std::intptr_t s, int& error) override {
        if (closesocket(asSocket(s)) != 0) {
            error = WSAGetLastError();
            return -1;
        }
        return 0;
    }
    void takeGate(void* gate) override { WaitForSingleObject(static_cast<HANDLE>(gate), INFINITE); }
    void giveGate(void* gate) override { ReleaseSemaphore(static_cast<HANDLE>(gate), 1, nullptr); }
    std::uint64_t nowMs() override { return GetTickCount64(); }
    void pause(std::uint32_t ms) override { Sleep(ms); }
};

void freePortRecord(LanChannel* record) {
    if (record->sendGate != nullptr) CloseHandle(static_cast<HANDLE>(record->sendGate));
    if (record->receiveGate != nullptr) CloseHandle(static_cast<HANDLE>(record->receiveGate));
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
    LanChannel* record = newHostRecord(host);
    if (record == nullptr) return NP_INVALID_HANDLE;
    const Tuning tuning = readTuning();
    record->sendGate = CreateSemaphoreA(nullptr, 1, 1, nullptr);
    record->receiveGate = CreateSemaphoreA(nullptr, 1, 1, nullptr);
    record->socket = kNoSocket;
    record->timeSeconds = tuning.timeSeconds;
    record->retryCount = tuning.retryCount;
    record->openCycles = tuning.openCycles;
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
