// The mailbox on Win32: the named section and mutex shared with the port
// monitor, and the wake-up job that rouses it.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "link/answering_wait_win.h"
#include "link/mailbox.h"
#include "runtime/wrapping_tick.h"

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

// The pauses keep the calling thread's windows answering. The time is the
// system's 32-bit tick with its wraps counted (Windows XP has no other), and
// any thread may read it.
class SystemClock : public Clock {
  public:
    void sleep(int milliseconds) override {
        SleepAnswering(milliseconds > 0 ? static_cast<DWORD>(milliseconds) : 0);
    }
    std::int64_t nowMilliseconds() override {
        return static_cast<std::int64_t>(
            extendedTick(ticks_, [] { return static_cast<std::uint32_t>(::GetTickCount()); }));
    }

  private:
    TickState ticks_{0};
};

// The profile's named section shared with the port monitor, mapped for as
// long as this lives, and the transport over it.
class MailboxSection {
  public:
    MailboxSection() = default;
    MailboxSection(const MailboxSection&) = delete;
    MailboxSection& operator=(const MailboxSection&) = delete;
    ~MailboxSection() { close(); }
    // Creates or opens the section and maps it; false when either fails.
    bool open(const ModelProfile& profile, bool globalNames, Clock& clock);
    bool isOpen() const { return transport_ != nullptr; }
    MailboxTransport& transport() { return *transport_; }
    void close();

  private:
    HANDLE mapping_ = nullptr;
    void* view_ = nullptr;
    std::unique_ptr<SectionView> section_;
    std::unique_ptr<MailboxTransport> transport_;  // holds the request buffer
};

// Starts the one-byte RAW job on a thread of its own and returns at once.
void StartWakeUpJob(const std::string& printerName, const std::wstring& printerNameWide, bool wide,
                    const std::string& documentName);

}  // namespace panset
