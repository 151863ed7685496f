/*
 * Builds the setting catalogue of the two Ace models from fixed row tables, one per panel page,
 * where each row gives the page, item name, combo and label control ids, option lists, default
 * index, item-error code, tooltip and an optional separate error name. buildAceCatalogue feeds the
 * rows to CatalogueBuilder in a fixed order: MENU1, the same rows shifted onto MENU2, HARDWARE,
 * ADJUST, AMOUNT, then CONFIG. The builder numbers the value indices in that order and files each
 * row's error name under its item-error code. It then applies the common and Ace item rules and
 * hands the items, wire groups and error names to SettingCatalogue.
 */
#include "profiles/common/ace_catalogue.h"

#include <string>
#include <utility>
#include <vector>

#include "profiles/common/catalogue_rows.h"
#include "profiles/common/catalogue_rules.h"
#include "profiles/common/option_lists.h"

namespace panset {
namespace {

using namespace lists;
using rows::byEmulation;
using rows::byPanelType;
using rows::fixed;
using rows::Row;

// Short aliases so the row tables below stay one row per entry.
constexpr PageId kMenu1 = PageId::Menu1;
constexpr PageId kHardware = PageId::Hardware;
constexpr PageId kAdjust = PageId::Adjust;
constexpr PageId kConfig = PageId::Config;

// MENU2 holds the MENU1 rows again: index and item-error code 25 on, combo
// and label 100 on.
constexpr int kMenu2Offset = 25;
// A MENU1 combo or label id plus 100 gives the MENU2 control, e.g. FONT's combo 1101 becomes 1201
// and its label 1126 becomes 1226.
constexpr int kMenu2ControlStep = 100;
// The codes run without gaps: MENU1 1001–1025, MENU2 1026–1050, HARDWARE 1051–1065, ADJUST
// 1066–1095, AMOUNT 1096, CONFIG 1097–1138, so the 138 codes match the 138 value slots of the
// TR5300Ace.
constexpr int kItemErrorFirst = 1001;
constexpr int kItemErrorLast = 1138;

// The 25 MENU1 rows, combos 1100–1124 and labels 1125–1149. These 25 rows must stay in step with
// kMenu2Offset, or the MENU2 codes and EMULATE index would collide with the rows after them.
std::vector<Row> menuRows() {
    return {
        {kMenu1, "EMULATE", 1100, 1125, fixed(emulations), 0, 1001, "Select printer emulation"},
        {kMenu1, "FONT", 1101, 1126, byEmulation(fonts19, fonts18, fonts18), 0, 1002,
         "Select typestyle"},
        {kMenu1, "QUALITY", 1102, 1127, fixed(qualities), 0, 1003,
         "Select visual print quality and printout speed"},
        {kMenu1, "PITCH", 1103, 1128, fixed(pitches), 4, 1004, "Select inter-character spacing"},
        {kMenu1, "LINE SP", 1104, 1129, fixed(lineSpacings), 5, 1005, "Select inter-line spacing",
         "LINE-SP"},
        {kMenu1, "CHAR-W", 1105, 1130, byEmulation(charSizes3, charSizes2, charSizes3), 0, 1006,
         "Select horizontal size of printed character"},
        {kMenu1, "CHAR-H", 1106, 1131, byEmulation(charSizes3, charSizes2, charSizes3), 0, 1007,
         "Select vertical size of printed character"},
        {kMenu1, "ATTRIB", 1107, 1132, byEmulation(attributes5, attributes4, attributes5), 0, 1008,
         "Select style of printed characters ie, Bold,Shadow etc"},
        {kMenu1, "PAGE LG", 1108, 1133, byEmulation(lengths15, lengths15, lengths38), 9, 1009,
         "Specify your paper length for form feed"},
        {kMenu1, "PG LX10", 1109, 1134, fixed(pageLinesTens), 6, 1010,
         "Page length can be selected by line number.\nSet the number of 10 place digit."},
        {kMenu1, "PG LX1", 1110, 1135, fixed(pageLinesUnits), 6, 1011,
         "Page length can be selected by line number.\nSet the number of 1 place digit."},
        {kMenu1, "LFT-END", 1111, 1136, fixed(leftEndColumns), 0, 1012,
         "Set physical left end position"},
        {kMenu1, "TOP-MRG", 1112, 1137, fixed(topMargins), 0, 1013, "Set top margin"},
        {kMenu1, "LANGUGE", 1113, 1138, byEmulation(sets62, sets62, sets66), 8, 1014,
         "Specify position of international characters in ASCII map"},
        {kMenu1, "CHR-SET", 1114, 1139,
         byEmulation(charSetsNumbered, charSetsNumbered, charSetsItalic), 1, 1015,
         "Select Character Set"},
        {kMenu1, "AGM", 1115, 1140, fixed(onOff), 1, 1016, "Alternate Graphic mode"},
        {kMenu1, "PRF-SKP", 1116, 1141, fixed(perforationSkips), 1, 1017,
         "Specify whether printer should skip over perforations"},
        {kMenu1, "WIDTH", 1117, 1142, fixed(widths), 3, 1018,
         "Specify printer width (right margin)"},
        {kMenu1, "ZEROFNT", 1118, 1143, fixed(zeroFonts), 0, 1019,
         "Specify slashed or normal zeros"},
        {kMenu1, "DC3-CDE", 1119, 1144, fixed(enableDisable), 0, 1020,
         "Enable or disable software printer select"},
        {kMenu1, "CR-CODE", 1120, 1145, fixed(crCodes), 0, 1021,
         "Specify printers action on receipt of Carrige Return"},
        {kMenu1, "LF-CODE", 1121, 1146, fixed(lfCodes), 1, 1022,
         "Specify printers action on receipt of Line Feed"},
        {kMenu1, "RGHTEND", 1122, 1147, fixed(rightEnds), 0, 1023,
         "Specify printers action if text reaches right margin"},
        {kMenu1, "15CPI", 1123, 1148, fixed(cpi15Types), 0, 1024,
         "Select Print Character Type at 15CPI"},
        {kMenu1, "INT-MEC", 1124, 1149, fixed(enableDisable), 1, 1025,
         "Specify printers action on receipt of Initialization command"},
    };
}

// Fifteen rows with codes 1051–1065; the position of each row, not its control id, sets its value
// index.
std::vector<Row> hardwareRows() {
    return {
        {kHardware, "PPR-OUT", 1300, 1314, fixed(paperOuts), 1, 1051,
         "Specify how printer handles paper out condition"},
        {kHardware, "PRT-DIR", 1301, 1315, fixed(printDirections), 0, 1052,
         "Enable or disable Bi-directional printing (improve vertical lines)"},
        {kHardware, "BUZZER", 1302, 1316, fixed(buzzers), 0, 1053,
         "Enable or disable the printers internal buzzer"},
        {kHardware, "WORD-LG", 1303, 1317, fixed(wordLengths), 0, 1054,
         "Specify size of data characters presented to printer (7 or 8 bit)", "WORD-LD"},
        {kHardware, "BUFFER", 1304, 1318, fixed(buffers), 3, 1055,
         "Specify tradeoff between printers input buffer & download buffer"},
        {kHardware, "SENLEVL", 1305, 1319, fixed(sensorLevels), 2, 1056,
         "The threshold level of photo sensor for paper edge detection"},
        // The last control of the page, stored before the interface items.
        {kHardware, "STANDBY", 1329, 1328, fixed(standbyTimes), 0, 1057,
         "Set the STANDBY start time"},
        {kHardware, "INTRFCE", 1306, 1320, fixed(interfaces), 3, 1058, "Interface selection"},
        {kHardware, "FORMAT", 1307, 1321, fixed(serialFormats), 0, 1059,
         "RS232C data format selection"},
        {kHardware, "BAUD-RT", 1308, 1322, fixed(baudRates), 6, 1060, "Baud rate setting"},
        {kHardware, "PROTOCL", 1309, 1323, fixed(protocols), 0, 1061,
         "Buffer control protocol selection"},
        {kHardware, "DSR", 1310, 1324, fixed(detectIgnore), 1, 1062, "DSR signal selection"},
        {kHardware, "DUPLEX", 1311, 1325, fixed(duplexModes), 0, 1063,
         "Communication line selection"},
        {kHardware, "CTS", 1312, 1326, fixed(detectIgnore), 0, 1064, "CTS signal selection"},
        {kHardware, "CD", 1313, 1327, fixed(detectIgnore), 1, 1065, "CD signal selection"},
    };
}

// ADJUST without AMOUNT, which closes the range and is read in its own group.
std::vector<Row> adjustRows() {
    // Lists shared by several rows are built once here and reused for every row that offers them.
    const rows::Options origins = fixed(origins69);
    const rows::Options fine = fixed(fine30);
    const rows::Options bottoms = fixed(bottoms61);
    const rows::Options lefts = fixed(lefts21);
    const rows::Options lineAdjust = fixed(lineAdjustments8);
    const rows::Options leftOrigins = fixed(leftOrigins17);
    const rows::Options leftFine = fixed(leftFine10);
    return {
        {kAdjust, "FCNTORG", 1400, 1430, origins, 3, 1066, "Set the TOF for continuous forms"},
        {kAdjust, "FCNTFIN", 1401, 1431, fine, 0, 1067,
         "Fine-adjusts the TOF for continuous forms"},
        {kAdjust, "RCNTORG", 1402, 1432, origins, 3, 1068, "Set the TOF for continuous forms"},
        {kAdjust, "RCNTFIN", 1403, 1433, fine, 0, 1069,
         "Fine-adjusts the TOF for continuous forms"},
        {kAdjust, "FCUTORG", 1404, 1434, origins, 3, 1070, "Set the TOF for single sheets"},
        {kAdjust, "FCUTFIN", 1405, 1435, fine, 0, 1071, "Fine-adjusts the TOF for single sheets"},
        {kAdjust, "RCUTORG", 1406, 1436, origins, 3, 1072, "Set the TOF for single sheets"},
        {kAdjust, "RCUTFIN", 1407, 1437, fine, 0, 1073, "Fine-adjusts the TOF for single sheets"},
        {kAdjust, "FCNTBTM", 1408, 1438, bottoms, 30, 1074,
         "Fine-adjusts the paper end position for continuous forms"},
        {kAdjust, "RCNTBTM", 1409, 1439, bottoms, 30, 1075,
         "Fine-adjusts the paper end position for continuous forms"},
        {kAdjust, "CUT-BTM", 1410, 1440, bottoms, 30, 1076,
         "Fine-adjusts the paper end position for single sheets"},
        {kAdjust, "CNT-LFT", 1411, 1441, lefts, 10, 1077,
         "Fine-adjusts the left print start position for continuous forms"},
        {kAdjust, "CUT-LFT", 1412, 1442, lefts, 10, 1078,
         "Fine-adjusts the left print start position for single sheets"},
        {kAdjust, "FCNTADJ", 1413, 1443, lineAdjust, 3, 1079,
         "Compensates the line spacing for feeding continuous forms"},
        {kAdjust, "RCNTADJ", 1414, 1444, lineAdjust, 3, 1080,
         "Compensates the line spacing for feeding continuous forms"},
        {kAdjust, "FCNTAJL", 1415, 1445, lineAdjust, 3, 1081,
         "Compensates the line apacing for feeding continuous form for last page"},
        {kAdjust, "RCNTAJL", 1416, 1446, lineAdjust, 3, 1082,
         "Compensates the line apacing for feeding continuous form for last page"},
        {kAdjust, "CUT-ADJ", 1417, 1447, lineAdjust, 3, 1083,
         "Compensates the line spacing for feeding single sheets"},
        {kAdjust, "FCSFADJ", 1418, 1448, lineAdjust, 3, 1084,
         "Compensates the line spacing for feeding sheet feeder"},
        {kAdjust, "RCSFADJ", 1419, 1449, lineAdjust, 3, 1085,
         "Compensates the line spacing for feeding sheet feeder"},
        {kAdjust, "FCNTLOR", 1420, 1450, leftOrigins, 5, 1086,
         "Set the left print start position for continuous forms at set free"},
        {kAdjust, "FCNTLFN", 1421, 1451, leftFine, 0, 1087,
         "Fine-adjusts the left print start position for continuous forms at set free"},
        {kAdjust, "RCNTLOR", 1422, 1452, leftOrigins, 5, 1088,
         "Set the left print start position for continuous forms at set free"},
        {kAdjust, "RCNTLFN", 1423, 1453, leftFine, 0, 1089,
         "Fine-adjusts the left print start position for continuous forms at set free"},
        {kAdjust, "CUTLOR", 1424, 1454, leftOrigins, 2, 1090,
         "Set the left print start position for single sheet at set free"},
        {kAdjust, "CUTLFN", 1425, 1455, leftFine, 0, 1091,
         "Fine-adjusts the left print start position for single sheet at set free"},
        {kAdjust, "FCNTCUT", 1426, 1456, fixed(continuousCuts21), 8, 1092,
         "Set the un-printable area for continuous forms"},
        {kAdjust, "RCNTCUT", 1427, 1457, fixed(continuousCuts21), 8, 1093,
         "Set the un-printable area for continuous forms"},
        {kAdjust, "CUT-CUT", 1428, 1458, fixed(sheetCuts19), 4, 1094,
         "Set the un-printable area for single sheet"},
        {kAdjust, "FRCSLNT", 1461, 1460, fixed(slants5), 3, 1095,
         "Set the slant for single sheets"},
    };
}

// AMOUNT's list depends on the panel type; it is added after every other ADJUST row and before
// CONFIG, so its value index sits between the two.
Row amountRow() {
    return {kAdjust,
            "AMOUNT",
            1429,
            1459,
            byPanelType(amountsLed, amountsLcd),
            0,
            1096,
            "Print head gap secification"};
}

// CONFIG in TR5300Ace order; the TR5100Ace has no LQ-MODE.
std::vector<Row> configRows() {
    // CONFIG rows use codes 1097–1138 in order; LQ-MODE's code 1135 is still claimed on the
    // TR5100Ace.
    const rows::Options enable = fixed(enableDisable);
    return {
        {kConfig, "TEAROFF", 1500, 1542, fixed(autoManual), 1, 1097,
         "Enable or disable Auto Tear Off function"},
        {kConfig, "TEARPOS", 1501, 1543, fixed(tearPositions), 0, 1098,
         "Specify tearoff mode - choice depends on data printer receives"},
        {kConfig, "TEAR-EN", 1502, 1544, fixed(tearDelays), 1, 1099,
         "Define delay period before Auto Tear Off"},
        {kConfig, "CUTLOAD", 1503, 1545, fixed(autoButton), 0, 1100,
         "Set the single sheet autoload function"},
        {kConfig, "LOADTIM", 1504, 1546, fixed(loadTimes), 2, 1101, "Set the autoload start time"},
        {kConfig, "DECODE", 1505, 1547, fixed(decodeTimings), 0, 1102,
         "Change the command decode timing"},
        {kConfig, "FCNTARE", 1506, 1548, fixed(edgeDetections), 0, 1103,
         "Set the form edge detection"},
        {kConfig, "RCNTARE", 1507, 1549, fixed(edgeDetections), 0, 1104,
         "Set the form edge detection"},
        {kConfig, "CUT-ARE", 1508, 1550, fixed(edgeDetections), 0, 1105,
         "Set the form edge detection"},
        {kConfig, "CUT-ONL", 1509, 1551, fixed(offlineOnline), 1, 1106,
         "POST-loading status in offline mode"},
        {kConfig, "CNT-ONL", 1510, 1552, fixed(offlineOnline), 1, 1107,
         "POST-loading status in offline mode"},
        {kConfig, "LOCK", 1511, 1553, fixed(lockLevels), 0, 1108,
         "Restrict access to set up functions from the control panel"},
        {kConfig, "//S//", 1512, 1554, enable, 1, 1109, "Set the //S// command control"},
        {kConfig, "FCNT-PE", 1513, 1555, fixed(paperEndTimings), 1, 1110,
         "Set the timing of Paper end detection"},
        {kConfig, "RCNT-PE", 1514, 1556, fixed(paperEndTimings), 1, 1111,
         "Set the timing of Paper end detection"},
        {kConfig, "GATHER", 1515, 1557, enable, 1, 1112, "Set Ribbon protection function"},
        {kConfig, "CUT-CTL", 1516, 1558, fixed(precisionSpeed), 1, 1113,
         "Set the paper tear off position check when using TEAR OFF SW"},
        {kConfig, "SKIP-PR", 1517, 1559, enable, 0, 1114,
         "Set skip when blank space exists in a line"},
        {kConfig, "STATUS", 1518, 1560, enable, 1, 1115, "Set the status function"},
        {kConfig, "BANDCTL", 1519, 1561, enable, 1, 1116, "Set \"BAND\" printing control"},
        {kConfig, "TOF-CTL", 1520, 1562, fixed(driverSetup), 0, 1117,
         "Set amount control of upper end unfilled spaces"},
        {kConfig, "FCNT-SF", 1521, 1563, enable, 1, 1118, "Set \"SET FREE\" control"},
        {kConfig, "RCNT-SF", 1522, 1564, enable, 1, 1119, "Set \"SET FREE\" control"},
        {kConfig, "CUT-SF", 1523, 1565, enable, 1, 1120, "Set \"SET FREE\" control"},
        {kConfig, "CUTEDIR", 1524, 1566, fixed(frontRear), 0, 1121,
         "Eject direction for single sheets"},
        {kConfig, "CSFEDIR", 1525, 1567, fixed(frontRear), 1, 1122, "Eject direction for CSF"},
        {kConfig, "CUTEJCT", 1526, 1568, fixed(autoManual), 0, 1123,
         "Auto eject function for single sheets"},
        {kConfig, "FL-CENT", 1527, 1569, fixed(headPositions), 0, 1124,
         "Head position for front paper pass"},
        {kConfig, "RL-CENT", 1528, 1570, fixed(headPositions), 0, 1125,
         "Head position for rear paper pass"},
        {kConfig, "SKEWCNT", 1529, 1571, fixed(skewDetections), 0, 1126, "Paper skew detection"},
        {kConfig, "FF-CODE", 1530, 1572, fixed(ffCodes), 0, 1127, "Select \"FF\" code function"},
        {kConfig, "CSFBIN1", 1531, 1573, fixed(frontRear), 0, 1128, "Select the first CSF"},
        {kConfig, "CNT-LD", 1532, 1574, fixed(continuousLoads), 2, 1129,
         "Loading mode for continuous forms"},
        {kConfig, "CSF-LD", 1533, 1575, fixed(csfLoads), 0, 1130, "Loading mode for CSF"},
        {kConfig, "CSFAPTC", 1534, 1576, fixed(normalAlways), 0, 1131, "APTC function for CSF"},
        {kConfig, "LF-CTL", 1535, 1577, fixed(precisionSpeed), 1, 1132, "Line feed mode"},
        {kConfig, "PR-MODE", 1536, 1578, fixed(printModes), 0, 1133, "Printer mode"},
        {kConfig, "HI-IMPT", 1537, 1579, enable, 1, 1134, "High impact mode"},
        {kConfig, "LQ-MODE", 1538, 1580, fixed(modes2), 0, 1135, "Letter Quality mode"},
        {kConfig, "DQ-MODE", 1539, 1581, fixed(modes3), 1, 1136, "Draft Quality mode"},
        {kConfig, "POW-POS", 1540, 1582, fixed(powerOnPositions), 0, 1137,
         "Paper position for POWER-ON"},
        {kConfig, "AUTO-PR", 1541, 1583, enable, 1, 1138,
         "Set to automatically print unprinted data in the buffer"},
    };
}

// Compared by string content in add, because row.name is a std::string.
constexpr const char* kLetterQualityItem = "LQ-MODE";

// Collects the items in SettingValues order and the item-error names by
// code. The TR5100Ace leaves LQ-MODE out but keeps its code.
class CatalogueBuilder {
  public:
    // errorNames_ gets one slot per code from 1001 to 1138, 138 slots, empty until add fills them.
    explicit CatalogueBuilder(AceModel model)
        : model_(model), errorNames_(kItemErrorLast - kItemErrorFirst + 1) {}

