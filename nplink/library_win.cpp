// Start-up and clean-up of the network layer, the registry tuning, records
// and handles, and the calls that only touch a record.
#include "nplink/library_win.h"

#include <atomic>
#include <cstring>
#include <new>

#include "nplink/wire.h"

namespace nplink {

namespace {

// Set by NpStartup and read from any thread; windowInstance falls back to g_module while it is
// null.
std::atomic<HINSTANCE> g_instance{nullptr};
HINSTANCE g_module = nullptr;

// A null key gives the fallback, and so does a value longer than the 4-byte buffer
// (ERROR_MORE_DATA); any other status or length is left to decodeTuning.
std::uint32_t readValue(HKEY key, const char* name, std::uint32_t fallback) {
    if (key == nullptr) return fallback;
    std::uint8_t bytes[4] = {};
    DWORD length = sizeof bytes;
    const LONG status = RegQueryValueExA(key, name, nullptr, nullptr, bytes, &length);
    if (status == ERROR_MORE_DATA) return fallback;
    return decodeTuning(status == ERROR_SUCCESS, bytes, length, fallback);
}

}  // namespace

HINSTANCE windowInstance() {
    HINSTANCE instance = g_instance.load();
    return instance != nullptr ? instance : g_module;
}

// The key is opened again on every call, so a registry change shows in the next record; when it
// cannot be opened, every field gets its default.
Tuning readTuning() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\KRV_NPLINKDLL", 0, KEY_ALL_ACCESS, &key) !=
        ERROR_SUCCESS)
        key = nullptr;
    Tuning tuning;
    tuning.timeSeconds = readValue(key, "TIME", kDefaultTime);
    tuning.retryCount = readValue(key, "RETRY", kDefaultRetry);
    tuning.openCycles = readValue(key, "OPEN_TIMEOUT", kDefaultOpenTimeout);
    if (key != nullptr) RegCloseKey(key);
    return tuning;
}

LanChannel* newRecord(const char* host) {
    auto* record = new (std::nothrow) LanChannel();
    if (record == nullptr) return nullptr;
    record->instance = windowInstance();
    // At most kHostField - 1 characters are copied into the zero-filled field, so the last byte
    // stays 0 and a longer host is cut.
    if (host != nullptr) std::strncpy(record->host, host, kHostField - 1);
    return record;
}

LanChannel* newHostRecord(const char* host) {
    if (!acceptedHost(host)) return nullptr;
    return newRecord(host);
}

LanChannel* newTunedRecord(const char* host) {
    LanChannel* record = newHostRecord(host);
    if (record == nullptr) return nullptr;
    const Tuning tuning = readTuning();
    record->timeSeconds = tuning.timeSeconds;
    record->retryCount = tuning.retryCount;
    record->openCycles = tuning.openCycles;
    return record;
}

LanChannel* fromHandle(NpHandle handle) {
    // 0 and -1 give null; any other value is taken as the record's address as it stands.
    if (handle == 0 || handle == NP_INVALID_HANDLE) return nullptr;
    return reinterpret_cast<LanChannel*>(handle);
}

NpHandle toHandle(LanChannel* record) { return reinterpret_cast<NpHandle>(record); }

void runWindowLoop(HWND window) {
    MSG message;
    while (IsWindow(window)) {
        // A null window filter pumps every window of the calling thread, so other windows keep
        // working during the wait.
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0) {
            if (IsWindow(window)) DestroyWindow(window);
            // message holds WM_QUIT here, and its wParam is the exit code that is posted again.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (got < 0) {
            if (IsWindow(window)) DestroyWindow(window);
            return;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

}  // namespace nplink

using namespace nplink;

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = module;
        DisableThreadLibraryCalls(module);
    }
    return TRUE;
}

extern "C" {

int WINAPI NpStartup(HINSTANCE instance) {
    g_instance.store(instance);
    WSADATA data;
    // Only a negotiated version of exactly 1.1 is kept; anything else is undone with WSACleanup,
    // so the startup count stays balanced.
    if (WSAStartup(MAKEWORD(1, 1), &data) != 0) return 0;
    if (data.wVersion != MAKEWORD(1, 1)) {
        WSACleanup();
        return 0;
    }
    return 1;
}

int WINAPI NpCleanup(void) { return WSACleanup() == 0 ? 1 : 0; }

int WINAPI NpGetError(NpHandle handle) {
    LanChannel* record = fromHandle(handle);
    return record != nullptr ? record->outcome : 0;
}

// The flag has no effect; the call always reports success.
int WINAPI NpSetUseICMP(int) { return 1; }

NpHandle WINAPI NpOpenSearch(void) {
    LanChannel* record = newRecord(nullptr);
    return record != nullptr ? toHandle(record) : NP_INVALID_HANDLE;
}

int WINAPI NpCloseSearch(NpHandle search) {
    LanChannel* record = fromHandle(search);
    if (record == nullptr) return 0;
    delete record;
    return 1;
}

}  // extern "C"
