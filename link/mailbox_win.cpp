/*
 * Backs the mailbox with a named section shared with the port monitor. Each whole-record copy
 * opens the named mutex, waits for it, copies, then releases and closes it. MailboxSection maps
 * the section and builds the view and then the transport on it, so objects it owns refer to one
 * another. The wake-up is a one-byte RAW job sent from a detached thread, whose outcome the caller
 * never learns.
 */
#include "link/mailbox_win.h"

#include <winspool.h>

#include <cstring>
#include <memory>

namespace panset {

namespace {
constexpr DWORD kMutexSliceMs = 1000;
constexpr int kMutexSlices = 60;  // the mutex wait ends after 60 s
}  // namespace

bool CopyUnderMailboxMutex(const std::string& mutexName, void* destination, const void* source,
                           std::size_t count) {
    // Opened or created for each copy without taking ownership, so no mutex handle is kept between
    // copies.
    HANDLE mutex = ::CreateMutexA(nullptr, FALSE, mutexName.c_str());
    if (mutex == nullptr) return false;
    bool owned = false;
    // Sixty waits of 1000 ms each, stopping at the first one that gets the mutex.
    for (int slice = 0; slice < kMutexSlices && !owned; ++slice) {
        owned = WaitAnswering(mutex, kMutexSliceMs);
    }
    if (owned) {
        std::memcpy(destination, source, count);
        ::ReleaseMutex(mutex);
    }
    ::CloseHandle(mutex);
    return owned;
}

bool SectionView::copyIn(const MailboxRecord& record) {
    return CopyUnderMailboxMutex(mutexName_, view_, record.raw(), kMailboxSize);
}

bool SectionView::copyOut(MailboxRecord& record) {
    return CopyUnderMailboxMutex(mutexName_, record.raw(), view_, kMailboxSize);
}

namespace {

struct WakeUpJob {
    std::string printerName;
    std::wstring printerNameWide;
    bool wide;
    std::string documentName;
};

DWORD WINAPI RunWakeUpJob(LPVOID parameter) {
    // Takes ownership of the job handed over by StartWakeUpJob, so it is freed on every return
    // path.
    std::unique_ptr<WakeUpJob> job(static_cast<WakeUpJob*>(parameter));
    BYTE wakeByte = 0x18;
    DWORD written = 0;
    // The spooler's answers are not examined: a job that cannot start only
    // leaves the monitor asleep, and the requests then end by time-out.
    if (job->wide) {
        HANDLE printer = nullptr;
        if (::OpenPrinterW(const_cast<LPWSTR>(job->printerNameWide.c_str()), &printer, nullptr)) {
            // Each byte of the document name becomes one wide character.
            std::wstring document(job->documentName.begin(), job->documentName.end());
            std::wstring type = L"RAW";
            DOC_INFO_1W info{const_cast<LPWSTR>(document.c_str()), nullptr,
                             const_cast<LPWSTR>(type.c_str())};
            ::StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&info));
            ::WritePrinter(printer, &wakeByte, 1, &written);
            ::EndDocPrinter(printer);
            ::ClosePrinter(printer);
        }
    } else {
        HANDLE printer = nullptr;
        if (::OpenPrinterA(const_cast<LPSTR>(job->printerName.c_str()), &printer, nullptr)) {
            char type[] = "RAW";
            DOC_INFO_1A info{const_cast<LPSTR>(job->documentName.c_str()), nullptr, type};
            ::StartDocPrinterA(printer, 1, reinterpret_cast<LPBYTE>(&info));
            ::WritePrinter(printer, &wakeByte, 1, &written);
            ::EndDocPrinter(printer);
            ::ClosePrinter(printer);
        }
    }
    return 0;
}

}  // namespace

void StartWakeUpJob(const std::string& printerName, const std::wstring& printerNameWide, bool wide,
                    const std::string& documentName) {
    // On the heap because the thread outlives this call; the thread frees it, or this function
    // does when no thread starts.
    auto* job = new WakeUpJob{printerName, printerNameWide, wide, documentName};
    HANDLE thread = ::CreateThread(nullptr, 0, RunWakeUpJob, job, 0, nullptr);
    if (thread == nullptr) {
        delete job;
        return;
    }
    ::CloseHandle(thread);
}

bool MailboxSection::open(const ModelProfile& profile, bool globalNames, Clock& clock) {
    // A second open keeps the existing mapping whatever profile is passed.
    if (isOpen()) return true;
    const std::string name = mailboxMapName(profile, globalNames);
    // INVALID_HANDLE_VALUE asks for a section backed by the paging file; a section of that name
    // that already exists is opened instead.
    HANDLE mapping = ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                          static_cast<DWORD>(kMailboxSize), name.c_str());
    if (mapping == nullptr) return false;
    void* view = ::MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, kMailboxSize);
    if (view == nullptr) {
        ::CloseHandle(mapping);
        return false;
    }
    mapping_ = mapping;
    view_ = view;
    // The view must exist before the transport, which keeps a reference to it.
    section_ = std::make_unique<SectionView>(mapMutexName(profile, globalNames), view);
    transport_ = std::make_unique<MailboxTransport>(*section_, clock, oddStatusRule(profile));
    transport_->initialise();
    return true;
}

void MailboxSection::close() {
    // Reset in the reverse order of open, since the transport refers to the view and the view to
    // the mapped memory.
    transport_.reset();
    section_.reset();
    if (view_ != nullptr) ::UnmapViewOfFile(view_);
    if (mapping_ != nullptr) ::CloseHandle(mapping_);
    view_ = nullptr;
    mapping_ = nullptr;
}

}  // namespace panset
