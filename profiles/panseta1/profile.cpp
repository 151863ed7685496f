#include "settings/catalogues.h"
#include "settings/profile.h"

namespace panset {

const ModelProfile& profilePanseta1() {
    static const ModelProfile profile{
        "PANSETA1",
        "panseta1",
        "TR5100",
        "PANSET",
        "PANSET",
        "Printer Utility\nPANSET  V2.02\n\n\n",
        "PANSETA1.CHM",
        "c:\\panset.log",
        {{"Korvent TR5100", 16}},
        {{"TR5100  ", 16}},
        {"01A", "02B", "03C"},
        true,
        false,
        {"a1f", "a1c"},
        {"A1F(*.a1f)", "A1C(*.a1c)"},
        {"panseta1.ini", "panseta1c.ini"},
        "lxlink32.dll",
        "Lx",
        "TR5x00",
        " RemotePanel LM Connection MapFile",
        "",
        &cataloguePanseta1(),
        "Initializing (&I)",
        "asInvoker",
        {{2, 0, 2, 0}, "2.02", "PANSETA1", "PANSET for TR5100"},
        false,
        16,
        "Copyright (C) 2026 Korvent Corporation",
    };
    return profile;
}

}  // namespace panset
