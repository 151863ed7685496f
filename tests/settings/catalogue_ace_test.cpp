// The TR5100Ace (PANSETA2) and TR5300Ace (PANSETB2) catalogues against the
// printer's menu as the panel documents it.
#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <map>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "profiles/common/option_lists.h"
#include "settings/catalogues.h"
#include "settings/profile.h"

namespace panset {
namespace {

// Pairs one program's stem with its catalogue and profile accessors and its item count, so each
// test that loops over kModels runs the same checks on both printers.
struct Model {
    const char* stem;
    // Accessor returning a reference; LengthsAndPageRanges compares addresses with the profile's
    // catalogue, so every call must hand back the one shared catalogue object.
    const SettingCatalogue& (*catalogue)();
    const ModelProfile& (*profile)();
    // Number of setting bytes and items: 137 for PANSETA2 and 138 for PANSETB2, whose extra byte
    // is LQ-MODE at 134.
    int length;
};

// The count here drives both the length assertion and the last index of the CONFIG page range
// (length - 1), so a wrong count shows up in two tests.
const Model kModels[] = {
    {"PANSETA2", cataloguePanseta2, profilePanseta2, 137},
    {"PANSETB2", cataloguePansetb2, profilePansetb2, 138},
};

// MENU1 and MENU2 defaults, HARDWARE, ADJUST and CONFIG defaults of the TR5100Ace.
const std::vector<std::uint8_t> kMenuDefaults = {0, 0, 0, 4, 5, 0, 0, 0, 9, 6, 6, 0, 0,
                                                 8, 1, 1, 1, 3, 0, 0, 0, 1, 0, 0, 1};
// Fifteen bytes, one per HARDWARE item at indices 50 to 64.
const std::vector<std::uint8_t> kHardwareDefaults = {1, 0, 0, 0, 3, 2, 0, 3, 0, 6, 0, 1, 0, 0, 1};
// Thirty-one bytes for indices 65 to 95; the last one (0) is AMOUNT, which sits on the ADJUST page
// but belongs to its own GAP-ADJ wire group.
const std::vector<std::uint8_t> kAdjustDefaults = {3,  0,  3, 0, 3, 0, 3, 0, 30, 30, 30,
                                                   10, 10, 3, 3, 3, 3, 3, 3, 3,  5,  0,
                                                   5,  0,  2, 0, 8, 8, 4, 3, 0};
// TEAROFF ... HI-IMPT, then DQ-MODE, POW-POS, AUTO-PR.
const std::vector<std::uint8_t> kConfigDefaults = {1, 0, 1, 0, 2, 0, 0, 0, 0, 1, 1, 0, 1, 1,
                                                   1, 1, 1, 0, 1, 1, 0, 1, 1, 1, 0, 1, 0, 0,
                                                   0, 0, 0, 0, 2, 0, 0, 1, 0, 1, 1, 0, 1};

// Builds the expected PANSETA2 defaults by laying the parts end to end in value-index order: 25 +
// 25 + 15 + 31 + 41 = 137 bytes.
SettingValues tr5100AceDefaults() {
    SettingValues image;
    // kMenuDefaults appears twice because MENU1 and MENU2 start from the same defaults. The order
    // here must match the catalogue's index order, or every later byte would be shifted.
    for (const auto* part :
         {&kMenuDefaults, &kMenuDefaults, &kHardwareDefaults, &kAdjustDefaults, &kConfigDefaults}) {
        // Appending at end() keeps each part directly after the one before it.
        image.insert(image.end(), part->begin(), part->end());
    }
    return image;
}

std::string textOf(const SettingCatalogue& catalogue, int index, const SettingValues& values,
                   PanelType panel = PanelType::Led) {
    // optionText gives null when the item's byte has no entry in the list that the current values
    // select; the other tests rely on this.
    const OptionText* text = catalogue.optionText(index, values, panel);
    return text == nullptr ? std::string("<none>") : *text;
}

// Checks that each page holds a contiguous run of value indices. MENU1 is 0-24, MENU2 25-49,
// HARDWARE 50-64 and ADJUST 65-95, and CONFIG runs to the model's last index: 136 for PANSETA2,
// 137 for PANSETB2.
TEST(AceCatalogue, LengthsAndPageRanges) {
    for (const Model& model : kModels) {
        SCOPED_TRACE(model.stem);
        const SettingCatalogue& catalogue = model.catalogue();
        // ASSERT rather than EXPECT, so a wrong length stops this model before the page loops use
        // the expected ranges.
        ASSERT_EQ(catalogue.itemCount(), model.length);
        // The profile must point at the very catalogue object the accessor returns, not at an
        // equal copy.
        EXPECT_EQ(model.profile().catalogue, &catalogue);
        // The defaults image has exactly one byte per item.
        EXPECT_EQ(catalogue.defaults().size(), static_cast<std::size_t>(model.length));

        // The last field reads model.length, which is why this table is built inside the model
        // loop.
        const struct {
            PageId page;
            int first;
            int last;
        } pages[] = {{PageId::Menu1, 0, 24},
                     {PageId::Menu2, 25, 49},
                     {PageId::Hardware, 50, 64},
                     {PageId::Adjust, 65, 95},
                     {PageId::Config, 96, model.length - 1}};
        for (const auto& page : pages) {
            // pageItems must yield items in ascending valueIndex order with no gaps; the loop
            // below checks each position against first + i.
            const std::vector<const SettingItem*> items = catalogue.pageItems(page.page);
            ASSERT_EQ(static_cast<int>(items.size()), page.last - page.first + 1);
            for (int i = 0; i < static_cast<int>(items.size()); ++i) {
                EXPECT_EQ(items[i]->valueIndex, page.first + i);
            }
        }
    }
}

// PANSETA2 defaults must equal the assembled image byte for byte. PANSETB2 defaults are that image
// with a 0 inserted at 134.
TEST(AceCatalogue, DefaultsImage) {
    const SettingValues a2 = tr5100AceDefaults();
    ASSERT_EQ(a2.size(), 137u);
    EXPECT_EQ(cataloguePanseta2().defaults(), a2);

    // The TR5300Ace holds LQ-MODE "MODE1  " at 134 and moves the rest on.
    SettingValues b2 = a2;
    // Inserting 0 at 134 pushes DQ-MODE, POW-POS and AUTO-PR from 134-136 to 135-137, giving 138
    // bytes.
    b2.insert(b2.begin() + 134, 0);
    EXPECT_EQ(cataloguePansetb2().defaults(), b2);
}

// Each case gives an index, the item name and the seven-character text its default byte selects.
// Together the cases reach every list kind, including indices 33 and 38, which are MENU2's copies
// of PAGE LG and LANGUGE.
TEST(AceCatalogue, DefaultTextsOfEveryKindOfList) {
    const struct {
        int index;
        const char* name;
        const char* text;
    } cases[] = {
        {0, "EMULATE", "DPL24C+"},   {1, "FONT", "COUR 10"},      {2, "QUALITY", "LETTER "},
        {3, "PITCH", "10 CPI "},     {4, "LINE SP", "6 LPI  "},   {5, "CHAR-W", "NORMAL "},
        {7, "ATTRIB", "NONE   "},    {8, "PAGE LG", "11.0 IN"},   {9, "PG LX10", "60 LINE"},
        {10, "PG LX1", "6  LINE"},   {11, "LFT-END", "1  COLM"},  {12, "TOP-MRG", "1  LINE"},
        {13, "LANGUGE", "PAGE437"},  {14, "CHR-SET", "SET2   "},  {15, "AGM", "OFF    "},
        {16, "PRF-SKP", "NO-SKIP"},  {17, "WIDTH", "13.6 IN"},    {18, "ZEROFNT", "NO-SLSH"},
        {19, "DC3-CDE", "ENABLE "},  {20, "CR-CODE", "CR ONLY"},  {21, "LF-CODE", "LF & CR"},
        {22, "RGHTEND", "WRAP   "},  {23, "15CPI", "COMPRS1"},    {24, "INT-MEC", "DISABLE"},
        {33, "PAGE LG", "11.0 IN"},  {38, "LANGUGE", "PAGE437"},  {50, "PPR-OUT", "DETECT "},
        {51, "PRT-DIR", "BI-DIR "},  {52, "BUZZER", "ON     "},   {53, "WORD-LG", "8 BIT  "},
        {54, "BUFFER", " 8KBYTE"},   {55, "SENLEVL", "100%   "},  {56, "STANDBY", "1MIN   "},
        {57, "INTRFCE", "AUTO-2S"},  {58, "FORMAT", "8NONE 1"},   {59, "BAUD-RT", "9600   "},
        {60, "PROTOCL", "XON/XOF"},  {61, "DSR", "IGNORE "},      {62, "DUPLEX", "FULL   "},
        {65, "FCNTORG", "1.8/6IN"},  {66, "FCNTFIN", "0 /180 "},  {73, "FCNTBTM", "0  /180"},
        {76, "CNT-LFT", "0  /90 "},  {78, "FCNTADJ", "0  /360"},  {85, "FCNTLOR", "4  /9  "},
        {86, "FCNTLFN", "0  /90 "},  {89, "CUTLOR", "1.8/9  "},   {91, "FCNTCUT", "99 /180"},
        {93, "CUT-CUT", "20 /180"},  {94, "FRCSLNT", "28/360 "},  {95, "AMOUNT", "AUTO   "},
        {96, "TEAROFF", "MANUAL "},  {97, "TEARPOS", "VISIBLE"},  {98, "TEAR-EN", "1 SEC  "},
        {99, "CUTLOAD", "AUTO   "},  {100, "LOADTIM", "1.5 SEC"}, {101, "DECODE", "DIRECT "},
        {102, "FCNTARE", "ENABLE1"}, {105, "CUT-ONL", "ONLINE "}, {107, "LOCK", "NONE   "},
        {108, "//S//", "DISABLE"},   {109, "FCNT-PE", "EDGE   "}, {112, "CUT-CTL", "SPEED  "},
        {116, "TOF-CTL", "DRIVER "}, {121, "CSFEDIR", "REAR   "}, {122, "CUTEJCT", "AUTO   "},
        {123, "FL-CENT", "POSN1  "}, {125, "SKEWCNT", "PRCISIN"}, {126, "FF-CODE", "EJECT  "},
        {128, "CNT-LD", "SPEED  "},  {129, "CSF-LD", "NORMAL "},  {130, "CSFAPTC", "NORMAL "},
        {131, "LF-CTL", "SPEED  "},  {132, "PR-MODE", "NORMAL "}, {134, "DQ-MODE", "MODE2  "},
        {135, "POW-POS", "NORMAL "}, {136, "AUTO-PR", "DISABLE"},
    };
    const SettingCatalogue& catalogue = cataloguePanseta2();
    // Defaults are taken once; none of these lookups changes the values.
    const SettingValues defaults = catalogue.defaults();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // Checks the name first, so a shifted index shows up as a name mismatch rather than only
        // as a wrong text.
        EXPECT_EQ(catalogue.item(c.index).name, c.name);
        // For example, index 8 (PAGE LG) has default byte 9, which selects "11.0 IN" under
        // emulation 0.
        EXPECT_EQ(textOf(catalogue, c.index, defaults), c.text);
    }
}

// Covers items whose combo or label ids break the pattern of their neighbours, such as STANDBY,
// whose label 1328 is below its combo 1329. Also checks that a combo id maps back to the same
// value index in both models.
TEST(AceCatalogue, IrregularPositionsAndControls) {
    const struct {
        const SettingCatalogue& (*catalogue)();
        int index;
        const char* name;
        int comboId;
        int labelId;
    } cases[] = {
        {cataloguePanseta2, 25, "EMULATE", 1200, 1225},
        {cataloguePanseta2, 49, "INT-MEC", 1224, 1249},
        {cataloguePanseta2, 55, "SENLEVL", 1305, 1319},
        {cataloguePanseta2, 56, "STANDBY", 1329, 1328},
        {cataloguePanseta2, 57, "INTRFCE", 1306, 1320},
        {cataloguePanseta2, 93, "CUT-CUT", 1428, 1458},
        {cataloguePanseta2, 94, "FRCSLNT", 1461, 1460},
        {cataloguePanseta2, 95, "AMOUNT", 1429, 1459},
        {cataloguePanseta2, 133, "HI-IMPT", 1537, 1579},
        {cataloguePanseta2, 134, "DQ-MODE", 1539, 1581},
        {cataloguePanseta2, 136, "AUTO-PR", 1541, 1583},
        {cataloguePansetb2, 56, "STANDBY", 1329, 1328},
        {cataloguePansetb2, 95, "AMOUNT", 1429, 1459},
        {cataloguePansetb2, 134, "LQ-MODE", 1538, 1580},
        {cataloguePansetb2, 135, "DQ-MODE", 1539, 1581},
        {cataloguePansetb2, 137, "AUTO-PR", 1541, 1583},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // c.catalogue is called for each lookup; this works because the accessor returns the same
        // catalogue every time.
        const SettingItem& item = c.catalogue().item(c.index);
        EXPECT_EQ(item.name, c.name);
        EXPECT_EQ(item.valueIndex, c.index);
        EXPECT_EQ(item.comboId, c.comboId);
        EXPECT_EQ(item.labelId, c.labelId);
        const SettingItem* byCombo = c.catalogue().itemByCombo(c.comboId);
        ASSERT_NE(byCombo, nullptr);
        // The reverse lookup must land on the same index as the forward one, including PANSETB2's
        // items shifted past 134.
        EXPECT_EQ(byCombo->valueIndex, c.index);
    }
    // The TR5100Ace's CONFIG page has no control 1538.
    EXPECT_EQ(cataloguePanseta2().itemByCombo(1538), nullptr);
    EXPECT_EQ(cataloguePanseta2().itemByCombo(9999), nullptr);
}

// Combo ids and label ids go into one set, so a label id equal to any combo id fails too, not only
// a repeat within one kind.
TEST(AceCatalogue, ControlAndStringIdsAreUnique) {
    for (const Model& model : kModels) {
        SCOPED_TRACE(model.stem);
        std::set<int> ids;
        for (const SettingItem& item : model.catalogue().items()) {
            // std::set::insert returns false in .second when the id is already present.
            EXPECT_TRUE(ids.insert(item.comboId).second) << item.name << " combo";
            EXPECT_TRUE(ids.insert(item.labelId).second) << item.name << " label";
        }
    }
}

// The TR5300Ace menu is the TR5100Ace menu with LQ-MODE inserted at 134.
TEST(AceCatalogue, Tr5300AceIsTr5100AcePlusLetterQuality) {
    // Walks every PANSETA2 item and compares every field except valueIndex with its PANSETB2
    // counterpart, then checks LQ-MODE on its own.
    const SettingCatalogue& a2 = cataloguePanseta2();
    const SettingCatalogue& b2 = cataloguePansetb2();
    for (const SettingItem& item : a2.items()) {
        SCOPED_TRACE(item.name);
        const SettingItem& other =
            b2.item(item.valueIndex < 134 ? item.valueIndex : item.valueIndex + 1);
        EXPECT_EQ(other.name, item.name);
        EXPECT_EQ(other.page, item.page);
        EXPECT_EQ(other.comboId, item.comboId);
        EXPECT_EQ(other.labelId, item.labelId);
        EXPECT_EQ(other.tooltip, item.tooltip);
        EXPECT_EQ(other.selector, item.selector);
        // lists is compared as a whole, so both models must select the same option lists for
        // matching items.
        EXPECT_EQ(other.lists, item.lists);
        EXPECT_EQ(other.defaultIndex, item.defaultIndex);
        EXPECT_EQ(other.emulationReset, item.emulationReset);
        EXPECT_EQ(other.group, item.group);
        EXPECT_EQ(other.wireLabel, item.wireLabel);
        EXPECT_EQ(other.transferLabel, item.transferLabel);
        EXPECT_EQ(other.itemErrorCode, item.itemErrorCode);
        EXPECT_EQ(other.emulateIndex, item.emulateIndex);
    }
    // No PANSETA2 index maps to PANSETB2's 134, so LQ-MODE is checked here apart from the loop.
    const SettingItem& lq = b2.item(134);
    EXPECT_EQ(lq.tooltip, "Letter Quality mode");
    EXPECT_EQ(lq.page, PageId::Config);
    EXPECT_EQ(lq.group, WireGroup::Config);
    EXPECT_EQ(lq.transferLabel, "LQ-MODE:");
    SettingValues values = b2.defaults();
    // The default byte 0 selects "MODE1  ".
    EXPECT_EQ(textOf(b2, 134, values), "MODE1  ");
    values[134] = 2;  // LQ-MODE offers two modes only
    EXPECT_EQ(textOf(b2, 134, values), "<none>");
}

// Tooltips are compared exactly as the catalogue holds them, spelling and the embedded newline
// included.
TEST(AceCatalogue, Tooltips) {
    const struct {
        int index;
        const char* tooltip;
    } cases[] = {
        {0, "Select printer emulation"},
        {9, "Page length can be selected by line number.\nSet the number of 10 place digit."},
        {35, "Page length can be selected by line number.\nSet the number of 1 place digit."},
        {27, "Select visual print quality and printout speed"},
        {56, "Set the STANDBY start time"},
        {80, "Compensates the line apacing for feeding continuous form for last page"},
        {95, "Print head gap secification"},
        {115, "Set \"BAND\" printing control"},
        {117, "Set \"SET FREE\" control"},
        {126, "Select \"FF\" code function"},
        {136, "Set to automatically print unprinted data in the buffer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(cataloguePanseta2().item(c.index).tooltip, c.tooltip);
    }
}

// Each case checks a list's size, its ends and one probe entry where the building rule changes.
// For example, origins69 probes 3 ("1.8/6IN") and 4 ("2 /6 IN"), and bottoms61 probes 21 ("-
// 9/180") and 30 ("0  /180").
TEST(AceOptionLists, RuleBuiltLists) {
    const struct {
        const char* name;
        const OptionList& list;
        std::size_t count;
        const char* first;
        const char* last;
        std::size_t probe;  // one entry where the rule turns
        // Text expected at the probe index.
        const char* probeText;
    } cases[] = {
        {"pitches", lists::pitches, 11, "2.5CPI ", "PROP SP", 1, "3  CPI "},
        {"lineSpacings", lists::lineSpacings, 8, "1 LPI  ", "8 LPI  ", 5, "6 LPI  "},
        {"pageLinesTens", lists::pageLinesTens, 10, "0  LINE", "90 LINE", 1, "10 LINE"},
        {"pageLinesUnits", lists::pageLinesUnits, 10, "0  LINE", "9  LINE", 6, "6  LINE"},
        {"leftEndColumns", lists::leftEndColumns, 41, "1  COLM", "41 COLM", 9, "10 COLM"},
        {"topMargins", lists::topMargins, 10, "1  LINE", "10 LINE", 8, "9  LINE"},
        {"interfaces", lists::interfaces, 9, "PARALEL", "AUTO20S", 5, "AUTO-6S"},
        {"serialFormats", lists::serialFormats, 10, "8NONE 1", "7 ODD 2", 6, "7MARK1 "},
        {"origins69", lists::origins69, 69, "-1/6 IN", "66/6 IN", 3, "1.8/6IN"},
        {"origins69 after the stop", lists::origins69, 69, "-1/6 IN", "66/6 IN", 4, "2 /6 IN"},
        {"fine30", lists::fine30, 30, "0 /180 ", "29/180 ", 10, "10/180 "},
        {"bottoms61", lists::bottoms61, 61, "-30/180", "30 /180", 21, "- 9/180"},
        {"bottoms61 at zero", lists::bottoms61, 61, "-30/180", "30 /180", 30, "0  /180"},
        {"lefts21", lists::lefts21, 21, "-10/90 ", "10 /90 ", 9, "- 1/90 "},
        {"lineAdjustments8", lists::lineAdjustments8, 8, "-14/360", "GRAPHIC", 1, "- 9/360"},
        {"leftOrigins17", lists::leftOrigins17, 17, "0  /9  ", "15 /9  ", 2, "1.8/9  "},
        {"leftFine10", lists::leftFine10, 10, "0  /90 ", "9  /90 ", 4, "4  /90 "},
        {"continuousCuts21", lists::continuousCuts21, 21, "71 /180", "142/180", 9, "102/180"},
        {"sheetCuts19", lists::sheetCuts19, 19, "7  /180", "71 /180", 10, "43 /180"},
        {"slants5", lists::slants5, 5, "7 /360 ", "35/360 ", 1, "14/360 "},
        {"fonts19", lists::fonts19, 19, "COUR 10", "DOWNLD1", 6, "OCR-B  "},
        {"fonts18", lists::fonts18, 18, "COUR 10", "DOWNLD0", 17, "DOWNLD0"},
        {"lengths15", lists::lengths15, 15, "3.0  IN", "LINE   ", 10, "11.6 IN"},
        {"lengths38", lists::lengths38, 38, "4.0  IN", "LINE   ", 12, "10.0 IN"},
        {"lengths38 below ten", lists::lengths38, 38, "4.0  IN", "LINE   ", 11, "9.5  IN"},
        {"sets62", lists::sets62, 62, "USA    ", "WCP1252", 51, "DEC GR "},
        {"sets66", lists::sets66, 66, "USA    ", "WCP1252", 10, "LATIN A"},
        {"buffers", lists::buffers, 8, "NONE   ", "128KBYT", 2, " 2KBYTE"},
        {"sensorLevels", lists::sensorLevels, 7, "120%   ", "60%    ", 3, "90%    "},
        {"standbyTimes", lists::standbyTimes, 6, "1MIN   ", "30MIN  ", 3, "10MIN  "},
        {"baudRates", lists::baudRates, 8, "150    ", "19200  ", 6, "9600   "},
        {"tearDelays", lists::tearDelays, 5, "0 SEC  ", "6 SEC  ", 3, "4 SEC  "},
        {"loadTimes", lists::loadTimes, 6, "0.5 SEC", "3.0 SEC", 1, "1.0 SEC"},
        {"amountsLed", lists::amountsLed, 2, "AUTO   ", "MANUAL ", 1, "MANUAL "},
        {"amountsLcd", lists::amountsLcd, 14, "AUTO   ", "GAP-D  ", 10, "GAP-A  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // ASSERT on the size before c.probe indexes into the list.
        ASSERT_EQ(c.list.size(), c.count);
        EXPECT_EQ(c.list.front(), c.first);
        EXPECT_EQ(c.list.back(), c.last);
        EXPECT_EQ(c.list[c.probe], c.probeText);
        // Every entry must be exactly kOptionTextLength characters, padding included.
        for (const OptionText& text : c.list) EXPECT_EQ(text.size(), kOptionTextLength) << text;
    }
}

TEST(AceOptionLists, BuiltOnceAndSharedByTheItems) {
    EXPECT_EQ(&lists::origins69, &lists::origins69);
    // Checks that several items, and both models, point at the same list object rather than
    // separate copies.
    const SettingCatalogue& a2 = cataloguePanseta2();
    const SettingCatalogue& b2 = cataloguePansetb2();
    const SettingValues values = a2.defaults();
    // The origin items at 65, 67, 69 and 71 must all resolve to the one lists::origins69 object.
    for (int index : {65, 67, 69, 71}) {
        EXPECT_EQ(a2.optionList(index, values, PanelType::Led), &lists::origins69);
    }
    // Index 91 lies below 134, so it is the same item in both models and must resolve to the same
    // list pointer.
    EXPECT_EQ(a2.optionList(91, values, PanelType::Led), b2.optionList(91, values, PanelType::Led));
}

// The 62 sets lack SPANISH and FINNISH of the 66 and the 66 add six of their
// own; PAGE437 stands at 8 and 12, where the EMULATE reset expects it.
TEST(AceOptionLists, CharacterSetListsDifferAsThePanelDoes) {
    const OptionList& s62 = lists::sets62;
    const OptionList& s66 = lists::sets66;
    // Building std::set copies checks for duplicate names: a 62-entry list with a repeat would
    // give a set smaller than 62.
    const std::set<std::string> set62(s62.begin(), s62.end());
    const std::set<std::string> set66(s66.begin(), s66.end());
    EXPECT_EQ(set62.size(), 62u);
    EXPECT_EQ(set66.size(), 66u);
    std::vector<std::string> only62, only66;
    // std::set iterates in sorted order, so only62 and only66 come out alphabetical, matching the
    // expected vectors.
    for (const std::string& name : set62) {
        if (set66.count(name) == 0) only62.push_back(name);
    }
    for (const std::string& name : set66) {
        if (set62.count(name) == 0) only66.push_back(name);
    }
    EXPECT_EQ(only62, (std::vector<std::string>{"FINNISH", "SPANISH"}));
    EXPECT_EQ(only66, (std::vector<std::string>{"JAPAN  ", "KOREA  ", "LATIN A", "LEGAL  ",
                                                "SPANSH1", "SPANSH2"}));
    // These positions are the LANGUGE reset values 8 and 12 in EmulationResetOfBothMenus, where
    // emulation 2 uses the 66-entry list.
    EXPECT_EQ(s62[8], "PAGE437");
    EXPECT_EQ(s66[12], "PAGE437");
}

// Values of the emulation-selected lists, per EMULATE of the item's own menu.
TEST(AceCatalogue, ListsFollowTheEmulationOfTheirOwnMenu) {
    // Each case sets a menu's EMULATE byte, puts byte at a MENU1 position in that menu and expects
    // the resulting list size and text. For example, emulation 0 with FONT (position 1) and byte
    // 18 gives the 19-entry list with "DOWNLD1"; emulation 1 gives 18 entries, so byte 18 has no
    // entry.
    const struct {
        int menuOffset;  // 0: MENU1, 25: MENU2
        int emulation;
        int item;  // MENU1 position
        std::uint8_t byte;
        std::size_t listSize;
        const char* text;  // "<none>" where the byte has no entry
    } cases[] = {
        {0, 0, 1, 18, 19, "DOWNLD1"},   {0, 1, 1, 18, 18, "<none>"},
        {0, 2, 1, 18, 18, "<none>"},    {25, 1, 1, 18, 18, "<none>"},
        {25, 0, 1, 18, 19, "DOWNLD1"},  {0, 1, 1, 17, 18, "DOWNLD0"},
        {0, 0, 7, 2, 5, "CONDNSD"},     {0, 1, 7, 2, 4, "SHADOW "},
        {0, 2, 7, 2, 5, "CONDNSD"},     {0, 1, 5, 2, 2, "<none>"},
        {0, 2, 6, 2, 3, "4 TIMES"},     {0, 0, 8, 14, 15, "LINE   "},
        {0, 1, 8, 14, 15, "LINE   "},   {0, 2, 8, 14, 38, "11.0 IN"},
        {25, 2, 8, 37, 38, "LINE   "},  {0, 0, 8, 37, 15, "<none>"},
        {0, 2, 13, 12, 66, "PAGE437"},  {0, 0, 13, 65, 62, "<none>"},
        {25, 2, 13, 65, 66, "WCP1252"}, {0, 2, 14, 0, 2, "ITALIC "},
        {0, 1, 14, 0, 2, "SET1   "},
    };
    // The same cases run on both models, since MENU1 and MENU2 sit at the same indices in each.
    for (const Model& model : kModels) {
        const SettingCatalogue& catalogue = model.catalogue();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(model.stem) + " menu offset " + std::to_string(c.menuOffset) +
                         " emulation " + std::to_string(c.emulation) + " item " +
                         std::to_string(c.item));
            // Fresh defaults for each case, so a previous case's bytes cannot carry over.
            SettingValues values = catalogue.defaults();
            // The other menu stays at the other end of the emulations, so a
            // list taken from the wrong menu shows.
            const int otherOffset = c.menuOffset == 0 ? 25 : 0;
            // Gives the other menu an emulation different from the tested one, so a lookup that
            // read the wrong EMULATE byte would pick the wrong list.
            values[otherOffset] = static_cast<std::uint8_t>(c.emulation == 0 ? 1 : 0);
            values[c.menuOffset] = static_cast<std::uint8_t>(c.emulation);
            // A MENU1 position plus 25 gives the same item in MENU2.
            const int index = c.menuOffset + c.item;
            values[index] = c.byte;
            // The list depends on values as a whole (the menu's EMULATE byte) and on the panel,
            // not on the item alone.
            const OptionList* list = catalogue.optionList(index, values, PanelType::Led);
            // A null list would make the size check dereference null, hence ASSERT.
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->size(), c.listSize);
            EXPECT_EQ(textOf(catalogue, index, values), c.text);
        }
    }
}

