// The mailbox on Win32: whole-record copies under the monitor's mutex (a
// held mutex is waited for, an abandoned one taken over), and a transport
// against the monitor stand-in with and without the Global\ names.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "link/mailbox_link.h"
#include "link/mailbox_win.h"
#include "link/panel_language.h"
#include "settings/profile.h"
#include "tools/driver/link_monitor.h"
#include "tools/driver/wine_test.h"

using namespace panset;

namespace {

// Shared with the holding thread: the mutex name, how long it is held, whether it is released
// before the thread ends, and a manual-reset event set once the mutex is owned. It lives on the
// caller's stack, so the caller must join the thread before it goes out of scope.
struct Holder {
    std::string name;
    DWORD holdMs;
    bool release;
    HANDLE taken;
};

DWORD WINAPI holdMutex(LPVOID parameter) {
    auto* holder = static_cast<Holder*>(parameter);
    HANDLE mutex = CreateMutexA(nullptr, FALSE, holder->name.c_str());
    WaitForSingleObject(mutex, INFINITE);
    SetEvent(holder->taken);
    Sleep(holder->holdMs);
    if (holder->release) ReleaseMutex(mutex);
    CloseHandle(mutex);
    return 0;  // without the release the mutex is abandoned here
}

void copiesUnderAHeldOrAbandonedMutex() {
    // Two passes: first the holder releases after 1500 ms, then it ends its thread still owning
    // the mutex, so the copy must take over an abandoned mutex.
    for (bool release : {true, false}) {
        Holder holder{release ? "link test held" : "link test abandoned", 1500, release,
                      CreateEventA(nullptr, TRUE, FALSE, nullptr)};
        HANDLE thread = CreateThread(nullptr, 0, holdMutex, &holder, 0, nullptr);
        // Waiting for `taken` makes the copy start only once the mutex is owned; without it the
        // copy could win the race and the wait check would fail.
        WaitForSingleObject(holder.taken, 5000);
        char source[16] = "copied";
        char destination[16] = {};
        const DWORD start = GetTickCount();
        WCHECK(CopyUnderMailboxMutex(holder.name, destination, source, sizeof source));
        const DWORD waited = GetTickCount() - start;
        std::printf("%s mutex: copy after %lu ms\n", release ? "held" : "abandoned",
                    static_cast<unsigned long>(waited));
        // The hold is 1500 ms; 1000 ms leaves room for thread start-up and tick resolution while
        // still proving the copy waited.
        WCHECK(waited >= 1000);
        WCHECK_EQ(std::string(destination), std::string("copied"));
        // Joined before `holder` leaves scope, since the thread still reads it.
        WaitForSingleObject(thread, 5000);
        CloseHandle(thread);
        CloseHandle(holder.taken);
    }
}

// A start-up read over the named section served by the monitor stand-in.
void readsThroughTheMonitor(bool global) {
    const ModelProfile& profile = profilePanseta1();
    wtest::MonitorRun monitor = wtest::startMonitor(
        "PANSETA1", global ? "link_mailbox_global" : "link_mailbox_local", global ? "" : "--local");
    // Creating a mapping under the monitor's name opens the section the monitor already made, as
    // the next check confirms.
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        static_cast<DWORD>(kMailboxSize),
                                        mailboxMapName(profile, global).c_str());
    WCHECK(mapping != nullptr);
    WCHECK_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));  // the monitor's
    void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, kMailboxSize);
    SectionView section(mapMutexName(profile, global), view);
    SystemClock clock;
    MailboxTransport transport(section, clock, oddStatusRule(profile));
    WCHECK(transport.initialise());
    MailboxLink link(transport, nullptr);
    std::string failure;
    WCHECK(link.start(failure));
    WCHECK(link.send(kStartToken));
    // The start token goes before the query block, and the exit token ends the talk before
    // `end()`.
    WCHECK(link.send(queryBlock(profile, ReadRequest::StartUp)));
    Bytes reply;
    WCHECK(link.receive(reply));
    const std::string text(reply.begin(), reply.end());
    WCHECK(text.compare(0, 18, "?MODEL   TR5100   ") == 0);
    WCHECK(text.find("?NVRAM  ") != std::string::npos);
    WCHECK(link.send(kExitToken));
    link.end();
    // The view is unmapped only after `link.end()`, because the transport reaches the mailbox
    // through `section`, which holds this view.
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    wtest::stopMonitor(monitor);
}

}  // namespace

int main() {
    copiesUnderAHeldOrAbandonedMutex();
    // Global names first, then the monitor started with `--local` and the plain names.
    readsThroughTheMonitor(true);
    readsThroughTheMonitor(false);
    return wtest::finish();
}
