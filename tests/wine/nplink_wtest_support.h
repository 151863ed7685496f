// Shared by the nplink test programs: the library bound by name as the
// programs bind it, the registry tuning of the test prefix, a clock.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "nplink/nplink.h"
#include "support/wine_test.h"

namespace nptest {

// Holds the loaded module and one typed pointer per export, 21 in all, each nullptr until load
// binds it. getStatus and getDeviceId share a type, as do sendCancel, sendIcmpAsync and sendIcmp.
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
        // Converts the FARPROC through void* to the typed pointer. A missing export is recorded as
        // a failure, and binding goes on so that every missing name is reported.
        fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
        if (fn == nullptr) ::wtest::fail(__FILE__, __LINE__, std::string("no export ") + name);
    }

    // Loads nplink.dll by file name beside the test program and binds all
    // 21 names; false when the library or a name is missing.
    bool load() {
        module = LoadLibraryA("nplink.dll");
        if (module == nullptr) return false;
        // load returns true only when no bind added a failure. The module stays loaded even when a
        // name is missing.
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
};

// Sets the tuning values of HKCU\Software\KRV_NPLINKDLL; 0 leaves a value
// out. clearTuning() removes the key.
inline void clearTuning() { RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\KRV_NPLINKDLL"); }

// Clears the key first, so values from an earlier test never carry over. For example, setTuning(1,
// 2, 0) writes TIME 1 and RETRY 2 and no OPEN_TIMEOUT.
inline void setTuning(DWORD time, DWORD retry, DWORD openTimeout) {
    clearTuning();
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\KRV_NPLINKDLL", 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
        ::wtest::fail(__FILE__, __LINE__, "cannot create the tuning key");
        return;
    }
    // Only nonzero arguments are written.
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

// Milliseconds since system start, from a counter that does not wrap in practice. The tests use
// only differences between two readings.
inline std::uint64_t nowMs() { return GetTickCount64(); }

}  // namespace nptest