// EMULATE byte 3 is above the three emulations this test file uses (0 to 2). Lists chosen by
// emulation then give nothing, while fixed lists and the other menu are unaffected.
TEST(AceCatalogue, EmulateByteOutsideTheEmulationsGivesNoList) {
    const SettingCatalogue& catalogue = cataloguePanseta2();
    SettingValues values = catalogue.defaults();
    values[0] = 3;
    // FONT's list is chosen by emulation, so with byte 3 there is no list at all.
    EXPECT_EQ(catalogue.optionList(1, values, PanelType::Led), nullptr);
    EXPECT_EQ(textOf(catalogue, 1, values), "<none>");
    // EMULATE's own byte 3 has no entry in its list either.
    EXPECT_EQ(textOf(catalogue, 0, values), "<none>");
    // Fixed lists of the same menu stay usable.
    EXPECT_EQ(textOf(catalogue, 2, values), "LETTER ");
    // MENU2 keeps its own emulation.
    EXPECT_EQ(textOf(catalogue, 26, values), "COUR 10");
}

// For each model, emulation and menu, checks the 24 reset pairs against the map. Each map entry
// gives a position's values for emulations 0, 1 and 2; for example, LANGUGE (position 13) resets
// to 8, 8, 12, the PAGE437 positions of the 62- and 66-entry lists.
TEST(AceCatalogue, EmulationResetOfBothMenus) {
    // PAGE LG, LANGUGE, CHR-SET and LF-CODE by emulation; every other item its default.
    const std::map<int, std::array<std::uint8_t, 3>> special = {
        {8, {9, 9, 14}}, {13, {8, 8, 12}}, {14, {1, 1, 0}}, {21, {1, 0, 1}}};
    // Texts the reset bytes must select in the lists of the new emulation.
    const struct {
        Emulation emulation;
        const char* pageLength;
        const char* language;
        const char* charSet;
        const char* lineFeed;
    } texts[] = {
        {Emulation::Dpl24cPlus, "11.0 IN", "PAGE437", "SET2   ", "LF & CR"},
        {Emulation::Xl24e, "11.0 IN", "PAGE437", "SET2   ", "LF ONLY"},
        {Emulation::EscP2, "11.0 IN", "PAGE437", "ITALIC ", "LF & CR"},
    };
    for (const Model& model : kModels) {
        const SettingCatalogue& catalogue = model.catalogue();
        for (const auto& t : texts) {
            const std::pair<PageId, int> menus[] = {{PageId::Menu1, 0}, {PageId::Menu2, 25}};
            for (const auto& [page, offset] : menus) {
                // The enum value is used directly as an index into the special arrays, so
                // Dpl24cPlus, Xl24e and EscP2 must be 0, 1 and 2.
                const int e = static_cast<int>(t.emulation);
                SCOPED_TRACE(std::string(model.stem) + " offset " + std::to_string(offset) +
                             " emulation " + std::to_string(e));
                // A list of (value index, byte) pairs for the menu's items after EMULATE.
                const auto reset = catalogue.emulationReset(page, t.emulation);
                // 24 pairs covers positions 1 to 24; EMULATE at position 0 is set by the caller,
                // not reset.
                ASSERT_EQ(reset.size(), 24u);
                SettingValues values = catalogue.defaults();
                // EMULATE is written before the reset bytes are applied, so the texts below are
                // read from the new emulation's lists.
                values[offset] = static_cast<std::uint8_t>(e);
                for (std::size_t i = 0; i < reset.size(); ++i) {
                    const int position = static_cast<int>(i) + 1;
                    // Pairs must come in position order, offset + 1 through offset + 24.
                    EXPECT_EQ(reset[i].first, offset + position);
                    const auto found = special.find(position);
                    // Positions not in the map reset to the menu default; MENU1 and MENU2 share
                    // kMenuDefaults.
                    const std::uint8_t expected =
                        found != special.end() ? found->second[e] : kMenuDefaults[position];
                    EXPECT_EQ(reset[i].second, expected) << "position " << position;
                    // Applies each reset byte so the text checks see the whole reset menu.
                    values[reset[i].first] = reset[i].second;
                }
                // The reset values name the panel's texts in the new lists.
                EXPECT_EQ(textOf(catalogue, offset + 8, values), t.pageLength);
                EXPECT_EQ(textOf(catalogue, offset + 13, values), t.language);
                EXPECT_EQ(textOf(catalogue, offset + 14, values), t.charSet);
                EXPECT_EQ(textOf(catalogue, offset + 21, values), t.lineFeed);
                // After a reset every position of the menu, EMULATE included, must name an entry.
                for (int position = 0; position < 25; ++position) {
                    EXPECT_NE(textOf(catalogue, offset + position, values), "<none>")
                        << "position " << position;
                }
            }
        }
        // The defaults are the DPL24C+ reset of both menus.
        const SettingValues defaults = catalogue.defaults();
        // The DPL24C+ reset of either menu must reproduce the catalogue defaults at every index it
        // touches.
        for (PageId page : {PageId::Menu1, PageId::Menu2}) {
            for (const auto& [index, value] :
                 catalogue.emulationReset(page, Emulation::Dpl24cPlus)) {
                EXPECT_EQ(value, defaults[index]) << index;
            }
        }
        // Outside the menus nothing resets, and no page but a menu has a reset list.
        for (const SettingItem& item : catalogue.items()) {
            // Menu items are covered by the loops above; only the other pages are checked here.
            if (item.page == PageId::Menu1 || item.page == PageId::Menu2) continue;
            // Each per-emulation reset byte of a non-menu item must equal its default, so a reset
            // would change nothing.
            for (std::uint8_t value : item.emulationReset) EXPECT_EQ(value, item.defaultIndex);
        }
        // Asking for a non-menu page's reset gives an empty list.
        EXPECT_TRUE(catalogue.emulationReset(PageId::Config, Emulation::EscP2).empty());
    }
}

