#include "settings/catalogues.h"
#include "settings/profile.h"

namespace panset {

const ModelProfile& profilePansetb1() {
    static const ModelProfile profile{
        "PANSETB1",
        "pansetb1",
        "TR5300",
        "PANSET",
        "PANSET",
        "Printer Utility\nPANSET  V1.03\n\n\n",
        "PANSETB1.CHM",
        "c:\\panset.log",
        {{"Korvent TR5300", 16}},
        {{"TR5300  ", 16}},
        {"01A", "02B", "03C"},
        true,
        true,
        {"b1f", "b1c"},
        {"B1F(*.b1f)", "B1C(*.b1c)"},
        {"pansetb1.ini", "pansetb1c.ini"},
        "lxlink32.dll",
        "Lx",
        "TR5300",
        " RemotePanel LM Connection MapFile",
        "",
        &cataloguePansetb1(),
        "Initializing (&I)",
        "asInvoker",
        {{1, 0, 3, 0}, "1.03", "PANSETB1", "PANSET for TR5300"},
        false,
        16,
        "Copyright (C) 2026 Korvent Corporation",
    };
    return profile;
}

}  // namespace panset
