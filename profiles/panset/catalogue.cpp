// The TR2950+/TR2850+ menu: 88 items, no GAP-ADJ group and no AMOUNT. The
// page says "LINE-SP" where the printer says "LINE SP".
#include "profiles/common/older_catalogue.h"
#include "profiles/common/option_lists.h"
#include "settings/catalogues.h"

namespace panset {
namespace {

using rows::fixed;
using rows::Row;

// Builds the TR2950+/TR2850+ catalogue in storage order: the two menus, the shared hardware rows,
// CSFTYPE, then the ADJUST and CONFIG rows. Unlike the TR5x00 builder it has no model switch and
// no 15CPI, AMOUNT or LQ-MODE rows.
SettingCatalogue buildPanset() {
    namespace l = lists;
    // Short names for the pages of the fixed list below.
    constexpr PageId kHardware = PageId::Hardware;
    constexpr PageId kAdjust = PageId::Adjust;
    constexpr PageId kConfig = PageId::Config;

    // One variant serves both menus. languageSets59 fills two of byEmulation's slots and
    // languageSets63 the third, and the label is spelled "LINE-SP".
    const older::MenuVariant menu{
        rows::byEmulation(l::languageSets59, l::languageSets59, l::languageSets63), "LINE-SP"};
    std::vector<Row> rows;
    older::appendMenu(rows, PageId::Menu1, menu);
    older::appendMenu(rows, PageId::Menu2, menu);

    older::appendHardwareCommon(rows);
    // Defaults are indices into each row's options. The origins here are the unsorted list with
    // default 2. The line adjustments use spacing21 (default 3) and spacing28 (default 4) where
    // the TR5x00 rows use lineAdjustments8. AUTO-PR, the last row, takes item-error code 188,
    // skipping 184 to 187 after TOF-CTL's 183.
    const Row rest[] = {
        // page, item, combo, label, options, default, item-error code
        {kHardware, "CSFTYPE", 1206, 1220, fixed(l::sheetFeederType), 0, 156},
        {kAdjust, "CNT-ORG", 1221, 1231, fixed(l::origins67), 2, 157},
        {kAdjust, "CNTFINE", 1222, 1232, fixed(l::fine30), 0, 158},
        {kAdjust, "CUT-ORG", 1223, 1233, fixed(l::origins67), 2, 159},
        {kAdjust, "CUTFINE", 1224, 1234, fixed(l::fine30), 0, 160},
        {kAdjust, "CNT-LFT", 1225, 1235, fixed(l::lefts21), 10, 161},
        {kAdjust, "CUT-LFT", 1226, 1236, fixed(l::lefts21), 10, 162},
        {kAdjust, "CUT-ADJ", 1227, 1237, fixed(l::spacing21), 3, 163},
        {kAdjust, "CSF-ADJ", 1228, 1238, fixed(l::spacing21), 3, 164},
        {kAdjust, "CNT-ADJ", 1229, 1239, fixed(l::spacing28), 4, 165},
        {kAdjust, "CNTADJL", 1230, 1240, fixed(l::spacing21), 3, 166},
        {kConfig, "TEAROFF", 1259, 1241, fixed(l::manualAuto), 0, 167},
        {kConfig, "TEARPOS", 1260, 1242, fixed(l::tearPositions), 0, 168},
        {kConfig, "TEAR-EN", 1261, 1243, fixed(l::tearDelays), 1, 169},
        {kConfig, "CUTLOAD", 1262, 1244, fixed(l::autoButton), 0, 170},
        {kConfig, "LOADTIM", 1263, 1245, fixed(l::loadTimes), 1, 171},
        {kConfig, "DECODE", 1264, 1246, fixed(l::decodeTimings), 0, 172},
        {kConfig, "AREACNT", 1265, 1247, fixed(l::enableDisable), 1, 173},
        {kConfig, "ON-LOAD", 1266, 1248, fixed(l::offlineOnline), 1, 174},
        {kConfig, "LOCK", 1267, 1249, fixed(l::lockLevels), 0, 175},
        {kConfig, "//S//", 1268, 1250, fixed(l::disableEnable), 0, 176},
        {kConfig, "CONT-PE", 1269, 1251, fixed(l::paperEndTimings), 1, 177},
        {kConfig, "GATHER", 1270, 1252, fixed(l::enableDisable), 1, 178},
        {kConfig, "CUT-CTL", 1271, 1253, fixed(l::precisionSpeed), 1, 179},
        {kConfig, "SKIP-PR", 1272, 1254, fixed(l::enableDisable), 0, 180},
        // The error-name list names STATUS at 181 in all three programs.
        {kConfig, "STATUS", 1273, 1255, fixed(l::enableDisable), 1, 181},
        {kConfig, "BANDCTL", 1274, 1256, fixed(l::enableDisable), 1, 182},
        {kConfig, "TOF-CTL", 1275, 1257, fixed(l::driverSetup), 0, 183},
        {kConfig, "AUTO-PR", 1276, 1258, fixed(l::enableDisable), 1, 188},
    };
    // Appended after the menus and the hardware rows, keeping the list's order.
    rows.insert(rows.end(), std::begin(rest), std::end(rest));

    // Tooltips replaced by item name; the texts are kept exactly as written.
    const older::TooltipOverrides tooltips = {
        {"CSFTYPE", "Select CSF type : ASF-made by BDT, PAPRPRO-made by Rutishauser"},
        {"CNT-ORG", "Set the TOF for continuous forms"},
        {"CNTFINE", "Fine-adjusts the TOF for continuous forms"},
        {"CUT-ORG", "Set the TOF for single sheets"},
        {"CUTFINE", "Fine-adjusts the TOF for single sheets"},
        {"CSF-ADJ", "Compensates the line spacing for feeding sheet feeder"},
        {"CNT-ADJ", "Compensates the line apacing for feeding continuous form"},
        {"CNTADJL", "Compensates the line apacing for feeding continuous form for last page"},
        {"AREACNT", "Set the area over detection control"},
        {"ON-LOAD", "POST-loading status in offline mode"},
        {"CONT-PE", "Set the timing of Paper end detection"},
    };
    // The shape passes false and 188 where the TR5x00 builder passes true and 187, leaves its
    // third member empty and takes the PANSET rule set.
    return older::buildCatalogue(rows, tooltips, {false, 188, {}, rules::pansetRules()});
}

}  // namespace

// Builds the catalogue on the first call and returns the same object afterwards. C++ runs that
// first initialisation once even when several threads call at the same time. The profile keeps a
// pointer to this object, which lives for the whole run.
const SettingCatalogue& cataloguePanset() {
    static const SettingCatalogue catalogue = buildPanset();
    return catalogue;
}

}  // namespace panset