// emulateIndex is the index of the EMULATE byte that governs the item: 0 for MENU1, 25 for MENU2,
// -1 for all other pages.
TEST(AceCatalogue, EmulateIndexTiesMenuItemsToTheirMenu) {
    for (const Model& model : kModels) {
        SCOPED_TRACE(model.stem);
        for (const SettingItem& item : model.catalogue().items()) {
            const int expected = item.page == PageId::Menu1   ? 0
                                 : item.page == PageId::Menu2 ? 25
                                                              : -1;
            EXPECT_EQ(item.emulateIndex, expected) << item.name;
        }
    }
}

TEST(AceCatalogue, AmountFollowsThePanelType) {
    const struct {
        PanelType panel;
        std::uint8_t byte;
        std::size_t listSize;
        const char* text;
    } cases[] = {
        {PanelType::Led, 0, 2, "AUTO   "},  {PanelType::Led, 1, 2, "MANUAL "},
        {PanelType::Led, 2, 2, "<none>"},   {PanelType::Led, 13, 2, "<none>"},
        {PanelType::Lcd, 0, 14, "AUTO   "}, {PanelType::Lcd, 1, 14, "GAP-1  "},
        {PanelType::Lcd, 9, 14, "GAP-9  "}, {PanelType::Lcd, 13, 14, "GAP-D  "},
        {PanelType::Lcd, 14, 14, "<none>"},
    };
    for (const Model& model : kModels) {
        const SettingCatalogue& catalogue = model.catalogue();
        // Index 95 lies below 134, so AMOUNT has the same index in both models.
        const SettingItem& amount = catalogue.item(95);
        EXPECT_EQ(amount.name, "AMOUNT");
        EXPECT_EQ(amount.page, PageId::Adjust);
        EXPECT_EQ(amount.group, WireGroup::GapAdj);
        EXPECT_EQ(amount.selector, ListSelector::ByPanelType);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(model.stem) + " byte " + std::to_string(c.byte));
            SettingValues values = catalogue.defaults();
            values[95] = c.byte;
            const OptionList* list = catalogue.optionList(95, values, c.panel);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->size(), c.listSize);
            EXPECT_EQ(textOf(catalogue, 95, values, c.panel), c.text);
        }
    }
}

