// nplink.dll, the LAN connection library: raw TCP data channels to print
// servers (port 9100), the device-ID query and reset over the device service
// (port 9200), the search for print servers and reachability probes.
//
// Every function is __stdcall with an undecorated exported name; callers load
// the library by file name and bind the 21 names with GetProcAddress. Buffers
// stay owned by the caller; records behind the handles are created and freed
// by the library.
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// A handle is the address of the library's record: pointer-sized, so 32-bit
// in the i686 library. -1 is the invalid handle; an open never returns 0.
typedef INT_PTR NpHandle;
#define NP_INVALID_HANDLE ((NpHandle)-1)

// One entry of the result list of the search calls (96 bytes).
typedef struct NpFoundDevice {
    char address[32];  // IPv4 address in dotted form (NpSendSearch only)
    char mac[32];      // "%02X:%02X:%02X:%02X:%02X:%02X"
    char unused[32];
} NpFoundDevice;

// The search calls write at most this many entries into the caller's list.
#define NP_MAX_FOUND_DEVICES 64

#ifdef NPLINK_BUILDING
#define NPLINK_API
#else
#define NPLINK_API __declspec(dllimport)
#endif

NPLINK_API int WINAPI NpStartup(HINSTANCE instance);
NPLINK_API int WINAPI NpCleanup(void);
NPLINK_API NpHandle WINAPI NpOpenPort(const char* host);
NPLINK_API int WINAPI NpReadPort(NpHandle port, char* buffer, int size, int* received);
NPLINK_API int WINAPI NpWritePort_Async(NpHandle port, const char* data, int length,
                                        DWORD* written);
NPLINK_API int WINAPI NpClosePort(NpHandle port);
NPLINK_API NpHandle WINAPI NpOpenStatus(const char* host);
NPLINK_API int WINAPI NpCloseStatus(NpHandle status);
NPLINK_API int WINAPI NpGetStatus(NpHandle status, char* buffer, int capacity, int* length);
NPLINK_API int WINAPI NpGetDeviceID(NpHandle status, char* buffer, int capacity, int* length);
NPLINK_API NpHandle WINAPI NpOpenSearch(void);
NPLINK_API int WINAPI NpCloseSearch(NpHandle search);
NPLINK_API int WINAPI NpSendSearch(NpHandle search, NpFoundDevice* list, int ignored1,
                                   int waitSeconds, int ignored2, DWORD* count);
NPLINK_API int WINAPI NpGetError(NpHandle handle);
NPLINK_API int WINAPI NpSendCancel(const char* host);
NPLINK_API int WINAPI NpSetUseICMP(int flag);
NPLINK_API int WINAPI NpSendICMP_Async(const char* host);
NPLINK_API int WINAPI NpRecvPort(NpHandle port, char* buffer, int size, int* received);
NPLINK_API int WINAPI NpWritePort(NpHandle port, const char* data, int length, DWORD* written);
NPLINK_API int WINAPI NpSendICMP(const char* host);
NPLINK_API int WINAPI NpSendSearch_DHCPreq(NpHandle search, NpFoundDevice* list,
                                           DWORD listenSeconds, DWORD repeat, DWORD* count);

// Types of the entry points for callers that bind by name.
typedef int(WINAPI* NpStartupFn)(HINSTANCE);
typedef int(WINAPI* NpCleanupFn)(void);
typedef NpHandle(WINAPI* NpOpenPortFn)(const char*);
typedef int(WINAPI* NpReadPortFn)(NpHandle, char*, int, int*);
typedef int(WINAPI* NpWritePortFn)(NpHandle, const char*, int, DWORD*);
typedef int(WINAPI* NpClosePortFn)(NpHandle);
typedef NpHandle(WINAPI* NpOpenStatusFn)(const char*);
typedef int(WINAPI* NpCloseStatusFn)(NpHandle);
typedef int(WINAPI* NpGetStatusFn)(NpHandle, char*, int, int*);
typedef NpHandle(WINAPI* NpOpenSearchFn)(void);
typedef int(WINAPI* NpCloseSearchFn)(NpHandle);
typedef int(WINAPI* NpSendSearchFn)(NpHandle, NpFoundDevice*, int, int, int, DWORD*);
typedef int(WINAPI* NpGetErrorFn)(NpHandle);
typedef int(WINAPI* NpHostCallFn)(const char*);
typedef int(WINAPI* NpSetUseICMPFn)(int);
typedef int(WINAPI* NpSendSearchDhcpFn)(NpHandle, NpFoundDevice*, DWORD, DWORD, DWORD*);

#ifdef __cplusplus
}
#endif
