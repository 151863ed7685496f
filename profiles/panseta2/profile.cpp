#include "settings/catalogues.h"
#include "settings/profile.h"

namespace panset {

const ModelProfile& profilePanseta2() {
    static const ModelProfile profile{
        "PANSETA2",
        "panseta2",
        "TR5100Ace",
        "PANSET for TR5100Ace ",
        "PANSET for TR5100Ace",
        "Printer Utility\nPANSET for TR5100Ace V1.0.1.0\n\n\n",
        "PANSETA2.CHM",
        "c:\\panseta2.log",
        {{"Korvent TR5100Ace", 16}, {"KORVENT TR5100AceN", 16}},
        {{"TR5100-E", 16}},
        {"01A", "02B", "03C", "04D"},
        true,
        false,
        {"a2f", "a2c"},
        {"A2F(*.a2f)", "A2C(*.a2c)"},
        {"tr51ace.ini", "tr51acel.ini"},
        "nplink.dll",
        "Np",
        "PXWATCH",
        " RemotePanel Connection MapFile",
        "NXPR TCP/IP Port",
        &cataloguePanseta2(),
        "Defaulting (&D)",
        "requireAdministrator",
        {{1, 0, 1, 0}, "1.0.1.0", "PANSETA2", "PANSET for TR5100Ace"},
        false,
        16,
        "Copyright (C) 2026 Korvent Corporation",
    };
    return profile;
}

}  // namespace panset