    // emulateIndex is the value index of the EMULATE item that governs this row, or -1 for rows
    // outside the two menus.
    void add(const Row& row, int emulateIndex) {
        // A code outside 1001–1138 makes at() throw std::out_of_range. Rows with an errorName
        // report under it, e.g. code 1005 is named "LINE-SP" and 1054 "WORD-LD".
        errorNames_.at(row.itemErrorCode - kItemErrorFirst) =
            row.errorName.empty() ? row.name : row.errorName;
        // The error name is stored before this return, so the TR5100Ace still knows code 1135
        // while holding one item fewer.
        if (row.name == kLetterQualityItem && model_ == AceModel::Tr5100Ace) return;

        SettingItem item;
        item.name = row.name;
        item.page = row.page;
        // Value indices are consecutive in the order of add calls. On the TR5100Ace, DQ-MODE and
        // the rows after it therefore sit one lower than on the TR5300Ace.
        item.valueIndex = static_cast<int>(items_.size());
        item.comboId = row.comboId;
        item.labelId = row.labelId;
        item.tooltip = row.tooltip;
        item.selector = row.options.selector;
        item.lists = row.options.lists;
        item.defaultIndex = row.defaultIndex;
        // The emulation reset, group, wire label and transfer label are derived from the row or
        // its name by the rows helpers rather than stored in the tables.
        item.emulationReset = rows::emulationResetsFor(row);
        item.group = rows::groupOf(row);
        item.wireLabel = rows::wireLabelFor(row.name);
        item.transferLabel = rows::transferLabelFor(row.name);
        item.itemErrorCode = row.itemErrorCode;
        item.emulateIndex = emulateIndex;
        items_.push_back(std::move(item));
    }

