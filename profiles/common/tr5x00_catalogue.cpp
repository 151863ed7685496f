/*
 * Builds the setting catalogue shared by the TR5100 and TR5300. It builds both menus from one
 * variant, adds the common hardware rows, then adds a fixed ADJUST and CONFIG list, with the model
 * changing a few rows and defaults on the way. Rows are pushed in the order they end up in the
 * catalogue, so where a row is appended sets its place. The TR5300's two 15CPI rows follow their
 * menus, and its LQ-MODE is pushed after AMOUNT. The rows, the tooltip overrides and a shape
 * carrying the rule set and any extra error names all go to buildCatalogue.
 */
#include "profiles/common/tr5x00_catalogue.h"

#include "profiles/common/older_catalogue.h"
#include "profiles/common/option_lists.h"

namespace panset::older {

using rows::byEmulation;
using rows::byPanelType;
using rows::fixed;
using rows::Options;
using rows::Row;

// Each call builds a new catalogue. The TR5100 and TR5300 catalogue functions each call it once
// and keep the result.
SettingCatalogue buildTr5x00Catalogue(Tr5x00 model) {
    namespace l = lists;
    constexpr PageId kAdjust = PageId::Adjust;
    constexpr PageId kConfig = PageId::Config;
    // Every difference between the two models hangs on this flag; any other value builds the
    // TR5100 layout.
    const bool tr5300 = model == Tr5x00::Tr5300;

    // Both menus use this one variant. The same list, sets62, fills two of byEmulation's three
    // slots and sets66 the other, and the spacing label is spelled "LINE SP".
    const MenuVariant menu{byEmulation(l::sets62, l::sets62, l::sets66), "LINE SP"};
    std::vector<Row> rows;
    appendMenu(rows, PageId::Menu1, menu);
    // The TR5300's 15CPI rows carry item-error codes 500 and 501, apart from the codes of every
    // other row; the shape below gives those two codes their name.
    if (tr5300) rows.push_back({PageId::Menu1, "15CPI", 1294, 1293, fixed(l::compress15), 0, 500});
    appendMenu(rows, PageId::Menu2, menu);
    if (tr5300) rows.push_back({PageId::Menu2, "15CPI", 1194, 1193, fixed(l::compress15), 0, 501});

    // The TR5300 uses the sorted origins list, which moves the "1.8/6IN" entry from index 2 to
    // index 1. origin18 follows the list, so all four ORG rows still default to that entry.
    const Options origins = fixed(tr5300 ? l::sortedOrigins67 : l::origins67);
    const std::uint8_t origin18 = tr5300 ? 1 : 2;  // "1.8/6IN"

    // The hardware rows go after both menus and before the fixed list.
    appendHardwareCommon(rows);
    // Defaults are indices into each row's options; for example, CNT-LFT and CUT-LFT start at
    // index 10. The two conditional defaults, AREACNT and DQ-MODE, are cast to std::uint8_t
    // because the conditional yields an int, and a braced initializer rejects that narrowing.
    // AMOUNT takes its options from the panel type through byPanelType.
    const Row rest[] = {
        // page, item, combo, label, options, default, item-error code
        {kAdjust, "FCNTORG", 1221, 1331, origins, origin18, 157},
        {kAdjust, "FCNTFIN", 1222, 1332, fixed(l::fine30), 0, 158},
        {kAdjust, "RCNTORG", 1231, 1334, origins, origin18, 188},
        {kAdjust, "RCNTFIN", 1232, 1333, fixed(l::fine30), 0, 189},
        {kAdjust, "FCUTORG", 1223, 1279, origins, origin18, 190},
        {kAdjust, "FCUTFIN", 1224, 1280, fixed(l::fine30), 0, 191},
        {kAdjust, "RCUTORG", 1233, 1281, origins, origin18, 192},
        {kAdjust, "RCUTFIN", 1234, 1282, fixed(l::fine30), 0, 193},
        {kAdjust, "CNT-LFT", 1225, 1235, fixed(l::lefts21), 10, 161},
        {kAdjust, "CUT-LFT", 1226, 1236, fixed(l::lefts21), 10, 162},
        {kAdjust, "FCNTADJ", 1324, 1323, fixed(l::lineAdjustments8), 3, 194},
        {kAdjust, "RCNTADJ", 1326, 1325, fixed(l::lineAdjustments8), 3, 195},
        {kAdjust, "FCNTAJL", 1328, 1327, fixed(l::lineAdjustments8), 3, 196},
        {kAdjust, "RCNTAJL", 1330, 1329, fixed(l::lineAdjustments8), 3, 197},
        {kAdjust, "CUT-ADJ", 1227, 1237, fixed(l::lineAdjustments8), 3, 163},
        {kAdjust, "FCSFADJ", 1228, 1283, fixed(l::lineAdjustments8), 3, 164},
        {kAdjust, "RCSFADJ", 1238, 1284, fixed(l::lineAdjustments8), 3, 165},
        {kAdjust, "SETLORG", 1229, 1285, fixed(l::tenths18), 2, 166},
        {kAdjust, "SETLFIN", 1230, 1286, fixed(l::leftFine9), 0, 198},
        {kAdjust, "SETSLNT", 1239, 1335, fixed(l::slants5), 1, 199},
        {kConfig, "TEAROFF", 1258, 1241, fixed(l::manualAuto), 0, 167},
        {kConfig, "TEARPOS", 1259, 1242, fixed(l::tearPositions), 0, 168},
        {kConfig, "TEAR-EN", 1260, 1243, fixed(l::tearDelays), 1, 169},
        {kConfig, "CUTLOAD", 1261, 1244, fixed(l::autoButton), 0, 170},
        {kConfig, "LOADTIM", 1262, 1245, fixed(l::loadTimes), 2, 171},
        {kConfig, "DECODE", 1263, 1246, fixed(l::decodeTimings), 0, 172},
        {kConfig, "AREACNT", 1264, 1247, fixed(l::enableDisable),
         static_cast<std::uint8_t>(tr5300 ? 0 : 1), 173},
        {kConfig, "CUT-ONL", 1265, 1287, fixed(l::offlineOnline), 1, 174},
        {kConfig, "CNT-ONL", 1275, 1276, fixed(l::offlineOnline), 1, 401},
        {kConfig, "LOCK", 1266, 1249, fixed(l::lockLevels), 0, 175},
        {kConfig, "//S//", 1267, 1250, fixed(l::disableEnable), 0, 176},
        {kConfig, "FCNT-PE", 1268, 1288, fixed(l::paperEndTimings), 1, 177},
        {kConfig, "RCNT-PE", 1277, 1278, fixed(l::paperEndTimings), 1, 402},
        {kConfig, "GATHER", 1269, 1252, fixed(l::enableDisable), 1, 178},
        {kConfig, "CUT-CTL", 1270, 1253, fixed(l::precisionSpeed), 1, 179},
        {kConfig, "SKIP-PR", 1271, 1254, fixed(l::enableDisable), 0, 180},
        {kConfig, "STATUS", 1272, 1255, fixed(l::enableDisable), 1, 181},
        {kConfig, "BANDCTL", 1273, 1256, fixed(l::enableDisable), 1, 182},
        {kConfig, "TOF-CTL", 1274, 1257, fixed(l::driverSetup), 0, 183},
        {kConfig, "SET-FRE", 1289, 1290, fixed(l::enableDisable), 0, 403},
        {kConfig, "CUTEDIR", 1291, 1292, fixed(l::frontRear), 0, 404},
        {kConfig, "CSFEDIR", 1293, 1294, fixed(l::frontRear), 1, 405},
        {kConfig, "CUTEJCT", 1295, 1296, fixed(l::autoManual), 0, 406},
        {kConfig, "FL-CENT", 1297, 1298, fixed(l::headPositions), 0, 407},
        {kConfig, "RL-CENT", 1299, 1300, fixed(l::headPositions), 0, 408},
        {kConfig, "SKEWCNT", 1301, 1302, fixed(l::enableDisable), 0, 409},
        {kConfig, "FF-CODE", 1303, 1304, fixed(l::ffCodes), 0, 410},
        {kConfig, "PRT-CUT", 1305, 1306, fixed(l::cutValues), 1, 411},
        {kConfig, "CSFBIN1", 1307, 1308, fixed(l::frontRear), 0, 412},
        {kConfig, "CNT-LD", 1309, 1310, fixed(l::precisionSpeed), 1, 413},
        {kConfig, "CSF-LD", 1311, 1312, fixed(l::csfLoads), 0, 414},
        {kConfig, "CSFAPTC", 1313, 1314, fixed(l::alwaysNormal), 1, 415},
        {kConfig, "LF-CTL", 1315, 1316, fixed(l::precisionSpeed), 1, 416},
        {kConfig, "PR-MODE", 1317, 1318, fixed(l::normalQuiet), 0, 417},
        {kConfig, "HI-IMPT", 1319, 1320, fixed(l::disableEnable), 0, 418},
        {kConfig, "DQ-MODE", 1321, 1322, fixed(l::modes2),
         static_cast<std::uint8_t>(tr5300 ? 1 : 0), 419},
        // AMOUNT is shown on ADJUST but stored after CONFIG.
        {kAdjust, "AMOUNT", 1337, 1336, byPanelType(l::amountsLed, l::amountsLcd), 0, 157},
    };
    // Copies the fixed rows after the menu and hardware rows, keeping their order.
    rows.insert(rows.end(), std::begin(rest), std::end(rest));
    // Pushed after the copy, so on the TR5300 LQ-MODE follows AMOUNT and ends the list.
    if (tr5300) rows.push_back({kConfig, "LQ-MODE", 1339, 1338, fixed(l::modes2), 0, 420});

    // Tooltips replaced by item name, passed with the rows to buildCatalogue; the texts are kept
    // exactly as written.
    const TooltipOverrides tooltips = {
        {"AREACNT", "Set the area over detection control"},
        {"FCUTORG", "Set the TOF for continuous forms"},
        {"FCUTFIN", "Fine-adjusts the TOF for continuous forms"},
        {"RCUTORG", "Set the TOF for continuous forms"},
        {"RCUTFIN", "Fine-adjusts the TOF for continuous forms"},
        {"SETLORG", "Set the left margin for single sheets"},
        {"SETLFIN", "Fine-adjusts the left margin for single sheets "},
        {"SET-FRE", "Set-free function for single sheets"},
        {"FF-CODE", "Select \"\"FF\"\" code function"},
        {"PRT-CUT", "Set the cut value for continuous forms"},
        {"SETSLNT", "Set the slant for single sheets"},
    };
    // Both models take the same rule set, rules::tr5x00Rules, with true and 187 as the first two
    // members.
    CatalogueShape shape{true, 187, {}, rules::tr5x00Rules()};
    // Maps both item-error codes of the 15CPI rows, 500 and 501, to the name 15CPI.
    if (tr5300) shape.extraErrorNames = {{500, "15CPI"}, {501, "15CPI"}};
    return buildCatalogue(rows, tooltips, shape);
}

}  // namespace panset::older
