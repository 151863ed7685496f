// Option lists that only PANSET, PANSETB1 and PANSETA1 offer. Lists that
// follow a rule are built from it; every text is seven characters.
#pragma once

#include "settings/catalogue.h"

namespace panset::lists {

// Top-of-form origins in sixths of an inch: "1 /6 IN", "2 /6 IN", "1.8/6IN",
// then 3 to 66. The printer keeps 1.8 after 2 here.
const OptionList& origins67();
// The same 67 origins in ascending order: "1 /6 IN", "1.8/6IN", "2 /6 IN" ...
const OptionList& sortedOrigins67();
// Left margin in tenths of an inch: "0 /10IN" ... "17/10IN".
const OptionList& tenths18();
// Left margin fine steps: "0/90   " ... "8/90   ".
const OptionList& leftFine9();

// Character sets without the three Windows code pages: 59 for DPL24C+ and
// XL24E, 63 for ESC/P2. "PAGE437" stays at 8 and 12.
const OptionList& languageSets59();
const OptionList& languageSets63();

// Line-spacing compensation in sevenths: -21..21 (8 entries with GRAPHIC)
// and -28..28 (10 entries with GRAPHIC).
const OptionList& spacing21();
const OptionList& spacing28();

const OptionList& qualityFourLevels();  // no "SH-DRFT"
const OptionList& offOn();              // AGM
const OptionList& ignoreDetect();       // DSR, CTS, CD
const OptionList& manualAuto();         // TEAROFF
const OptionList& disableEnable();      // //S//, HI-IMPT
const OptionList& buzzerOnOff();
const OptionList& sheetFeederType();  // CSFTYPE
const OptionList& cutValues();        // PRT-CUT
const OptionList& alwaysNormal();     // CSFAPTC
const OptionList& normalQuiet();      // PR-MODE
const OptionList& compress15();       // PANSETB1's 15CPI

}  // namespace panset::lists
