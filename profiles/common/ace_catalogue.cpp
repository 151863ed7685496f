#include "profiles/common/ace_catalogue.h"

#include <string>
#include <utility>
#include <vector>

#include "profiles/common/catalogue_rules.h"
#include "profiles/common/option_lists.h"

namespace panset {
namespace {

using namespace lists;

struct Lists {
    ListSelector selector;
    std::array<const OptionList*, kEmulationCount> lists;
};

Lists fixed(const OptionList& list) { return {ListSelector::Fixed, {&list, &list, &list}}; }

// By the EMULATE value of the item's menu: DPL24C+, XL24E, ESC/P2.
Lists byEmulation(const OptionList& dpl, const OptionList& xl, const OptionList& escp) {
    return {ListSelector::ByEmulation, {&dpl, &xl, &escp}};
}

Lists byPanelType(const OptionList& led, const OptionList& lcd) {
    return {ListSelector::ByPanelType, {&led, &lcd, nullptr}};
}

// How the transfer stream writes an item's label token.
enum class Token {
    Padded,  // name padded to seven characters, then ":" ("DECODE :")
    Short,   // name then ":" without the padding ("STATUS:")
};

struct Row {
    const char* name;
    int comboId;
    int labelId;
    Lists options;
    std::uint8_t defaultIndex;
    const char* tooltip;
    Token token = Token::Padded;
    const char* errorName = nullptr;  // item-error name where it differs from `name`
};

constexpr int kMenu2Offset = 25;        // MENU2 index = MENU1 index + 25
constexpr int kMenu2ControlStep = 100;  // MENU2 combo and label = MENU1's + 100
constexpr int kItemErrorFirst = 1001;
constexpr int kItemErrorLast = 1138;

std::vector<Row> menuRows() {
    return {
        {"EMULATE", 1100, 1125, fixed(emulations()), 0, "Select printer emulation"},
        {"FONT", 1101, 1126, byEmulation(fonts19(), fonts18(), fonts18()), 0, "Select typestyle"},
        {"QUALITY", 1102, 1127, fixed(qualities()), 0,
         "Select visual print quality and printout speed"},
        {"PITCH", 1103, 1128, fixed(pitches()), 4, "Select inter-character spacing"},
        {"LINE SP", 1104, 1129, fixed(lineSpacings()), 5, "Select inter-line spacing",
         Token::Padded, "LINE-SP"},
        {"CHAR-W", 1105, 1130, byEmulation(charSizes3(), charSizes2(), charSizes3()), 0,
         "Select horizontal size of printed character"},
        {"CHAR-H", 1106, 1131, byEmulation(charSizes3(), charSizes2(), charSizes3()), 0,
         "Select vertical size of printed character"},
        {"ATTRIB", 1107, 1132, byEmulation(attributes5(), attributes4(), attributes5()), 0,
         "Select style of printed characters ie, Bold,Shadow etc"},
        {"PAGE LG", 1108, 1133, byEmulation(lengths15(), lengths15(), lengths38()), 9,
         "Specify your paper length for form feed"},
        {"PG LX10", 1109, 1134, fixed(pageLinesTens()), 6,
         "Page length can be selected by line number.\nSet the number of 10 place digit."},
        {"PG LX1", 1110, 1135, fixed(pageLinesUnits()), 6,
         "Page length can be selected by line number.\nSet the number of 1 place digit."},
        {"LFT-END", 1111, 1136, fixed(leftEndColumns()), 0, "Set physical left end position"},
        {"TOP-MRG", 1112, 1137, fixed(topMargins()), 0, "Set top margin"},
        {"LANGUGE", 1113, 1138, byEmulation(sets62(), sets62(), sets66()), 8,
         "Specify position of international characters in ASCII map"},
        {"CHR-SET", 1114, 1139,
         byEmulation(charSetsNumbered(), charSetsNumbered(), charSetsItalic()), 1,
         "Select Character Set"},
        {"AGM", 1115, 1140, fixed(onOff()), 1, "Alternate Graphic mode"},
        {"PRF-SKP", 1116, 1141, fixed(perforationSkips()), 1,
         "Specify whether printer should skip over perforations"},
        {"WIDTH", 1117, 1142, fixed(widths()), 3, "Specify printer width (right margin)"},
        {"ZEROFNT", 1118, 1143, fixed(zeroFonts()), 0, "Specify slashed or normal zeros"},
        {"DC3-CDE", 1119, 1144, fixed(enableDisable()), 0,
         "Enable or disable software printer select"},
        {"CR-CODE", 1120, 1145, fixed(crCodes()), 0,
         "Specify printers action on receipt of Carrige Return"},
        {"LF-CODE", 1121, 1146, fixed(lfCodes()), 1,
         "Specify printers action on receipt of Line Feed"},
        {"RGHTEND", 1122, 1147, fixed(rightEnds()), 0,
         "Specify printers action if text reaches right margin"},
        {"15CPI", 1123, 1148, fixed(cpi15Types()), 0, "Select Print Character Type at 15CPI"},
        {"INT-MEC", 1124, 1149, fixed(enableDisable()), 1,
         "Specify printers action on receipt of Initialization command"},
    };
}

// The menu items whose EMULATE reset differs from their default, by position
// in the menu: the index taken under DPL24C+, XL24E and ESC/P2.
struct MenuReset {
    int menuPosition;
    std::array<std::uint8_t, kEmulationCount> reset;
};
constexpr MenuReset kMenuResets[] = {
    {8, {9, 9, 14}},   // PAGE LG: "11.0 IN" in either length list
    {13, {8, 8, 12}},  // LANGUGE: "PAGE437" in either set list
    {14, {1, 1, 0}},   // CHR-SET: "SET2   ", or "ITALIC " under ESC/P2
    {21, {1, 0, 1}},   // LF-CODE: "LF ONLY" under XL24E
};

std::vector<Row> hardwareRows() {
    return {
        {"PPR-OUT", 1300, 1314, fixed(paperOuts()), 1,
         "Specify how printer handles paper out condition"},
        {"PRT-DIR", 1301, 1315, fixed(printDirections()), 0,
         "Enable or disable Bi-directional printing (improve vertical lines)"},
        {"BUZZER", 1302, 1316, fixed(buzzers()), 0,
         "Enable or disable the printers internal buzzer"},
        {"WORD-LG", 1303, 1317, fixed(wordLengths()), 0,
         "Specify size of data characters presented to printer (7 or 8 bit)", Token::Padded,
         "WORD-LD"},
        {"BUFFER", 1304, 1318, fixed(buffers()), 3,
         "Specify tradeoff between printers input buffer & download buffer"},
        {"SENLEVL", 1305, 1319, fixed(sensorLevels()), 2,
         "The threshold level of photo sensor for paper edge detection"},
        // The last control of the page, stored before the interface items.
        {"STANDBY", 1329, 1328, fixed(standbyTimes()), 0, "Set the STANDBY start time"},
        {"INTRFCE", 1306, 1320, fixed(interfaces()), 3, "Interface selection"},
        {"FORMAT", 1307, 1321, fixed(serialFormats()), 0, "RS232C data format selection"},
        {"BAUD-RT", 1308, 1322, fixed(baudRates()), 6, "Baud rate setting"},
        {"PROTOCL", 1309, 1323, fixed(protocols()), 0, "Buffer control protocol selection"},
        {"DSR", 1310, 1324, fixed(detectIgnore()), 1, "DSR signal selection"},
        {"DUPLEX", 1311, 1325, fixed(duplexModes()), 0, "Communication line selection"},
        {"CTS", 1312, 1326, fixed(detectIgnore()), 0, "CTS signal selection"},
        {"CD", 1313, 1327, fixed(detectIgnore()), 1, "CD signal selection"},
    };
}

// ADJUST without AMOUNT, which closes the range and is read in its own group.
std::vector<Row> adjustRows() {
    const Lists origins = fixed(origins69());
    const Lists fine = fixed(fine30());
    const Lists bottoms = fixed(bottoms61());
    const Lists lefts = fixed(lefts21());
    const Lists lineAdjust = fixed(lineAdjustments8());
    const Lists leftOrigins = fixed(leftOrigins17());
    const Lists leftFine = fixed(leftFine10());
    return {
        {"FCNTORG", 1400, 1430, origins, 3, "Set the TOF for continuous forms"},
        {"FCNTFIN", 1401, 1431, fine, 0, "Fine-adjusts the TOF for continuous forms"},
        {"RCNTORG", 1402, 1432, origins, 3, "Set the TOF for continuous forms"},
        {"RCNTFIN", 1403, 1433, fine, 0, "Fine-adjusts the TOF for continuous forms"},
        {"FCUTORG", 1404, 1434, origins, 3, "Set the TOF for single sheets"},
        {"FCUTFIN", 1405, 1435, fine, 0, "Fine-adjusts the TOF for single sheets"},
        {"RCUTORG", 1406, 1436, origins, 3, "Set the TOF for single sheets"},
        {"RCUTFIN", 1407, 1437, fine, 0, "Fine-adjusts the TOF for single sheets"},
        {"FCNTBTM", 1408, 1438, bottoms, 30,
         "Fine-adjusts the paper end position for continuous forms"},
        {"RCNTBTM", 1409, 1439, bottoms, 30,
         "Fine-adjusts the paper end position for continuous forms"},
        {"CUT-BTM", 1410, 1440, bottoms, 30,
         "Fine-adjusts the paper end position for single sheets"},
        {"CNT-LFT", 1411, 1441, lefts, 10,
         "Fine-adjusts the left print start position for continuous forms"},
        {"CUT-LFT", 1412, 1442, lefts, 10,
         "Fine-adjusts the left print start position for single sheets"},
        {"FCNTADJ", 1413, 1443, lineAdjust, 3,
         "Compensates the line spacing for feeding continuous forms"},
        {"RCNTADJ", 1414, 1444, lineAdjust, 3,
         "Compensates the line spacing for feeding continuous forms"},
        {"FCNTAJL", 1415, 1445, lineAdjust, 3,
         "Compensates the line apacing for feeding continuous form for last page"},
        {"RCNTAJL", 1416, 1446, lineAdjust, 3,
         "Compensates the line apacing for feeding continuous form for last page"},
        {"CUT-ADJ", 1417, 1447, lineAdjust, 3,
         "Compensates the line spacing for feeding single sheets"},
        {"FCSFADJ", 1418, 1448, lineAdjust, 3,
         "Compensates the line spacing for feeding sheet feeder"},
        {"RCSFADJ", 1419, 1449, lineAdjust, 3,
         "Compensates the line spacing for feeding sheet feeder"},
        {"FCNTLOR", 1420, 1450, leftOrigins, 5,
         "Set the left print start position for continuous forms at set free"},
        {"FCNTLFN", 1421, 1451, leftFine, 0,
         "Fine-adjusts the left print start position for continuous forms at set free"},
        {"RCNTLOR", 1422, 1452, leftOrigins, 5,
         "Set the left print start position for continuous forms at set free"},
        {"RCNTLFN", 1423, 1453, leftFine, 0,
         "Fine-adjusts the left print start position for continuous forms at set free"},
        {"CUTLOR", 1424, 1454, leftOrigins, 2,
         "Set the left print start position for single sheet at set free"},
        {"CUTLFN", 1425, 1455, leftFine, 0,
         "Fine-adjusts the left print start position for single sheet at set free"},
        {"FCNTCUT", 1426, 1456, fixed(continuousCuts21()), 8,
         "Set the un-printable area for continuous forms"},
        {"RCNTCUT", 1427, 1457, fixed(continuousCuts21()), 8,
         "Set the un-printable area for continuous forms"},
        {"CUT-CUT", 1428, 1458, fixed(sheetCuts19()), 4,
         "Set the un-printable area for single sheet"},
        {"FRCSLNT", 1461, 1460, fixed(slants5()), 3, "Set the slant for single sheets"},
    };
}

Row amountRow() {
    return {"AMOUNT", 1429,
            1459,     byPanelType(amountsLed(), amountsLcd()),
            0,        "Print head gap secification"};
}

// CONFIG in TR5300Ace order; the TR5100Ace has no LQ-MODE.
std::vector<Row> configRows() {
    const Lists enable = fixed(enableDisable());
    return {
        {"TEAROFF", 1500, 1542, fixed(autoManual()), 1, "Enable or disable Auto Tear Off function"},
        {"TEARPOS", 1501, 1543, fixed(tearPositions()), 0,
         "Specify tearoff mode - choice depends on data printer receives"},
        {"TEAR-EN", 1502, 1544, fixed(tearDelays()), 1, "Define delay period before Auto Tear Off"},
        {"CUTLOAD", 1503, 1545, fixed(autoButton()), 0, "Set the single sheet autoload function"},
        {"LOADTIM", 1504, 1546, fixed(loadTimes()), 2, "Set the autoload start time"},
        {"DECODE", 1505, 1547, fixed(decodeTimings()), 0, "Change the command decode timing"},
        {"FCNTARE", 1506, 1548, fixed(edgeDetections()), 0, "Set the form edge detection"},
        {"RCNTARE", 1507, 1549, fixed(edgeDetections()), 0, "Set the form edge detection"},
        {"CUT-ARE", 1508, 1550, fixed(edgeDetections()), 0, "Set the form edge detection"},
        {"CUT-ONL", 1509, 1551, fixed(offlineOnline()), 1, "POST-loading status in offline mode"},
        {"CNT-ONL", 1510, 1552, fixed(offlineOnline()), 1, "POST-loading status in offline mode"},
        {"LOCK", 1511, 1553, fixed(lockLevels()), 0,
         "Restrict access to set up functions from the control panel"},
        {"//S//", 1512, 1554, enable, 1, "Set the //S// command control"},
        {"FCNT-PE", 1513, 1555, fixed(paperEndTimings()), 1,
         "Set the timing of Paper end detection"},
        {"RCNT-PE", 1514, 1556, fixed(paperEndTimings()), 1,
         "Set the timing of Paper end detection"},
        {"GATHER", 1515, 1557, enable, 1, "Set Ribbon protection function"},
        {"CUT-CTL", 1516, 1558, fixed(precisionSpeed()), 1,
         "Set the paper tear off position check when using TEAR OFF SW"},
        {"SKIP-PR", 1517, 1559, enable, 0, "Set skip when blank space exists in a line"},
        {"STATUS", 1518, 1560, enable, 1, "Set the status function", Token::Short},
        {"BANDCTL", 1519, 1561, enable, 1, "Set \"BAND\" printing control"},
        {"TOF-CTL", 1520, 1562, fixed(driverSetup()), 0,
         "Set amount control of upper end unfilled spaces"},
        {"FCNT-SF", 1521, 1563, enable, 1, "Set \"SET FREE\" control"},
        {"RCNT-SF", 1522, 1564, enable, 1, "Set \"SET FREE\" control"},
        {"CUT-SF", 1523, 1565, enable, 1, "Set \"SET FREE\" control"},
        {"CUTEDIR", 1524, 1566, fixed(frontRear()), 0, "Eject direction for single sheets"},
        {"CSFEDIR", 1525, 1567, fixed(frontRear()), 1, "Eject direction for CSF"},
        {"CUTEJCT", 1526, 1568, fixed(autoManual()), 0, "Auto eject function for single sheets"},
        {"FL-CENT", 1527, 1569, fixed(headPositions()), 0, "Head position for front paper pass"},
        {"RL-CENT", 1528, 1570, fixed(headPositions()), 0, "Head position for rear paper pass"},
        {"SKEWCNT", 1529, 1571, fixed(skewDetections()), 0, "Paper skew detection"},
        {"FF-CODE", 1530, 1572, fixed(ffCodes()), 0, "Select \"FF\" code function"},
        {"CSFBIN1", 1531, 1573, fixed(frontRear()), 0, "Select the first CSF"},
        {"CNT-LD", 1532, 1574, fixed(continuousLoads()), 2, "Loading mode for continuous forms",
         Token::Short},
        {"CSF-LD", 1533, 1575, fixed(csfLoads()), 0, "Loading mode for CSF", Token::Short},
        {"CSFAPTC", 1534, 1576, fixed(normalAlways()), 0, "APTC function for CSF"},
        {"LF-CTL", 1535, 1577, fixed(precisionSpeed()), 1, "Line feed mode", Token::Short},
        {"PR-MODE", 1536, 1578, fixed(printModes()), 0, "Printer mode"},
        {"HI-IMPT", 1537, 1579, enable, 1, "High impact mode"},
        {"LQ-MODE", 1538, 1580, fixed(modes2()), 0, "Letter Quality mode"},
        {"DQ-MODE", 1539, 1581, fixed(modes3()), 1, "Draft Quality mode"},
        {"POW-POS", 1540, 1582, fixed(powerOnPositions()), 0, "Paper position for POWER-ON"},
        {"AUTO-PR", 1541, 1583, enable, 1,
         "Set to automatically print unprinted data in the buffer"},
    };
}

constexpr const char* kLetterQualityItem = "LQ-MODE";

std::string padded(const std::string& text, std::size_t width) {
    return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

// Collects the rows in SettingValues order, with the item-error code each
// one carries: its position in the TR5300Ace order.
class CatalogueBuilder {
  public:
    explicit CatalogueBuilder(AceModel model) : model_(model) {}

    void add(const Row& row, PageId page, WireGroup group, int emulateIndex,
             const std::array<std::uint8_t, kEmulationCount>& reset) {
        const bool isLetterQuality = std::string(row.name) == kLetterQualityItem;
        const int errorSlot = static_cast<int>(errorNames_.size());
        errorNames_.push_back(row.errorName != nullptr ? row.errorName : row.name);
        if (isLetterQuality && model_ == AceModel::Tr5100Ace) return;

        SettingItem item;
        item.name = row.name;
        item.page = page;
        item.valueIndex = static_cast<int>(items_.size());
        item.comboId = row.comboId;
        item.labelId = row.labelId;
        item.tooltip = row.tooltip;
        item.selector = row.options.selector;
        item.lists = row.options.lists;
        item.defaultIndex = row.defaultIndex;
        item.emulationReset = reset;
        item.group = group;
        item.wireLabel = padded(row.name, 8);
        item.transferLabel =
            (row.token == Token::Short ? std::string(row.name) : padded(row.name, 7)) + ":";
        item.itemErrorCode = kItemErrorFirst + errorSlot;
        item.emulateIndex = emulateIndex;
        items_.push_back(std::move(item));
    }

    void add(const Row& row, PageId page, WireGroup group) {
        add(row, page, group, -1, {row.defaultIndex, row.defaultIndex, row.defaultIndex});
    }

    SettingCatalogue build() {
        std::vector<WireGroupInfo> groups = {
            {WireGroup::Menu1, "MENU1   ", "MENU1  :"},
            {WireGroup::Menu2, "MENU2   ", "MENU2  :"},
            {WireGroup::Hardware, "HARDWRE ", "HARDWRE:"},
            {WireGroup::Adjust, "ADJUST  ", "ADJUST :"},
            {WireGroup::Config, "CONFIG  ", "CONFIG :"},
            {WireGroup::GapAdj, "GAP-ADJ ", "GAP-ADJ:"},
        };
        rules::applyItemRules(items_, {rules::commonRules(), rules::aceRules()});
        return SettingCatalogue(std::move(items_), std::move(groups), kItemErrorFirst,
                                kItemErrorLast, std::move(errorNames_));
    }

  private:
    AceModel model_;
    std::vector<SettingItem> items_;
    std::vector<std::string> errorNames_;
};

void addMenu(CatalogueBuilder& builder, const std::vector<Row>& rows, PageId page, WireGroup group,
             int offset, int controlStep) {
    for (std::size_t position = 0; position < rows.size(); ++position) {
        Row row = rows[position];
        row.comboId += controlStep;
        row.labelId += controlStep;
        std::array<std::uint8_t, kEmulationCount> reset = {row.defaultIndex, row.defaultIndex,
                                                           row.defaultIndex};
        for (const MenuReset& special : kMenuResets) {
            if (special.menuPosition == static_cast<int>(position)) reset = special.reset;
        }
        // EMULATE is the first item of its menu.
        builder.add(row, page, group, offset, reset);
    }
}

}  // namespace

SettingCatalogue buildAceCatalogue(AceModel model) {
    CatalogueBuilder builder(model);
    const std::vector<Row> menu = menuRows();
    addMenu(builder, menu, PageId::Menu1, WireGroup::Menu1, 0, 0);
    addMenu(builder, menu, PageId::Menu2, WireGroup::Menu2, kMenu2Offset, kMenu2ControlStep);
    for (const Row& row : hardwareRows()) builder.add(row, PageId::Hardware, WireGroup::Hardware);
    for (const Row& row : adjustRows()) builder.add(row, PageId::Adjust, WireGroup::Adjust);
    builder.add(amountRow(), PageId::Adjust, WireGroup::GapAdj);
    for (const Row& row : configRows()) builder.add(row, PageId::Config, WireGroup::Config);
    return builder.build();
}

}  // namespace panset
