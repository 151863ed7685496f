// Waits of the user-interface thread that keep its windows answering: the
// fixed pauses of a conversation and the LAN library's own waits last just
// as long, but meanwhile the windows repaint, their timers run and messages
// sent from other threads get their answer. Input and posted messages stay
// queued until the wait is over, so no command can start in the middle of
// another.
#pragma once

#include <windows.h>

#include <functional>

namespace panset {

// Waits until `object` is signalled (true; a mutex is then owned) or
// `milliseconds` have passed (false). A null object waits the whole time;
// INFINITE waits for the object alone.
bool WaitAnswering(HANDLE object, DWORD milliseconds);

// Sleep(milliseconds), answering as above.
inline void SleepAnswering(DWORD milliseconds) { WaitAnswering(nullptr, milliseconds); }

// Runs `work` on a short-lived thread of its own and waits for its end,
// answering as above. `work` must touch no window of the calling thread.
void RunAnswering(const std::function<void()>& work);

}  // namespace panset
