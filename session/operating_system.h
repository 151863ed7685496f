// What the operating system decides for the spooler calls and the names of
// the objects shared with the port monitor.
#pragma once

namespace panset {

struct OsDecision {
    bool useWideSpooler;
    bool useGlobalNames;
};

// `isNt`: the NT platform; `major`: its major version; `wow64`: the process
// runs under the 32-bit layer of 64-bit Windows.
OsDecision classifyOperatingSystem(bool isNt, unsigned major, bool wow64);

}  // namespace panset