// groups() must list the six groups in this order. Each group's items must be a contiguous index
// run; ADJUST stops at 94 because AMOUNT (95) forms GAP-ADJ alone.
TEST(AceCatalogue, WireGroupsAndTokens) {
    const struct {
        WireGroup group;
        const char* wireLabel;
        const char* token;
        int first;
        int last;  // PANSETA2 range of the group's items
    } groups[] = {
        {WireGroup::Menu1, "MENU1   ", "MENU1  :", 0, 24},
        {WireGroup::Menu2, "MENU2   ", "MENU2  :", 25, 49},
        {WireGroup::Hardware, "HARDWRE ", "HARDWRE:", 50, 64},
        {WireGroup::Adjust, "ADJUST  ", "ADJUST :", 65, 94},
        {WireGroup::Config, "CONFIG  ", "CONFIG :", 96, 136},
        {WireGroup::GapAdj, "GAP-ADJ ", "GAP-ADJ:", 95, 95},
    };
    const SettingCatalogue& catalogue = cataloguePanseta2();
    // ASSERT before indexing groups()[i] with the table's indices.
    ASSERT_EQ(catalogue.groups().size(), std::size(groups));
    for (std::size_t i = 0; i < std::size(groups); ++i) {
        SCOPED_TRACE(groups[i].wireLabel);
        const WireGroupInfo& info = catalogue.groups()[i];
        EXPECT_EQ(info.group, groups[i].group);
        EXPECT_EQ(info.wireLabel, groups[i].wireLabel);
        EXPECT_EQ(info.groupToken, groups[i].token);
        // Items of a group come back in ascending valueIndex order.
        const std::vector<const SettingItem*> items = catalogue.groupItems(groups[i].group);
        ASSERT_EQ(static_cast<int>(items.size()), groups[i].last - groups[i].first + 1);
        for (std::size_t k = 0; k < items.size(); ++k) {
            EXPECT_EQ(items[k]->valueIndex, groups[i].first + static_cast<int>(k));
        }
    }
    // CONFIG has 42 items on PANSETB2: PANSETA2's 41 plus LQ-MODE.
    EXPECT_EQ(cataloguePansetb2().groupItems(WireGroup::Config).size(), 42u);
    EXPECT_EQ(cataloguePansetb2().groups().size(), std::size(groups));
}

