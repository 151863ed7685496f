#include "link/answering_wait_win.h"

namespace panset {

namespace {

// Limits one round of dispatching, so that a window that never validates
// cannot hold the wait.
constexpr int kMessagesPerRound = 64;

// Paints and timers only: sent messages are answered by PeekMessage itself.
void answerPaintAndTimers() {
    MSG message;
    for (int i = 0; i < kMessagesPerRound &&
                    PeekMessageA(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE | PM_NOYIELD);
         ++i) {
        DispatchMessageA(&message);
    }
    for (int i = 0; i < kMessagesPerRound &&
                    PeekMessageA(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE | PM_NOYIELD);
         ++i) {
        DispatchMessageA(&message);
    }
}

DWORD WINAPI runWork(LPVOID parameter) {
    (*static_cast<const std::function<void()>*>(parameter))();
    return 0;
}

}  // namespace

bool WaitAnswering(HANDLE object, DWORD milliseconds) {
    const bool forever = milliseconds == INFINITE && object != nullptr;
    // The 32-bit tick wraps every 49.7 days: only the time since the start
    // is ever compared.
    const DWORD start = GetTickCount();
    const DWORD count = object != nullptr ? 1 : 0;
    for (;;) {
        answerPaintAndTimers();
        DWORD left = INFINITE;
        if (!forever) {
            const DWORD elapsed = GetTickCount() - start;
            left = elapsed >= milliseconds ? 0 : milliseconds - elapsed;
        }
        const DWORD result = MsgWaitForMultipleObjects(count, &object, FALSE, left,
                                                       QS_PAINT | QS_TIMER | QS_SENDMESSAGE);
        if (count != 0 && (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED_0)) return true;
        if (result == WAIT_FAILED) {
            // Without the message wait the pause still lasts its time.
            if (count != 0) return WaitForSingleObject(object, left) != WAIT_TIMEOUT;
            Sleep(left);
            return false;
        }
        if (result == WAIT_TIMEOUT) return false;
        // A message woke the wait: answer it and wait for what is left.
    }
}

void RunAnswering(const std::function<void()>& work) {
    HANDLE thread =
        CreateThread(nullptr, 0, runWork, const_cast<std::function<void()>*>(&work), 0, nullptr);
    if (thread == nullptr) {
        work();
        return;
    }
    WaitAnswering(thread, INFINITE);
    CloseHandle(thread);
}

}  // namespace panset
