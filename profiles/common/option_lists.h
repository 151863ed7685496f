// The option lists of the TR5100Ace/TR5300Ace front-panel menu. Each list is
// built once, on first use, and lives for the run; the catalogues point at
// them. Every text is exactly seven characters, blank padded, spelled as the
// panel spells it. Lists whose entries follow a layout rule are generated from
// it. The comment after each function names the items that use the list.
#pragma once

#include "settings/catalogue.h"

namespace panset::lists {

// MENU1 / MENU2
const OptionList& emulations();        // EMULATE: "DPL24C+", "XL24E  ", "ESC/P2 "
const OptionList& fonts19();           // FONT under DPL24C+ ("COUR 10" ... "DOWNLD1")
const OptionList& fonts18();           // FONT under XL24E and ESC/P2 (no "DOWNLD1")
const OptionList& qualities();         // QUALITY: "LETTER " ... "SH-DRFT"
const OptionList& pitches();           // PITCH: "2.5CPI " ... "20 CPI ", "PROP SP"
const OptionList& lineSpacings();      // LINE SP: "1 LPI  " ... "8 LPI  "
const OptionList& charSizes3();        // CHAR-W, CHAR-H: "NORMAL ", "2 TIMES", "4 TIMES"
const OptionList& charSizes2();        // CHAR-W, CHAR-H under XL24E
const OptionList& attributes5();       // ATTRIB under DPL24C+ and ESC/P2
const OptionList& attributes4();       // ATTRIB under XL24E (no "CONDNSD")
const OptionList& lengths15();         // PAGE LG under DPL24C+ and XL24E; "LINE   " at 14
const OptionList& lengths38();         // PAGE LG under ESC/P2; "LINE   " at 37
const OptionList& pageLinesTens();     // PG LX10: "0  LINE" ... "90 LINE"
const OptionList& pageLinesUnits();    // PG LX1: "0  LINE" ... "9  LINE"
const OptionList& leftEndColumns();    // LFT-END: "1  COLM" ... "41 COLM"
const OptionList& topMargins();        // TOP-MRG: "1  LINE" ... "10 LINE"
const OptionList& sets62();            // LANGUGE under DPL24C+ and XL24E
const OptionList& sets66();            // LANGUGE under ESC/P2
const OptionList& charSetsNumbered();  // CHR-SET under DPL24C+ and XL24E: "SET1   ", "SET2   "
const OptionList& charSetsItalic();    // CHR-SET under ESC/P2: "ITALIC ", "GRAPHIC"
const OptionList& onOff();             // AGM: "ON     ", "OFF    "
const OptionList& perforationSkips();  // PRF-SKP: "SKIP   ", "NO-SKIP"
const OptionList& widths();            // WIDTH: "8.0 IN ", "11.0 IN", "11.4 IN", "13.6 IN"
const OptionList& zeroFonts();         // ZEROFNT: "NO-SLSH", "SLASH  "
const OptionList& enableDisable();     // DC3-CDE, INT-MEC, //S//, GATHER ...: "ENABLE ", "DISABLE"
const OptionList& crCodes();           // CR-CODE: "CR ONLY", "CR & LF"
const OptionList& lfCodes();           // LF-CODE: "LF ONLY", "LF & CR"
const OptionList& rightEnds();         // RGHTEND: "WRAP   ", "OVR-PRT"
const OptionList& cpi15Types();        // 15CPI: "COMPRS1", "COMPRS2", "NOCMPRS"

// HARDWARE
const OptionList& paperOuts();        // PPR-OUT: "CNTONLY", "DETECT ", "IGNORE "
const OptionList& printDirections();  // PRT-DIR: "BI-DIR ", "UNI-DIR"
const OptionList& buzzers();          // BUZZER: "ON     ", "ON-1   ", "ON-2   ", "OFF    "
const OptionList& wordLengths();      // WORD-LG: "8 BIT  ", "7 BIT  "
const OptionList& buffers();          // BUFFER: "NONE   " ... "128KBYT"
const OptionList& sensorLevels();     // SENLEVL: "120%   " ... "60%    "
const OptionList& standbyTimes();     // STANDBY: "1MIN   " ... "30MIN  "
const OptionList& interfaces();       // INTRFCE: "PARALEL" ... "AUTO20S"
const OptionList& serialFormats();    // FORMAT: "8NONE 1" ... "7 ODD 2"
const OptionList& baudRates();        // BAUD-RT: "150    " ... "19200  "
const OptionList& protocols();        // PROTOCL: "XON/XOF", "DTR    ", "REV-CHL"
const OptionList& detectIgnore();     // DSR, CTS, CD: "DETECT ", "IGNORE "
const OptionList& duplexModes();      // DUPLEX: "FULL   ", "HALF   "

// ADJUST
const OptionList& origins69();  // FCNTORG, RCNTORG, FCUTORG, RCUTORG: "-1/6 IN" ... "66/6 IN"
const OptionList& fine30();     // FCNTFIN, RCNTFIN, FCUTFIN, RCUTFIN: "0 /180 " ... "29/180 "
const OptionList& bottoms61();  // FCNTBTM, RCNTBTM, CUT-BTM: "-30/180" ... "30 /180"
const OptionList& lefts21();    // CNT-LFT, CUT-LFT: "-10/90 " ... "10 /90 "
const OptionList& lineAdjustments8();  // FCNTADJ ... RCSFADJ: "-14/360" ... "14 /360", "GRAPHIC"
const OptionList& leftOrigins17();     // FCNTLOR, RCNTLOR, CUTLOR: "0  /9  " ... "15 /9  "
const OptionList& leftFine10();        // FCNTLFN, RCNTLFN, CUTLFN: "0  /90 " ... "9  /90 "
const OptionList& continuousCuts21();  // FCNTCUT, RCNTCUT: "71 /180" ... "142/180"
const OptionList& sheetCuts19();       // CUT-CUT: "7  /180" ... "71 /180"
const OptionList& slants5();           // FRCSLNT: "7 /360 " ... "35/360 "
const OptionList& amountsLed();        // AMOUNT, LED panel: "AUTO   ", "MANUAL "
const OptionList& amountsLcd();        // AMOUNT, LCD panel: "AUTO   ", "GAP-1  " ... "GAP-D  "

// CONFIG
const OptionList& autoManual();        // TEAROFF, CUTEJCT: "AUTO   ", "MANUAL "
const OptionList& tearPositions();     // TEARPOS: "VISIBLE", "ALWAYS "
const OptionList& tearDelays();        // TEAR-EN: "0 SEC  " ... "6 SEC  "
const OptionList& autoButton();        // CUTLOAD: "AUTO   ", "BUTTON "
const OptionList& loadTimes();         // LOADTIM: "0.5 SEC" ... "3.0 SEC"
const OptionList& decodeTimings();     // DECODE: "DIRECT ", "QUEUED "
const OptionList& edgeDetections();    // FCNTARE, RCNTARE, CUT-ARE: "ENABLE1", "ENABLE2", "DISABLE"
const OptionList& offlineOnline();     // CUT-ONL, CNT-ONL: "OFFLINE", "ONLINE "
const OptionList& lockLevels();        // LOCK: "NONE   ", "SETUP  ", "ALL    "
const OptionList& paperEndTimings();   // FCNT-PE, RCNT-PE: "TRACTOR", "EDGE   "
const OptionList& precisionSpeed();    // CUT-CTL, LF-CTL: "PRCISIN", "SPEED  "
const OptionList& driverSetup();       // TOF-CTL: "DRIVER ", "SETUP  "
const OptionList& frontRear();         // CUTEDIR, CSFEDIR, CSFBIN1: "FRONT  ", "REAR   "
const OptionList& headPositions();     // FL-CENT, RL-CENT: "POSN1  ", "POSN2  "
const OptionList& skewDetections();    // SKEWCNT: "PRCISIN", "SPEED  ", "DISABLE"
const OptionList& ffCodes();           // FF-CODE: "EJECT  ", "FORM-FD"
const OptionList& continuousLoads();   // CNT-LD: "PRCIS-1", "PRCIS-2", "SPEED  "
const OptionList& csfLoads();          // CSF-LD: "NORMAL ", "SWBACK "
const OptionList& normalAlways();      // CSFAPTC: "NORMAL ", "ALWAYS "
const OptionList& printModes();        // PR-MODE: "NORMAL ", "HISPEED", "QUIET  "
const OptionList& modes3();            // DQ-MODE: "MODE1  ", "MODE2  ", "MODE3  "
const OptionList& modes2();            // LQ-MODE: "MODE1  ", "MODE2  "
const OptionList& powerOnPositions();  // POW-POS: "NORMAL ", "TEAROFF"

}  // namespace panset::lists
