#include "settings/catalogues.h"
#include "settings/profile.h"

namespace panset {

const ModelProfile& profilePanset() {
    static const ModelProfile profile{
        "PANSET",
        "panset",
        "TR2950+ and TR2850+",
        "PANSET",
        "PANSET",
        "Printer Utility\nPANSET  V2.03\n\n\n",
        "PANSET.CHM",
        "c:\\panset.log",
        {{"Korvent TR2850+", 17}, {"Korvent TR2950+", 19}},
        {{"TR2850+ ", 17}, {"TR2950+ ", 19}},
        {"01A", "02B", "03C", "04D", "05E", "06F", "07G"},
        false,
        false,
        {"c1f", "c1f"},
        {"C1F(*.c1f)", "C1F(*.c1f)"},
        {"panset.ini", "panset.ini"},
        "lxlink32.dll",
        "Lx",
        "ZEB",
        "_RemotePanel LM Connection MapFile",
        "",
        &cataloguePanset(),
        "Initializing (&I)",
        "requireAdministrator",
        {{2, 0, 3, 0}, "2.0.3.0", "PANSET", "PANSET for TR2950+/TR2850+"},
        true,
        19,
        "Copyright (C) 2026 Korvent Corporation",
    };
    return profile;
}

}  // namespace panset
