// A function of a loaded library looked up by name.
#pragma once

#include <windows.h>

namespace panset {

// Null when the library or the function is absent.
template <typename Function>
Function procAddress(HMODULE library, const char* name) {
    // Through void(*)(): the one function pointer type any other may be cast from.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

}  // namespace panset