// Wire labels are the item name padded to eight characters; transfer labels end in ':'.
TEST(AceCatalogue, ItemWireLabelsAndTransferTokens) {
    const struct {
        int index;
        const char* wireLabel;
        const char* transferLabel;
    } cases[] = {
        {0, "EMULATE ", "EMULATE:"},   {4, "LINE SP ", "LINE SP:"},   {10, "PG LX1  ", "PG LX1 :"},
        {23, "15CPI   ", "15CPI  :"},  {28, "PITCH   ", "PITCH  :"},  {53, "WORD-LG ", "WORD-LG:"},
        {62, "DUPLEX  ", "DUPLEX :"},  {89, "CUTLOR  ", "CUTLOR :"},  {95, "AMOUNT  ", "AMOUNT :"},
        {101, "DECODE  ", "DECODE :"}, {108, "//S//   ", "//S//  :"}, {114, "STATUS  ", "STATUS:"},
        {119, "CUT-SF  ", "CUT-SF :"}, {128, "CNT-LD  ", "CNT-LD:"},  {129, "CSF-LD  ", "CSF-LD:"},
        {131, "LF-CTL  ", "LF-CTL:"},  {134, "DQ-MODE ", "DQ-MODE:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(cataloguePanseta2().item(c.index).wireLabel, c.wireLabel);
        EXPECT_EQ(cataloguePanseta2().item(c.index).transferLabel, c.transferLabel);
    }
    // Every other token is eight characters; only those four are short.
    const std::set<std::string> shortTokens = {"STATUS:", "CNT-LD:", "CSF-LD:", "LF-CTL:"};
    // For each model, collects every transfer label not eight characters long; the set must be
    // exactly the four short ones.
    for (const Model& model : kModels) {
        std::set<std::string> seen;
        for (const SettingItem& item : model.catalogue().items()) {
            // Checks that every wire label is eight characters.
            EXPECT_EQ(item.wireLabel.size(), 8u) << item.name;
            EXPECT_EQ(item.transferLabel.back(), ':') << item.name;
            // Only labels of a length other than eight go into seen.
            if (item.transferLabel.size() != 8) seen.insert(item.transferLabel);
        }
        EXPECT_EQ(seen, shortTokens) << model.stem;
    }
}

// PANSETA2 skips code 1135 (DQ-MODE is 1136), so its codes match PANSETB2's from 134 on, yet both
// name the whole range 1001-1138.
TEST(AceCatalogue, ItemErrorCodesAndNames) {
    const struct {
        const SettingCatalogue& (*catalogue)();
        int index;
        int code;
        const char* errorName;
    } cases[] = {
        {cataloguePanseta2, 0, 1001, "EMULATE"},   {cataloguePanseta2, 4, 1005, "LINE-SP"},
        {cataloguePanseta2, 29, 1030, "LINE-SP"},  {cataloguePanseta2, 53, 1054, "WORD-LD"},
        {cataloguePanseta2, 133, 1134, "HI-IMPT"}, {cataloguePanseta2, 134, 1136, "DQ-MODE"},
        {cataloguePanseta2, 135, 1137, "POW-POS"}, {cataloguePanseta2, 136, 1138, "AUTO-PR"},
        {cataloguePansetb2, 133, 1134, "HI-IMPT"}, {cataloguePansetb2, 134, 1135, "LQ-MODE"},
        {cataloguePansetb2, 135, 1136, "DQ-MODE"}, {cataloguePansetb2, 137, 1138, "AUTO-PR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.catalogue().item(c.index).itemErrorCode, c.code);
        // itemErrorName returns a pointer, null for a code outside the list, so it is checked
        // before being dereferenced.
        const std::string* name = c.catalogue().itemErrorName(c.code);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(*name, c.errorName);
    }
    // Every item's own code names the item (in the panel's error spelling).
    for (const Model& model : kModels) {
        const SettingCatalogue& catalogue = model.catalogue();
        // Both models report the same first and last codes.
        EXPECT_EQ(catalogue.itemErrorFirst(), 1001);
        EXPECT_EQ(catalogue.itemErrorLast(), 1138);
        std::set<int> codes;
        for (const SettingItem& item : catalogue.items()) {
            // Each item's code must be unique within its model.
            EXPECT_TRUE(codes.insert(item.itemErrorCode).second) << item.name;
            const std::string* name = catalogue.itemErrorName(item.itemErrorCode);
            ASSERT_NE(name, nullptr) << item.name;
            // The error list spells two names its own way: LINE SP as "LINE-SP" and WORD-LG as
            // "WORD-LD"; every other item keeps its name.
            const std::string expected = item.name == "LINE SP"   ? "LINE-SP"
                                         : item.name == "WORD-LG" ? "WORD-LD"
                                                                  : item.name;
            EXPECT_EQ(*name, expected);
        }
        // Both programs name the whole range, LQ-MODE included.
        for (int code = 1001; code <= 1138; ++code) {
            // This includes 1135 on PANSETA2, which no PANSETA2 item carries.
            EXPECT_NE(catalogue.itemErrorName(code), nullptr) << code;
        }
        // 1135 names LQ-MODE on both models.
        EXPECT_EQ(*catalogue.itemErrorName(1135), "LQ-MODE") << model.stem;
    }
}

// itemErrorText wraps the item's error-list name, not its menu name, between a fixed head and
// tail.
TEST(AceCatalogue, ComposedItemErrorText) {
    const std::string head =
        "The incorrect data was received from the printer\nin the following items. Upload it "
        "again.\n\n";
    const std::string tail =
        "\n\nConfirm no print data from other applications, and turn on the printer again.";
    // By the item's code; the error list spells some names its own way.
    const struct {
        int code;
        std::string expected;
    } cases[] = {
        {1001, head + "EMULATE" + tail}, {1005, head + "LINE-SP" + tail},
        {1030, head + "LINE-SP" + tail},  // MENU2's
        {1054, head + "WORD-LD" + tail}, {1138, head + "AUTO-PR" + tail},
    };
    for (const Model& model : kModels) {
        const SettingCatalogue& catalogue = model.catalogue();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(model.stem) + " " + std::to_string(c.code));
            // Linear search by code; the last match wins, which is harmless because codes are
            // unique per model.
            const SettingItem* item = nullptr;
            for (const SettingItem& each : catalogue.items()) {
                if (each.itemErrorCode == c.code) item = &each;
            }
            ASSERT_NE(item, nullptr);
            // Example: code 1054 belongs to WORD-LG, and the text carries "WORD-LD".
            EXPECT_EQ(itemErrorText(catalogue, *item), c.expected);
        }
        // Codes outside the range name nothing of the list.
        for (int code : {1000, 1139, 0, 101}) EXPECT_EQ(catalogue.itemErrorName(code), nullptr);
    }
}

