// The LAN connection library of the build, loaded by file name for one
// conversation and bound by entry-point names.
#pragma once

#include <windows.h>

#include "link/lan_link.h"

namespace panset {

// Implements LanLibrary over a module loaded by file name. One object holds at most one module at
// a time: load binds the entry points and unload releases them.
class LoadedLanLibrary : public LanLibrary {
  public:
    LoadedLanLibrary(const ModelProfile& profile, HINSTANCE instance)
        : profile_(profile), instance_(instance) {}
    // Frees a module still loaded when the object goes.
    ~LoadedLanLibrary() override { unload(); }
    LoadedLanLibrary(const LoadedLanLibrary&) = delete;
    LoadedLanLibrary& operator=(const LoadedLanLibrary&) = delete;

    bool load() override;
    bool startup() override;
    std::intptr_t openPort(const std::string& address) override;
    bool writePort(std::intptr_t port, const std::uint8_t* bytes, std::size_t count) override;
    bool readPort(std::intptr_t port, std::uint8_t* buffer, std::size_t capacity,
                  std::size_t& received) override;
    void getError(std::intptr_t port) override;
    bool closePort(std::intptr_t port) override;
    bool cleanup() override;
    bool unload() override;

  private:
    // Held by reference, so the profile must outlive this object.
    const ModelProfile& profile_;
    HINSTANCE instance_;
    HMODULE module_ = nullptr;
    // Null until load binds them, and null again after unload.
    FARPROC startup_ = nullptr, cleanup_ = nullptr, openPort_ = nullptr, closePort_ = nullptr,
            readPort_ = nullptr, writePort_ = nullptr, getError_ = nullptr;
};

}  // namespace panset
