/*
 * Binds the LAN library named by the model profile and calls its entry points, each blocking call
 * (load, startup, open, write, read, close, cleanup, free) running on a short-lived thread through
 * RunAnswering while the windows keep answering. load must succeed before any other call. It keeps
 * each entry point as a raw FARPROC and casts it to the matching nplink signature only when
 * calling. unload clears every pointer, so a later load binds afresh.
 */
#include "link/lan_library_win.h"

#include <string>

#include "nplink/nplink.h"
#include "link/answering_wait_win.h"

namespace panset {

namespace {

// The library's entry points, shaped as nplink's (lxlink32 shapes them alike).
using StartupFn = decltype(&NpStartup);
using CleanupFn = decltype(&NpCleanup);
using OpenPortFn = decltype(&NpOpenPort);
using ReadPortFn = decltype(&NpReadPort);
using WritePortFn = decltype(&NpWritePort);
using ClosePortFn = decltype(&NpClosePort);
using GetErrorFn = decltype(&NpGetError);

// The round trip through void* turns the FARPROC into the typed function pointer Fn.
template <typename Fn>
Fn as(FARPROC proc) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(proc));
}

}  // namespace

bool LoadedLanLibrary::load() {
    HMODULE module = nullptr;
    // The lambda writes module by reference. It is read only after RunAnswering returns, which
    // waits for the worker thread's end or runs the lambda inline when no thread can be made.
    RunAnswering([&] { module = ::LoadLibraryA(profile_.lan.library.c_str()); });
    module_ = module;
    if (module_ == nullptr) return false;
    // Each name is the prefix plus the base, for example "Np" and "OpenPort" give "NpOpenPort".
    // Any missing name unloads the module and fails, so no half-bound library stays loaded.
    for (const std::string& base : profile_.lan.entryNames) {
        const std::string name = profile_.lan.entryPrefix + base;
        FARPROC proc = ::GetProcAddress(module_, name.c_str());
        if (proc == nullptr) {
            unload();
            return false;
        }
        // A base outside these seven is looked up but kept nowhere. A base absent from entryNames
        // leaves its pointer null.
        if (base == "Startup") startup_ = proc;
        if (base == "Cleanup") cleanup_ = proc;
        if (base == "OpenPort") openPort_ = proc;
        if (base == "ClosePort") closePort_ = proc;
        if (base == "ReadPort") readPort_ = proc;
        if (base == "WritePort") writePort_ = proc;
        if (base == "GetError") getError_ = proc;
    }
    return true;
}

// The library's start-up and clean-up of the network layer may also wait.
bool LoadedLanLibrary::startup() {
    int started = 0;
    RunAnswering([&] { started = as<StartupFn>(startup_)(instance_); });
    return started != 0;
}

// The calls that wait on the network run on a thread of their own while the
// windows keep answering.
std::intptr_t LoadedLanLibrary::openPort(const std::string& address) {
    // -1 is the value LanLink::start treats as no response.
    std::intptr_t port = -1;
    RunAnswering([&] { port = as<OpenPortFn>(openPort_)(address.c_str()); });
    return port;
}

bool LoadedLanLibrary::writePort(std::intptr_t port, const std::uint8_t* bytes, std::size_t count) {
    // Larger counts are refused before the library is reached, which keeps the cast to int in
    // range.
    if (count > 65535) return false;
    DWORD written = 0;
    int sent = 0;
    RunAnswering([&] {
        sent = as<WritePortFn>(writePort_)(port, reinterpret_cast<const char*>(bytes),
                                           static_cast<int>(count), &written);
    });
    return sent != 0;
}

bool LoadedLanLibrary::readPort(std::intptr_t port, std::uint8_t* buffer, std::size_t capacity,
                                std::size_t& received) {
    int count = 0;
    int ok = 0;
    RunAnswering([&] {
        ok = as<ReadPortFn>(readPort_)(port, reinterpret_cast<char*>(buffer),
                                       static_cast<int>(capacity), &count);
    });
    // A negative count becomes zero. received is set whether or not the read succeeded.
    received = count < 0 ? 0 : static_cast<std::size_t>(count);
    return ok != 0;
}

// Called directly on the calling thread, and its result is ignored.
void LoadedLanLibrary::getError(std::intptr_t port) { as<GetErrorFn>(getError_)(port); }

bool LoadedLanLibrary::closePort(std::intptr_t port) {
    int closed = 0;
    RunAnswering([&] { closed = as<ClosePortFn>(closePort_)(port); });
    return closed != 0;
}

bool LoadedLanLibrary::cleanup() {
    int cleaned = 0;
    RunAnswering([&] { cleaned = as<CleanupFn>(cleanup_)(); });
    return cleaned != 0;
}

bool LoadedLanLibrary::unload() {
    // Returns true when nothing is loaded, so a repeated unload, including the destructor's, is
    // harmless.
    if (module_ == nullptr) return true;
    bool freed = false;
    HMODULE module = module_;
    RunAnswering([&] { freed = ::FreeLibrary(module) != 0; });
    module_ = nullptr;
    startup_ = cleanup_ = openPort_ = closePort_ = readPort_ = writePort_ = getError_ = nullptr;
    return freed;
}

}  // namespace panset