// Whatever byte a file or an answer puts anywhere, under any emulation and
// panel type, the catalogue yields a seven-character text of the item's
// current list or nothing, never a read outside a list.
TEST(AceCatalogue, EveryByteYieldsAnEntryOrNothing) {
    // For every item, emulation 0 to kEmulationCount - 1, panel and byte 0 to 255, a text must be
    // the list's entry at that byte and null must occur only past the list's end.
    for (const Model& model : kModels) {
        const SettingCatalogue& catalogue = model.catalogue();
        for (const SettingItem& item : catalogue.items()) {
            SCOPED_TRACE(std::string(model.stem) + " " + item.name);
            // Counts mismatches instead of stopping, so one EXPECT reports each item.
            int faults = 0;
            int entries = 0;
            for (int emulation = 0; emulation < kEmulationCount; ++emulation) {
                for (PanelType panel : {PanelType::Led, PanelType::Lcd}) {
                    SettingValues values = catalogue.defaults();
                    // Only menu items have an EMULATE byte to set; the others keep their defaults.
                    if (item.emulateIndex >= 0) {
                        values[item.emulateIndex] = static_cast<std::uint8_t>(emulation);
                    }
                    // The list is read once, with the item's default byte, before the byte loop;
                    // every byte's text is then checked against that list.
                    const OptionList* list = catalogue.optionList(item.valueIndex, values, panel);
                    ASSERT_NE(list, nullptr);
                    // An empty list would make every byte out of range, and the test would prove
                    // nothing.
                    ASSERT_FALSE(list->empty());
                    for (int byte = 0; byte < 256; ++byte) {
                        values[item.valueIndex] = static_cast<std::uint8_t>(byte);
                        const OptionText* text =
                            catalogue.optionText(item.valueIndex, values, panel);
                        // A byte at or past the list size must yield no text.
                        const bool inList = static_cast<std::size_t>(byte) < list->size();
                        // Null counts as a fault only when the byte had an entry to give.
                        if (text == nullptr) {
                            if (inList) ++faults;
                            continue;
                        }
                        ++entries;
                        // A returned text must be in range, kOptionTextLength long and equal to
                        // the list's entry at that byte.
                        if (!inList || text->size() != kOptionTextLength ||
                            *text != (*list)[byte]) {
                            ++faults;
                        }
                    }
                }
            }
            EXPECT_EQ(faults, 0);
            // At least one byte must give an entry, so an item that always returns null fails.
            EXPECT_GT(entries, 0);
        }
    }
}

}  // namespace
}  // namespace panset
