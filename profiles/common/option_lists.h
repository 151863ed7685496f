// The option lists of the front-panel menus: first those of the
// TR5100Ace/TR5300Ace, then those only PANSET, PANSETB1 and PANSETA1 offer.
// Each list is a constant of this file's source, made before the program
// starts; the catalogues point at them. Every text is exactly seven
// characters, blank padded, spelled as the panel spells it. Lists whose
// entries follow a layout rule are generated from it. The comment after each
// list names the items that use it.
#pragma once

#include "settings/catalogue.h"

namespace panset::lists {

// MENU1 / MENU2
extern const OptionList emulations;        // EMULATE: "DPL24C+", "XL24E  ", "ESC/P2 "
extern const OptionList fonts19;           // FONT under DPL24C+ ("COUR 10" ... "DOWNLD1")
extern const OptionList fonts18;           // FONT under XL24E and ESC/P2 (no "DOWNLD1")
extern const OptionList qualities;         // QUALITY: "LETTER " ... "SH-DRFT"
extern const OptionList pitches;           // PITCH: "2.5CPI " ... "20 CPI ", "PROP SP"
extern const OptionList lineSpacings;      // LINE SP: "1 LPI  " ... "8 LPI  "
extern const OptionList charSizes3;        // CHAR-W, CHAR-H: "NORMAL ", "2 TIMES", "4 TIMES"
extern const OptionList charSizes2;        // CHAR-W, CHAR-H under XL24E
extern const OptionList attributes5;       // ATTRIB under DPL24C+ and ESC/P2
extern const OptionList attributes4;       // ATTRIB under XL24E (no "CONDNSD")
extern const OptionList lengths15;         // PAGE LG under DPL24C+ and XL24E; "LINE   " at 14
extern const OptionList lengths38;         // PAGE LG under ESC/P2; "LINE   " at 37
extern const OptionList pageLinesTens;     // PG LX10: "0  LINE" ... "90 LINE"
extern const OptionList pageLinesUnits;    // PG LX1: "0  LINE" ... "9  LINE"
extern const OptionList leftEndColumns;    // LFT-END: "1  COLM" ... "41 COLM"
extern const OptionList topMargins;        // TOP-MRG: "1  LINE" ... "10 LINE"
extern const OptionList sets62;            // LANGUGE under DPL24C+ and XL24E
extern const OptionList sets66;            // LANGUGE under ESC/P2
extern const OptionList charSetsNumbered;  // CHR-SET under DPL24C+ and XL24E: "SET1   ", "SET2   "
extern const OptionList charSetsItalic;    // CHR-SET under ESC/P2: "ITALIC ", "GRAPHIC"
extern const OptionList onOff;             // AGM: "ON     ", "OFF    "
extern const OptionList perforationSkips;  // PRF-SKP: "SKIP   ", "NO-SKIP"
extern const OptionList widths;            // WIDTH: "8.0 IN ", "11.0 IN", "11.4 IN", "13.6 IN"
extern const OptionList zeroFonts;         // ZEROFNT: "NO-SLSH", "SLASH  "
extern const OptionList enableDisable;  // DC3-CDE, INT-MEC, //S//, GATHER ...: "ENABLE ", "DISABLE"
extern const OptionList crCodes;        // CR-CODE: "CR ONLY", "CR & LF"
extern const OptionList lfCodes;        // LF-CODE: "LF ONLY", "LF & CR"
extern const OptionList rightEnds;      // RGHTEND: "WRAP   ", "OVR-PRT"
extern const OptionList cpi15Types;     // 15CPI: "COMPRS1", "COMPRS2", "NOCMPRS"

// HARDWARE
extern const OptionList paperOuts;        // PPR-OUT: "CNTONLY", "DETECT ", "IGNORE "
extern const OptionList printDirections;  // PRT-DIR: "BI-DIR ", "UNI-DIR"
extern const OptionList buzzers;          // BUZZER: "ON     ", "ON-1   ", "ON-2   ", "OFF    "
extern const OptionList wordLengths;      // WORD-LG: "8 BIT  ", "7 BIT  "
extern const OptionList buffers;          // BUFFER: "NONE   " ... "128KBYT"
extern const OptionList sensorLevels;     // SENLEVL: "120%   " ... "60%    "
extern const OptionList standbyTimes;     // STANDBY: "1MIN   " ... "30MIN  "
extern const OptionList interfaces;       // INTRFCE: "PARALEL" ... "AUTO20S"
extern const OptionList serialFormats;    // FORMAT: "8NONE 1" ... "7 ODD 2"
extern const OptionList baudRates;        // BAUD-RT: "150    " ... "19200  "
extern const OptionList protocols;        // PROTOCL: "XON/XOF", "DTR    ", "REV-CHL"
extern const OptionList detectIgnore;     // DSR, CTS, CD: "DETECT ", "IGNORE "
extern const OptionList duplexModes;      // DUPLEX: "FULL   ", "HALF   "

// ADJUST
extern const OptionList origins69;  // FCNTORG, RCNTORG, FCUTORG, RCUTORG: "-1/6 IN" ... "66/6 IN"
extern const OptionList fine30;     // FCNTFIN, RCNTFIN, FCUTFIN, RCUTFIN: "0 /180 " ... "29/180 "
extern const OptionList bottoms61;  // FCNTBTM, RCNTBTM, CUT-BTM: "-30/180" ... "30 /180"
extern const OptionList lefts21;    // CNT-LFT, CUT-LFT: "-10/90 " ... "10 /90 "
extern const OptionList
    lineAdjustments8;                   // FCNTADJ ... RCSFADJ: "-14/360" ... "14 /360", "GRAPHIC"
extern const OptionList leftOrigins17;  // FCNTLOR, RCNTLOR, CUTLOR: "0  /9  " ... "15 /9  "
extern const OptionList leftFine10;     // FCNTLFN, RCNTLFN, CUTLFN: "0  /90 " ... "9  /90 "
extern const OptionList continuousCuts21;  // FCNTCUT, RCNTCUT: "71 /180" ... "142/180"
extern const OptionList sheetCuts19;       // CUT-CUT: "7  /180" ... "71 /180"
extern const OptionList slants5;           // FRCSLNT: "7 /360 " ... "35/360 "
extern const OptionList amountsLed;        // AMOUNT, LED panel: "AUTO   ", "MANUAL "
extern const OptionList amountsLcd;        // AMOUNT, LCD panel: "AUTO   ", "GAP-1  " ... "GAP-D  "

// CONFIG
extern const OptionList autoManual;     // TEAROFF, CUTEJCT: "AUTO   ", "MANUAL "
extern const OptionList tearPositions;  // TEARPOS: "VISIBLE", "ALWAYS "
extern const OptionList tearDelays;     // TEAR-EN: "0 SEC  " ... "6 SEC  "
extern const OptionList autoButton;     // CUTLOAD: "AUTO   ", "BUTTON "
extern const OptionList loadTimes;      // LOADTIM: "0.5 SEC" ... "3.0 SEC"
extern const OptionList decodeTimings;  // DECODE: "DIRECT ", "QUEUED "
extern const OptionList
    edgeDetections;  // FCNTARE, RCNTARE, CUT-ARE: "ENABLE1", "ENABLE2", "DISABLE"
extern const OptionList offlineOnline;     // CUT-ONL, CNT-ONL: "OFFLINE", "ONLINE "
extern const OptionList lockLevels;        // LOCK: "NONE   ", "SETUP  ", "ALL    "
extern const OptionList paperEndTimings;   // FCNT-PE, RCNT-PE: "TRACTOR", "EDGE   "
extern const OptionList precisionSpeed;    // CUT-CTL, LF-CTL: "PRCISIN", "SPEED  "
extern const OptionList driverSetup;       // TOF-CTL: "DRIVER ", "SETUP  "
extern const OptionList frontRear;         // CUTEDIR, CSFEDIR, CSFBIN1: "FRONT  ", "REAR   "
extern const OptionList headPositions;     // FL-CENT, RL-CENT: "POSN1  ", "POSN2  "
extern const OptionList skewDetections;    // SKEWCNT: "PRCISIN", "SPEED  ", "DISABLE"
extern const OptionList ffCodes;           // FF-CODE: "EJECT  ", "FORM-FD"
extern const OptionList continuousLoads;   // CNT-LD: "PRCIS-1", "PRCIS-2", "SPEED  "
extern const OptionList csfLoads;          // CSF-LD: "NORMAL ", "SWBACK "
extern const OptionList normalAlways;      // CSFAPTC: "NORMAL ", "ALWAYS "
extern const OptionList printModes;        // PR-MODE: "NORMAL ", "HISPEED", "QUIET  "
extern const OptionList modes3;            // DQ-MODE: "MODE1  ", "MODE2  ", "MODE3  "
extern const OptionList modes2;            // LQ-MODE: "MODE1  ", "MODE2  "
extern const OptionList powerOnPositions;  // POW-POS: "NORMAL ", "TEAROFF"

// Lists that only PANSET, PANSETB1 and PANSETA1 offer.

// Top-of-form origins in sixths of an inch: "1 /6 IN", "2 /6 IN", "1.8/6IN",
// then 3 to 66. The printer keeps 1.8 after 2 here.
extern const OptionList origins67;
// The same 67 origins in ascending order: "1 /6 IN", "1.8/6IN", "2 /6 IN" ...
extern const OptionList sortedOrigins67;
// Left margin in tenths of an inch: "0 /10IN" ... "17/10IN".
extern const OptionList tenths18;
// Left margin fine steps: "0/90   " ... "8/90   ".
extern const OptionList leftFine9;

// Character sets without the three Windows code pages: 59 for DPL24C+ and
// XL24E, 63 for ESC/P2. "PAGE437" stays at 8 and 12.
extern const OptionList languageSets59;
extern const OptionList languageSets63;

// Line-spacing compensation in sevenths: -21..21 (8 entries with GRAPHIC)
// and -28..28 (10 entries with GRAPHIC).
extern const OptionList spacing21;
extern const OptionList spacing28;

extern const OptionList qualityFourLevels;  // no "SH-DRFT"
extern const OptionList offOn;              // AGM
extern const OptionList ignoreDetect;       // DSR, CTS, CD
extern const OptionList manualAuto;         // TEAROFF
extern const OptionList disableEnable;      // //S//, HI-IMPT
extern const OptionList buzzerOnOff;
extern const OptionList sheetFeederType;  // CSFTYPE
extern const OptionList cutValues;        // PRT-CUT
extern const OptionList alwaysNormal;     // CSFAPTC
extern const OptionList normalQuiet;      // PR-MODE
extern const OptionList compress15;       // PANSETB1's 15CPI

}  // namespace panset::lists
