#include "settings/catalogues.h"
#include "settings/profile.h"

namespace panset {

const ModelProfile& profilePansetb2() {
    static const ModelProfile profile{
        "PANSETB2",
        "pansetb2",
        "TR5300Ace",
        "PANSET for TR5300Ace ",
        "PANSET for TR5300Ace",
        "Printer Utility\nPANSET for TR5300Ace V1.0.1.0\n\n\n",
        "PANSETB2.CHM",
        "c:\\pansetb2.log",
        {{"Korvent TR5300Ace", 16}, {"KORVENT TR5300AceN", 16}},
        {{"TR5300-E", 16}},
        {"01A", "02B", "03C", "04D", "05E"},
        true,
        true,
        {"b2f", "b2c"},
        {"B2F(*.b2f)", "B2C(*.b2c)"},
        {"tr53ace.ini", "tr53acel.ini"},
        "nplink.dll",
        "Np",
        "PYWATCH",
        " RemotePanel Connection MapFile",
        "NXPR TCP/IP Port",
        &cataloguePansetb2(),
        "Defaulting (&D)",
        "requireAdministrator",
        {{1, 0, 1, 0}, "1.0.1.0", "PANSETB2", "PANSET for TR5300Ace"},
        false,
        16,
        "Copyright (C) 2026 Korvent Corporation",
    };
    return profile;
}

}  // namespace panset