    // Moves items_ and errorNames_ out, so the builder is used once, after all the add calls.
    SettingCatalogue build() {
        // The rules act on the finished list, after the menu shift and the LQ-MODE drop have fixed
        // every value index.
        rules::applyItemRules(items_, {rules::commonRules(), rules::aceRules()});
        return SettingCatalogue(std::move(items_), rows::wireGroups(true), kItemErrorFirst,
                                kItemErrorLast, std::move(errorNames_));
    }

  private:
    // Checked only to leave LQ-MODE out.
    AceModel model_;
    // Item order here is the value order of the finished catalogue.
    std::vector<SettingItem> items_;
    // Indexed by item-error code minus 1001.
    std::vector<std::string> errorNames_;
};

// EMULATE is the first item of its menu.
void addMenu(CatalogueBuilder& builder, const std::vector<Row>& rows, bool second) {
    // The row is copied so that the MENU2 shift leaves the caller's table untouched for reuse.
    for (Row row : rows) {
        // Worked example for MENU2 FONT: page Menu2, combo 1201, label 1226, code 1002+25=1027
        // (error slot 26) and value index 26.
        if (second) {
            row.page = PageId::Menu2;
            row.comboId += kMenu2ControlStep;
            row.labelId += kMenu2ControlStep;
            row.itemErrorCode += kMenu2Offset;
        }
        // MENU1 is added first, so its EMULATE has value index 0 and MENU2's EMULATE index 25;
        // both come before CONFIG, so dropping LQ-MODE never moves them.
        builder.add(row, second ? kMenu2Offset : 0);
    }
}

}  // namespace

// The order of the add calls below fixes every value index, so moving a group changes where each
// value is stored.
SettingCatalogue buildAceCatalogue(AceModel model) {
    CatalogueBuilder builder(model);
    // Built once and passed to both addMenu calls; each call copies the rows before shifting them.
    const std::vector<Row> menu = menuRows();
    addMenu(builder, menu, false);
    addMenu(builder, menu, true);
    // Rows outside the two menus follow no emulation, hence -1.
    for (const Row& row : hardwareRows()) builder.add(row, -1);
    for (const Row& row : adjustRows()) builder.add(row, -1);
    // Added alone, after the other ADJUST rows and before CONFIG, keeping its code 1096 between
    // theirs.
    builder.add(amountRow(), -1);
    // CONFIG closes the list; on the TR5100Ace it contributes 41 items instead of 42.
    for (const Row& row : configRows()) builder.add(row, -1);
    return builder.build();
}

}  // namespace panset
