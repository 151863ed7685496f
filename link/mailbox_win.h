// The mailbox on Win32: the named section and mutex shared with the port
// monitor, and the wake-up job that rouses it.
#pragma once

#include <windows.h>

#include <string>

#include "link/answering_wait_win.h"
#include "link/mailbox.h"

namespace panset {

// Copies `count` bytes under the named mutex, waiting for it in 1000 ms
// slices; false when it could not be had within 60 s.
bool CopyUnderMailboxMutex(const std::string& mutexName, void* destination, const void* source,
                           std::size_t count);

// The shared view of one section, copied whole under the mutex.
class SectionView : public MailboxView {
  public:
    SectionView(std::string mutexName, void* view)
        : mutexName_(std::move(mutexName)), view_(view) {}
    bool copyIn(const MailboxRecord& record) override;
    bool copyOut(MailboxRecord& record) override;

  private:
    std::string mutexName_;
    void* view_;
};

// The pauses keep the calling thread's windows answering.
class SystemClock : public Clock {
  public:
    void sleep(int milliseconds) override {
        SleepAnswering(milliseconds > 0 ? static_cast<DWORD>(milliseconds) : 0);
    }
    std::int64_t nowMilliseconds() override {
        return static_cast<std::int64_t>(::GetTickCount64());
    }
};

// Starts the one-byte RAW job on a thread of its own and returns at once.
void StartWakeUpJob(const std::string& printerName, const std::wstring& printerNameWide, bool wide,
                    const std::string& documentName);

}  // namespace panset
