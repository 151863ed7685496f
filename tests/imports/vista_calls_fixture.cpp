// An image built as code for Windows Vista would be: it imports
// InitializeSRWLock and WSAPoll, which Windows XP lacks. The import check
// must refuse it.
#undef _WIN32_WINNT
#undef WINVER
#define _WIN32_WINNT 0x0600
#define WINVER 0x0600
#include <winsock2.h>
#include <windows.h>

int main() {
    SRWLOCK lock;
    InitializeSRWLock(&lock);
    WSAPOLLFD socketToWaitFor{};
    socketToWaitFor.fd = INVALID_SOCKET;
    return WSAPoll(&socketToWaitFor, 1, 0);
}
