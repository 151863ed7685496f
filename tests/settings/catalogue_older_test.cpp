// The catalogues of PANSET (TR2950+/TR2850+), PANSETB1 (TR5300) and
// PANSETA1 (TR5100), checked against the printers' own menu tables.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "settings/catalogues.h"
#include "profiles/common/option_lists.h"

namespace panset {
namespace {

using Bytes = std::vector<int>;

// Pairs a build name with the accessor that returns its catalogue. The loops over kBuilds use the
// name in failure messages, and GroupsAndTheirTokens and ItemErrorTextNamesTheItem compare it with
// "PANSET" to choose which rules apply, so renaming an entry changes what those tests expect.
struct Build {
    const char* name;
    const SettingCatalogue& (*catalogue)();
};

// The three builds that the loop-based tests visit. PANSET is the one expected to have no GAP-ADJ
// group and no panel-dependent list.
const Build kBuilds[] = {
    {"PANSET", cataloguePanset},
    {"PANSETB1", cataloguePansetb1},
    {"PANSETA1", cataloguePanseta1},
};

// Concatenates the parts in the order given, so each image below reads as its pages laid end to
// end. An empty initializer list yields an empty vector.
Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// MENU1 in storage order; MENU2 stores DC3-CDE before ZEROFNT, both 0.
const Bytes kMenuDefaults = {0, 0, 0, 4, 5, 0, 0, 0, 9, 6, 6, 0, 0, 8, 1, 0, 1, 3, 0, 0, 0, 1, 0};
// Hardware block shared by PANSETA1 and PANSETB1. It is 13 bytes, the same as the first 13 of
// PANSET's 14-byte hardware block.
const Bytes kTr5x00Hardware = {1, 0, 0, 0, 3, 3, 0, 6, 0, 0, 0, 1, 0};

// Compares every byte of each build's defaults() with an image assembled by hand from page blocks.
// Each failure names the index and the item there, so a shifted layout shows where the shift
// starts.
TEST(OlderCatalogue, DefaultImagesFollowEachDefaultColumn) {
    // PANSET: two 23-byte menus, then blocks of 14, 10 and 18 bytes, giving 23+23+14+10+18 = 88.
    const Bytes panset = join({kMenuDefaults,
                               kMenuDefaults,
                               {1, 0, 0, 0, 3, 3, 0, 6, 0, 0, 0, 1, 0, 0},
                               {2, 0, 2, 0, 10, 10, 3, 3, 4, 3},
                               {0, 0, 1, 0, 1, 0, 1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 0, 1}});
    // PANSETA1: 23+23+13+20+36+1 = 116 bytes.
    const Bytes a1 = join({kMenuDefaults,
                           kMenuDefaults,
                           kTr5x00Hardware,
                           {2, 0, 2, 0, 2, 0, 2, 0, 10, 10, 3, 3, 3, 3, 3, 3, 3, 2, 0, 1},
                           {0, 0, 1, 0, 2, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 0, 1, 1,
                            0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 0, 0, 0},
                           {0}});
    // 15CPI closes each menu; sorted origins; AREACNT 0, DQ-MODE 1; AMOUNT, LQ-MODE.
    const Bytes b1 = join({kMenuDefaults,
                           {0},
                           kMenuDefaults,
                           {0},
                           kTr5x00Hardware,
                           {1, 0, 1, 0, 1, 0, 1, 0, 10, 10, 3, 3, 3, 3, 3, 3, 3, 2, 0, 1},
                           {0, 0, 1, 0, 2, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 0, 1, 1,
                            0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 0, 0, 1},
                           {0, 0}});
    // PANSETB1 adds one byte after each menu and two at the end, giving 23+1+23+1+13+20+36+2 =
    // 119. Its MENU2 EMULATE therefore sits at 24 rather than 23, as later tests assume. The cases
    // hold references to the images above, which outlive this array.
    const struct {
        const SettingCatalogue& catalogue;
        std::size_t length;
        const Bytes& image;
    } cases[] = {{cataloguePanset(), 88, panset},
                 {cataloguePansetb1(), 119, b1},
                 {cataloguePanseta1(), 116, a1}};
    for (const auto& c : cases) {
        ASSERT_EQ(c.image.size(), c.length);  // the table above, not the code
        const SettingValues defaults = c.catalogue.defaults();
        // Both size checks use ASSERT, so a length mismatch ends the case before the index loop
        // could read past either vector.
        ASSERT_EQ(defaults.size(), c.length);
        for (std::size_t i = 0; i < c.length; ++i) {
            // The item name comes from the catalogue at the same index. A wrong byte and a
            // misplaced item are then told apart in the message.
            EXPECT_EQ(defaults[i], c.image[i]) << c.length << "-byte image, index " << i << " "
                                               << c.catalogue.item(static_cast<int>(i)).name;
        }
    }
}

// The places where the layouts differ from each other and from PANSETA2.
TEST(OlderCatalogue, IrregularPlacesHoldTheirItemAndDefaultText) {
    // Each case pins one irregular position: the item name, page, combo and label identifiers, and
    // the text the default byte shows on an LED panel.
    const struct {
        const SettingCatalogue& (*catalogue)();
        int index;
        const char* name;
        PageId page;
        int comboId;
        int labelId;
        const char* defaultText;
    } cases[] = {
        {cataloguePanset, 4, "LINE-SP", PageId::Menu1, 1104, 1127, "6 LPI  "},
        {cataloguePanset, 15, "AGM", PageId::Menu1, 1115, 1139, "OFF    "},
        {cataloguePanset, 23, "EMULATE", PageId::Menu2, 1147, 1170, "DPL24C+"},
        {cataloguePanset, 41, "DC3-CDE", PageId::Menu2, 1166, 1189, "ENABLE "},
        {cataloguePanset, 42, "ZEROFNT", PageId::Menu2, 1165, 1188, "NO-SLSH"},
        {cataloguePanset, 59, "CSFTYPE", PageId::Hardware, 1206, 1220, "ASF    "},
        {cataloguePanset, 60, "CNT-ORG", PageId::Adjust, 1221, 1231, "1.8/6IN"},
        {cataloguePanset, 68, "CNT-ADJ", PageId::Adjust, 1229, 1239, "0  /360"},
        {cataloguePanset, 87, "AUTO-PR", PageId::Config, 1276, 1258, "DISABLE"},
        {cataloguePanseta1, 4, "LINE SP", PageId::Menu1, 1104, 1127, "6 LPI  "},
        {cataloguePanseta1, 10, "PG LX1", PageId::Menu1, 1110, 1134, "6  LINE"},
        {cataloguePanseta1, 59, "FCNTORG", PageId::Adjust, 1221, 1331, "1.8/6IN"},
        {cataloguePanseta1, 61, "RCNTORG", PageId::Adjust, 1231, 1334, "1.8/6IN"},
        {cataloguePanseta1, 76, "SETLORG", PageId::Adjust, 1229, 1285, "2 /10IN"},
        {cataloguePanseta1, 77, "SETLFIN", PageId::Adjust, 1230, 1286, "0/90   "},
        {cataloguePanseta1, 78, "SETSLNT", PageId::Adjust, 1239, 1335, "14/360 "},
        {cataloguePanseta1, 83, "LOADTIM", PageId::Config, 1262, 1245, "1.5 SEC"},
        {cataloguePanseta1, 87, "CNT-ONL", PageId::Config, 1275, 1276, "ONLINE "},
        {cataloguePanseta1, 106, "PRT-CUT", PageId::Config, 1305, 1306, "99/180 "},
        {cataloguePanseta1, 114, "DQ-MODE", PageId::Config, 1321, 1322, "MODE1  "},
        {cataloguePanseta1, 115, "AMOUNT", PageId::Adjust, 1337, 1336, "AUTO   "},
        {cataloguePansetb1, 23, "15CPI", PageId::Menu1, 1294, 1293, "COMPRES"},
        {cataloguePansetb1, 24, "EMULATE", PageId::Menu2, 1147, 1170, "DPL24C+"},
        {cataloguePansetb1, 47, "15CPI", PageId::Menu2, 1194, 1193, "COMPRES"},
        {cataloguePansetb1, 48, "PPR-OUT", PageId::Hardware, 1193, 1207, "DETECT "},
        {cataloguePansetb1, 61, "FCNTORG", PageId::Adjust, 1221, 1331, "1.8/6IN"},
        {cataloguePansetb1, 80, "SETSLNT", PageId::Adjust, 1239, 1335, "14/360 "},
        {cataloguePansetb1, 81, "TEAROFF", PageId::Config, 1258, 1241, "MANUAL "},
        {cataloguePansetb1, 87, "AREACNT", PageId::Config, 1264, 1247, "ENABLE "},
        {cataloguePansetb1, 116, "DQ-MODE", PageId::Config, 1321, 1322, "MODE2  "},
        {cataloguePansetb1, 117, "AMOUNT", PageId::Adjust, 1337, 1336, "AUTO   "},
        {cataloguePansetb1, 118, "LQ-MODE", PageId::Config, 1339, 1338, "MODE1  "},
    };
    for (const auto& c : cases) {
        const SettingCatalogue& catalogue = c.catalogue();
        // Tags every failure in this iteration with the expected name and index, since the checks
        // below do not print them.
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.index));
        const SettingItem& item = catalogue.item(c.index);
        EXPECT_EQ(item.name, c.name);
        EXPECT_EQ(item.page, c.page);
        EXPECT_EQ(item.comboId, c.comboId);
        EXPECT_EQ(item.labelId, c.labelId);
        // The whole defaults vector is passed, so an item whose list depends on another byte (such
        // as its menu's EMULATE) is resolved against the other default bytes.
        const OptionText* text =
            catalogue.optionText(c.index, catalogue.defaults(), PanelType::Led);
        // ASSERT stops before the null result would be dereferenced on the next line.
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(*text, c.defaultText);
    }
}

// Lists written out in the menu tables, compared whole.
TEST(OlderCatalogue, WrittenOutListsMatchTheMenuTables) {
    // Each case gives the complete expected list. Comparing whole OptionLists catches a wrong
    // entry, order or length. For example, PANSET index 48 lists "ON" before "OFF", while index 38
    // lists them the other way round.
    const struct {
        const SettingCatalogue& (*catalogue)();
        int index;
        OptionList list;
    } cases[] = {
        {cataloguePanset, 2, {"LETTER ", "REPORT ", "DRAFT  ", "HI-DRFT"}},
        {cataloguePanset, 38, {"OFF    ", "ON     "}},
        {cataloguePanset, 48, {"ON     ", "OFF    "}},
        {cataloguePanset, 57, {"IGNORE ", "DETECT "}},
        {cataloguePanset, 59, {"ASF    ", "PAPRPRO"}},
        {cataloguePanset,
         66,
         {"-21/360", "-14/360", "-7 /360", "0  /360", "7  /360", "14 /360", "21 /360", "GRAPHIC"}},
        {cataloguePanset,
         68,
         {"-28/360", "-21/360", "-14/360", "-7 /360", "0  /360", "7  /360", "14 /360", "21 /360",
          "28 /360", "GRAPHIC"}},
        {cataloguePanset, 70, {"MANUAL ", "AUTO   "}},
        {cataloguePanset, 76, {"ENABLE ", "DISABLE"}},
        {cataloguePanset, 79, {"DISABLE", "ENABLE "}},
        {cataloguePanseta1, 25, {"LETTER ", "REPORT ", "DRAFT  ", "HI-DRFT"}},
        {cataloguePanseta1,
         77,
         {"0/90   ", "1/90   ", "2/90   ", "3/90   ", "4/90   ", "5/90   ", "6/90   ", "7/90   ",
          "8/90   "}},
        {cataloguePanseta1, 78, {"7 /360 ", "14/360 ", "21/360 ", "28/360 ", "35/360 "}},
        {cataloguePanseta1, 104, {"ENABLE ", "DISABLE"}},
        {cataloguePanseta1, 106, {"71/180 ", "99/180 "}},
        {cataloguePanseta1, 108, {"PRCISIN", "SPEED  "}},
        {cataloguePanseta1, 110, {"ALWAYS ", "NORMAL "}},
        {cataloguePanseta1, 112, {"NORMAL ", "QUIET  "}},
        {cataloguePanseta1, 113, {"DISABLE", "ENABLE "}},
        {cataloguePanseta1, 114, {"MODE1  ", "MODE2  "}},
        {cataloguePansetb1, 23, {"COMPRES", "NOCMPRS"}},
        {cataloguePansetb1, 50, {"ON     ", "OFF    "}},
        {cataloguePansetb1, 118, {"MODE1  ", "MODE2  "}},
    };
    for (const auto& c : cases) {
        const SettingCatalogue& catalogue = c.catalogue();
        SCOPED_TRACE(catalogue.item(c.index).name + " at " + std::to_string(c.index));
        // Taken under default values and the LED panel, so an emulation-dependent item yields the
        // list for its default emulation.
        const OptionList* list =
            catalogue.optionList(c.index, catalogue.defaults(), PanelType::Led);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(*list, c.list);
    }
}

// Checks the shared lists directly: exact size, sampled positions, no duplicates, every text
// kOptionTextLength long, and none starting with "WCP". The two origin lists differ in order:
// "1.8/6IN" is at 2 in the unsorted list and at 1 in the sorted one.
TEST(OlderLists, OriginsTenthsAndSetsFollowTheirRules) {
    const struct {
        const char* name;
        const OptionList& list;
        std::size_t size;
        // Pairs of position and expected text. Only these positions are checked by value; the
        // other entries are covered by the size, uniqueness and length rules.
        std::vector<std::pair<std::size_t, const char*>> entries;
    } cases[] = {
        {"67 origins",
         lists::origins67,
         67,
         {{0, "1 /6 IN"}, {1, "2 /6 IN"}, {2, "1.8/6IN"}, {3, "3 /6 IN"}, {66, "66/6 IN"}}},
        {"67 sorted origins",
         lists::sortedOrigins67,
         67,
         {{0, "1 /6 IN"}, {1, "1.8/6IN"}, {2, "2 /6 IN"}, {3, "3 /6 IN"}, {66, "66/6 IN"}}},
        {"18 tenths", lists::tenths18, 18, {{0, "0 /10IN"}, {9, "9 /10IN"}, {17, "17/10IN"}}},
        {"59 sets",
         lists::languageSets59,
         59,
         {{0, "USA    "}, {8, "PAGE437"}, {51, "DEC GR "}, {58, "LATIN-9"}}},
        {"63 sets",
         lists::languageSets63,
         63,
         {{0, "USA    "}, {12, "PAGE437"}, {59, "KOREA  "}, {62, "LATIN-9"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.list.size(), c.size);
        for (const auto& [position, text] : c.entries) EXPECT_EQ(c.list[position], text);
        // A std::set drops duplicates, so equal sizes mean all texts in the list are distinct.
        const std::set<OptionText> distinct(c.list.begin(), c.list.end());
        EXPECT_EQ(distinct.size(), c.list.size());
        for (const OptionText& text : c.list) {
            EXPECT_EQ(text.size(), kOptionTextLength) << text;
            // rfind with start position 0 can only match at the front. It returns 0 exactly when
            // the text begins with "WCP", and any other result passes.
            EXPECT_NE(text.rfind("WCP", 0), 0u) << text;
        }
    }
}

// LANGUGE of PANSET and the TR5x00 programs, per emulation: list length and
// the place of "PAGE437".
TEST(OlderCatalogue, LanguageListFollowsTheMenusOwnEmulation) {
    // sizes holds the expected LANGUGE list length for each MENU2 emulation value. The TR5x00
    // lists are three entries longer than PANSET's under each emulation: 62 against 59, and 66
    // against 63.
    const struct {
        const SettingCatalogue& (*catalogue)();
        int menu2Emulate;
        std::size_t sizes[kEmulationCount];
    } cases[] = {
        {cataloguePanset, 23, {59, 59, 63}},
        {cataloguePansetb1, 24, {62, 62, 66}},
        {cataloguePanseta1, 23, {62, 62, 66}},
    };
    // Expected position of "PAGE437" for each emulation, the same in all three builds. This is 8
    // in the 59-entry set and 12 in the 63-entry set checked in OlderLists.
    const std::size_t page437[kEmulationCount] = {8, 8, 12};
    for (const auto& c : cases) {
        const SettingCatalogue& catalogue = c.catalogue();
        for (int e = 0; e < kEmulationCount; ++e) {
            // Only MENU2 changes emulation: MENU1 keeps DPL24C+.
            SettingValues values = catalogue.defaults();
            // Only MENU2's EMULATE byte changes; every other byte keeps its default.
            values[c.menu2Emulate] = static_cast<std::uint8_t>(e);
            // MENU2's LANGUGE sits 13 bytes after its EMULATE: 23+13 = 36 for PANSET and PANSETA1,
            // and 24+13 = 37 for PANSETB1. The name check below guards this offset.
            const int menu2Language = c.menu2Emulate + 13;
            ASSERT_EQ(catalogue.item(menu2Language).name, "LANGUGE");
            const OptionList* list = catalogue.optionList(menu2Language, values, PanelType::Led);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->size(), c.sizes[e]);
            EXPECT_EQ((*list)[page437[e]], "PAGE437");
            // Index 13 is read under the same values and must keep the emulation-0 length whatever
            // MENU2's emulation is.
            EXPECT_EQ(catalogue.optionList(13, values, PanelType::Led)->size(), c.sizes[0]);
        }
        // MENU2 FONT byte 18 ("DOWNLD1") has no entry once MENU2 leaves DPL24C+.
        SettingValues values = catalogue.defaults();
        // Index 1 and the byte after MENU2's EMULATE both get 18, and MENU2's emulation becomes 1.
        // The first must still show "DOWNLD1"; the second must yield null.
        values[1] = 18;
        values[c.menu2Emulate + 1] = 18;
        values[c.menu2Emulate] = 1;
        // ASSERT guards the dereference on the next line.
        ASSERT_NE(catalogue.optionText(1, values, PanelType::Led), nullptr);
        EXPECT_EQ(*catalogue.optionText(1, values, PanelType::Led), "DOWNLD1");
        EXPECT_EQ(catalogue.optionText(c.menu2Emulate + 1, values, PanelType::Led), nullptr);
    }
}

// For each build, menu page and emulation, applies emulationReset on top of the defaults plus the
// new EMULATE byte, then reads every reset item's text. The four special items must show the
// listed texts; every other item must keep its default byte.
TEST(OlderCatalogue, EmulationResetKeepsDefaultsButFollowsTheNewLists) {
    // Texts the four special items must show after the reset, per emulation.
    const struct {
        // Matched against SettingItem::name, so the spacing must equal the catalogue's names
        // exactly.
        const char* item;
        const char* texts[kEmulationCount];
    } special[] = {
        {"PAGE LG", {"11.0 IN", "11.0 IN", "11.0 IN"}},
        {"LANGUGE", {"PAGE437", "PAGE437", "PAGE437"}},
        {"CHR-SET", {"SET2   ", "SET2   ", "ITALIC "}},
        {"LF-CODE", {"LF & CR", "LF ONLY", "LF & CR"}},
    };
    for (const Build& build : kBuilds) {
        const SettingCatalogue& catalogue = build.catalogue();
        const SettingValues defaults = catalogue.defaults();
        for (PageId page : {PageId::Menu1, PageId::Menu2}) {
            const std::vector<const SettingItem*> items = catalogue.pageItems(page);
            // Takes the first item of each menu page as that page's EMULATE byte.
            const int emulate = items.front()->valueIndex;
            for (int e = 0; e < kEmulationCount; ++e) {
                SCOPED_TRACE(std::string(build.name) + " page " +
                             std::to_string(static_cast<int>(page)) + " emulation " +
                             std::to_string(e));
                const auto resets = catalogue.emulationReset(page, static_cast<Emulation>(e));
                // The reset must cover every item on the page except one, the item taken above as
                // EMULATE.
                ASSERT_EQ(resets.size(), items.size() - 1);
                SettingValues values = defaults;
                // The emulation byte is written first, and all resets are applied before any text
                // is read, because the special items' lists depend on that byte.
                values[emulate] = static_cast<std::uint8_t>(e);
                for (const auto& [index, reset] : resets) values[index] = reset;
                for (const auto& [index, reset] : resets) {
                    const std::string& name = catalogue.item(index).name;
                    const OptionText* text = catalogue.optionText(index, values, PanelType::Led);
                    ASSERT_NE(text, nullptr) << name;
                    // Special items are checked by text rather than byte, since the same text can
                    // sit at different positions in different emulations' lists. For example,
                    // "PAGE437" is at 8 under emulation 0 and at 12 under emulation 2.
                    bool isSpecial = false;
                    for (const auto& s : special) {
                        if (name != s.item) continue;
                        isSpecial = true;
                        EXPECT_EQ(*text, s.texts[e]) << name;
                    }
                    if (!isSpecial) {
                        EXPECT_EQ(reset, defaults[index]) << name;
                    }
                }
            }
        }
        // SettingDefaults equal the DPL24C+ reset.
        for (PageId page : {PageId::Menu1, PageId::Menu2}) {
            // Under DPL24C+, even the special items' resets must equal the defaults, so defaults()
            // and the reset table cannot drift apart.
            for (const auto& [index, reset] :
                 catalogue.emulationReset(page, Emulation::Dpl24cPlus)) {
                EXPECT_EQ(reset, defaults[index]) << build.name << " " << index;
            }
        }
    }
}

// AMOUNT exists only in the TR5x00 builds and chooses its list by panel type: 2 entries on LED and
// 14 on LCD.
TEST(OlderCatalogue, AmountListFollowsThePanelType) {
    const struct {
        const SettingCatalogue& (*catalogue)();
        int index;
    } cases[] = {{cataloguePanseta1, 115}, {cataloguePansetb1, 117}};
    for (const auto& c : cases) {
        const SettingCatalogue& catalogue = c.catalogue();
        const SettingItem& amount = catalogue.item(c.index);
        ASSERT_EQ(amount.name, "AMOUNT");
        EXPECT_EQ(amount.group, WireGroup::GapAdj);
        SettingValues values = catalogue.defaults();
        const OptionList* led = catalogue.optionList(c.index, values, PanelType::Led);
        const OptionList* lcd = catalogue.optionList(c.index, values, PanelType::Lcd);
        ASSERT_NE(led, nullptr);
        ASSERT_NE(lcd, nullptr);
        EXPECT_EQ(*led, (OptionList{"AUTO   ", "MANUAL "}));
        ASSERT_EQ(lcd->size(), 14u);
        EXPECT_EQ(lcd->front(), "AUTO   ");
        EXPECT_EQ((*lcd)[9], "GAP-9  ");
        EXPECT_EQ(lcd->back(), "GAP-D  ");
        // Byte 13 is the last LCD entry, "GAP-D". It lies past the 2-entry LED list, so the LED
        // lookup must return null while the LCD lookup succeeds.
        values[c.index] = 13;
        EXPECT_EQ(catalogue.optionText(c.index, values, PanelType::Led), nullptr);
        ASSERT_NE(catalogue.optionText(c.index, values, PanelType::Lcd), nullptr);
        // The ADJUST page shows AMOUNT last; GAP-ADJ holds AMOUNT alone.
        EXPECT_EQ(catalogue.pageItems(PageId::Adjust).back()->name, "AMOUNT");
        // AMOUNT must be the only item in GAP-ADJ, and its valueIndex must be the byte checked
        // above.
        const auto gap = catalogue.groupItems(WireGroup::GapAdj);
        ASSERT_EQ(gap.size(), 1u);
        EXPECT_EQ(gap.front()->valueIndex, c.index);
    }
    // PANSET must have no panel-dependent item and nothing in GAP-ADJ.
    for (const SettingItem& item : cataloguePanset().items()) {
        EXPECT_NE(item.selector, ListSelector::ByPanelType) << item.name;
    }
    EXPECT_TRUE(cataloguePanset().groupItems(WireGroup::GapAdj).empty());
}

// The first five groups must appear in WireGroup order, with 8-character wire labels and tokens
// ending in a colon. The TR5x00 builds append GAP-ADJ as a sixth.
TEST(OlderCatalogue, GroupsAndTheirTokens) {
    const std::vector<std::pair<const char*, const char*>> five = {{"MENU1   ", "MENU1  :"},
                                                                   {"MENU2   ", "MENU2  :"},
                                                                   {"HARDWRE ", "HARDWRE:"},
                                                                   {"ADJUST  ", "ADJUST :"},
                                                                   {"CONFIG  ", "CONFIG :"}};
    for (const Build& build : kBuilds) {
        SCOPED_TRACE(build.name);
        const auto& groups = build.catalogue().groups();
        const bool gapAdj = std::string(build.name) != "PANSET";
        ASSERT_EQ(groups.size(), five.size() + (gapAdj ? 1 : 0));
        for (std::size_t g = 0; g < five.size(); ++g) {
            // Position g in groups() must hold the WireGroup whose underlying value is g, so the
            // enum order and the table order stay in step.
            EXPECT_EQ(groups[g].group, static_cast<WireGroup>(g));
            EXPECT_EQ(groups[g].wireLabel, five[g].first);
            EXPECT_EQ(groups[g].groupToken, five[g].second);
        }
        if (gapAdj) {
            EXPECT_EQ(groups.back().group, WireGroup::GapAdj);
            EXPECT_EQ(groups.back().wireLabel, "GAP-ADJ ");
            EXPECT_EQ(groups.back().groupToken, "GAP-ADJ:");
        }
    }
}

// Each case pins an item's wire label and transfer label. PANSET 4 and 27 share "LINE SP " only
// because they lie in different groups, as the uniqueness loop below requires.
TEST(OlderCatalogue, WireAndTransferLabels) {
    const struct {
        const SettingCatalogue& (*catalogue)();
        int index;
        const char* wireLabel;
        const char* transferLabel;
    } cases[] = {
        {cataloguePanset, 4, "LINE SP ", "LINE SP:"},
        {cataloguePanset, 27, "LINE SP ", "LINE SP:"},
        {cataloguePanset, 10, "PG LX1  ", "PG LX1 :"},
        {cataloguePanset, 84, "STATUS  ", "STATUS:"},
        {cataloguePanset, 80, "CONT-PE ", "CONT-PE:"},
        {cataloguePanseta1, 4, "LINE SP ", "LINE SP:"},
        {cataloguePanseta1, 49, "WORD-LG ", "WORD-LG:"},
        {cataloguePanseta1, 89, "//S//   ", "//S//  :"},
        {cataloguePanseta1, 95, "STATUS  ", "STATUS:"},
        {cataloguePanseta1, 108, "CNT-LD  ", "CNT-LD:"},
        {cataloguePanseta1, 109, "CSF-LD  ", "CSF-LD:"},
        {cataloguePanseta1, 111, "LF-CTL  ", "LF-CTL:"},
        {cataloguePanseta1, 115, "AMOUNT  ", "AMOUNT :"},
        {cataloguePansetb1, 23, "15CPI   ", "15CPI  :"},
        {cataloguePansetb1, 118, "LQ-MODE ", "LQ-MODE:"},
    };
    for (const auto& c : cases) {
        const SettingItem& item = c.catalogue().item(c.index);
        EXPECT_EQ(item.wireLabel, c.wireLabel) << item.name;
        EXPECT_EQ(item.transferLabel, c.transferLabel) << item.name;
    }
    // These four transfer labels are 7 characters; every other transfer label, and every wire
    // label, must be exactly 8.
    const std::set<std::string> shortTokens = {"STATUS:", "CNT-LD:", "CSF-LD:", "LF-CTL:"};
    for (const Build& build : kBuilds) {
        for (const SettingItem& item : build.catalogue().items()) {
            EXPECT_EQ(item.wireLabel.size(), 8u) << build.name << " " << item.name;
            if (shortTokens.count(item.transferLabel) == 0) {
                EXPECT_EQ(item.transferLabel.size(), 8u) << build.name << " " << item.name;
            }
            // Each group lists an item once, so the decoder finds the right byte.
            int sameLabel = 0;
            for (const SettingItem* other : build.catalogue().groupItems(item.group)) {
                if (other->wireLabel == item.wireLabel) ++sameLabel;
            }
            EXPECT_EQ(sameLabel, 1) << build.name << " " << item.name;
        }
    }
}

// Items on MENU1 or MENU2 must point at an EMULATE item on their own page. All other items must
// have emulateIndex -1 and must not select lists by emulation.
TEST(OlderCatalogue, MenuItemsPointAtTheirMenusEmulate) {
    for (const Build& build : kBuilds) {
        for (const SettingItem& item : build.catalogue().items()) {
            SCOPED_TRACE(std::string(build.name) + " " + item.name);
            if (item.page != PageId::Menu1 && item.page != PageId::Menu2) {
                EXPECT_EQ(item.emulateIndex, -1);
                EXPECT_NE(item.selector, ListSelector::ByEmulation);
                continue;
            }
            ASSERT_GE(item.emulateIndex, 0);
            const SettingItem& emulate = build.catalogue().item(item.emulateIndex);
            EXPECT_EQ(emulate.name, "EMULATE");
            EXPECT_EQ(emulate.page, item.page);
        }
    }
}

// Tooltip string numbers are the label identifiers, so no two labels may
// share one; the lists of one page need distinct identifiers too.
TEST(OlderCatalogue, ControlIdentifiersAreDistinct) {
    // Label identifiers must be unique across a whole build, while combo identifiers need only be
    // unique within a page, hence the (page, comboId) key. For example, PANSETB1 uses 1193 as a
    // label at 47 and as a combo at 48, which both sets allow.
    for (const Build& build : kBuilds) {
        std::set<int> labels;
        std::set<std::pair<PageId, int>> combos;
        for (const SettingItem& item : build.catalogue().items()) {
            EXPECT_TRUE(labels.insert(item.labelId).second) << build.name << " " << item.name;
            EXPECT_TRUE(combos.insert({item.page, item.comboId}).second)
                << build.name << " " << item.name;
        }
    }
}

// Exact comparison: embedded newlines, doubled quotes and trailing spaces (as in PANSETA1 77) are
// part of the expected text.
TEST(OlderCatalogue, Tooltips) {
    const struct {
        const SettingCatalogue& (*catalogue)();
        int index;
        const char* tooltip;
    } cases[] = {
        {cataloguePanset, 4, "Select inter-line spacing"},
        {cataloguePanset, 32,
         "Page length can be selected by line number.\nSet the number of 10 place digit."},
        {cataloguePanset, 59, "Select CSF type : ASF-made by BDT, PAPRPRO-made by Rutishauser"},
        {cataloguePanset, 62, "Set the TOF for single sheets"},
        {cataloguePanset, 68, "Compensates the line apacing for feeding continuous form"},
        {cataloguePanset, 76, "Set the area over detection control"},
        {cataloguePanset, 85, "Set \"BAND\" printing control"},
        {cataloguePanseta1, 63, "Set the TOF for continuous forms"},
        {cataloguePanseta1, 77, "Fine-adjusts the left margin for single sheets "},
        {cataloguePanseta1, 98, "Set-free function for single sheets"},
        {cataloguePanseta1, 105, "Select \"\"FF\"\" code function"},
        {cataloguePanseta1, 115, "Print head gap secification"},
        {cataloguePansetb1, 47, "Select Print Character Type at 15CPI"},
        {cataloguePansetb1, 107, "Select \"\"FF\"\" code function"},
        {cataloguePansetb1, 118, "Letter Quality mode"},
    };
    for (const auto& c : cases) {
        const SettingItem& item = c.catalogue().item(c.index);
        EXPECT_EQ(item.tooltip, c.tooltip) << item.name;
    }
}

// The item-error list spells four names its own way.
std::string errorSpelling(const std::string& name) {
    // Any name outside these four mappings is returned as it stands, so most items are compared
    // with their own names.
    if (name == "LINE SP") return "LINE-SP";
    if (name == "WORD-LG") return "WORD-LD";
    if (name == "LOCK") return "LOCL";
    if (name == "GATHER") return "GATHRT";
    return name;
}

// The name in the item-error text of the item with `code`; "unchanged" when
// the error list names nothing for the code (the text then names the item
// by its own name).
std::string composedName(const SettingCatalogue& catalogue, int code) {
    // head and tail frame the name in the composed text. The helper checks the frame and returns
    // what lies between.
    const std::string head =
        "The incorrect data was received from the printer\nin the following items. Upload it "
        "again.\n\n";
    const std::string tail =
        "\n\nConfirm no print data from other applications, and turn on the printer again.";
    // The scan keeps the last item whose itemErrorCode equals code. In the TR5x00 table, FCNTORG
    // and AMOUNT both carry 157, so the later item is the one used.
    const SettingItem* item = nullptr;
    for (const SettingItem& each : catalogue.items()) {
        if (each.itemErrorCode == code) item = &each;
    }
    // A code that no item carries must also have no entry in the error list. The helper then
    // reports "unchanged", as for PANSET 500.
    if (item == nullptr) {
        EXPECT_EQ(catalogue.itemErrorName(code), nullptr) << "a listed code without its item";
        return "unchanged";
    }
    const std::string text = itemErrorText(catalogue, *item);
    // With no listed name, the whole text must be head, the item's own name and tail.
    if (catalogue.itemErrorName(code) == nullptr) {
        EXPECT_EQ(text, head + item->name + tail);
        return "unchanged";
    }
    // Otherwise only the frame is checked, and the middle is returned so the caller can compare
    // the listed spelling.
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_GE(text.size(), head.size() + tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    return text.substr(head.size(), text.size() - head.size() - tail.size());
}

TEST(OlderCatalogue, ItemErrorTextNamesTheItem) {
    const struct {
        const SettingCatalogue& (*catalogue)();
        int code;
        const char* name;
    } cases[] = {
        {cataloguePanset, 101, "EMULATE"},
        {cataloguePanset, 105, "LINE-SP"},
        {cataloguePanset, 146, "WORD-LD"},
        {cataloguePanset, 175, "LOCL"},
        {cataloguePanset, 178, "GATHRT"},
        {cataloguePanset, 186, "PG LX10"},
        {cataloguePanset, 188, "AUTO-PR"},
        {cataloguePanset, 100, "unchanged"},
        {cataloguePanset, 189, "unchanged"},
        {cataloguePanset, 500, "unchanged"},
        {cataloguePanseta1, 187, "PG LX1"},
        {cataloguePanseta1, 157, "CNT-ORG"},
        // Codes beyond the named range name their own item.
        {cataloguePanseta1, 188, "RCNTORG"},
        {cataloguePanseta1, 190, "FCUTORG"},
        {cataloguePanseta1, 401, "CNT-ONL"},
        {cataloguePanseta1, 500, "unchanged"},
        {cataloguePanseta1, 420, "unchanged"},
        {cataloguePanseta1, 0, "unchanged"},
        {cataloguePansetb1, 500, "15CPI"},
        {cataloguePansetb1, 501, "15CPI"},
        {cataloguePansetb1, 188, "RCNTORG"},
        {cataloguePansetb1, 420, "LQ-MODE"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(composedName(c.catalogue(), c.code), c.name) << c.code;
    }

    // PANSET: every item's own code names it. The TR5x00 programs: the menu
    // and hardware items (their ADJUST and CONFIG codes are checked below).
    for (const Build& build : kBuilds) {
        // PANSET checks every item. The TR5x00 builds check only menu and hardware items here;
        // their ADJUST and CONFIG codes are checked in the next test.
        const bool all = std::string(build.name) == "PANSET";
        for (const SettingItem& item : build.catalogue().items()) {
            if (!all && item.page != PageId::Menu1 && item.page != PageId::Menu2 &&
                item.page != PageId::Hardware) {
                continue;
            }
            // Each item's own code must compose its name with the four error-list spellings
            // applied.
            EXPECT_EQ(composedName(build.catalogue(), item.itemErrorCode), errorSpelling(item.name))
                << build.name << " " << item.name << " code " << item.itemErrorCode;
        }
    }
}

// For the TR5x00 builds, every ADJUST and CONFIG item must carry the code listed for its name.
// LQ-MODE, where present, must carry 420, and all 57 listed names must appear.
TEST(OlderCatalogue, Tr5x00AdjustAndConfigErrorCodes) {
    const std::vector<std::pair<const char*, int>> codes = {
        {"FCNTORG", 157}, {"FCNTFIN", 158}, {"RCNTORG", 188}, {"RCNTFIN", 189}, {"FCUTORG", 190},
        {"FCUTFIN", 191}, {"RCUTORG", 192}, {"RCUTFIN", 193}, {"CNT-LFT", 161}, {"CUT-LFT", 162},
        {"FCNTADJ", 194}, {"RCNTADJ", 195}, {"FCNTAJL", 196}, {"RCNTAJL", 197}, {"CUT-ADJ", 163},
        {"FCSFADJ", 164}, {"RCSFADJ", 165}, {"SETLORG", 166}, {"SETLFIN", 198}, {"SETSLNT", 199},
        {"TEAROFF", 167}, {"TEARPOS", 168}, {"TEAR-EN", 169}, {"CUTLOAD", 170}, {"LOADTIM", 171},
        {"DECODE", 172},  {"AREACNT", 173}, {"CUT-ONL", 174}, {"CNT-ONL", 401}, {"LOCK", 175},
        {"//S//", 176},   {"FCNT-PE", 177}, {"RCNT-PE", 402}, {"GATHER", 178},  {"CUT-CTL", 179},
        {"SKIP-PR", 180}, {"STATUS", 181},  {"BANDCTL", 182}, {"TOF-CTL", 183}, {"SET-FRE", 403},
        {"CUTEDIR", 404}, {"CSFEDIR", 405}, {"CUTEJCT", 406}, {"FL-CENT", 407}, {"RL-CENT", 408},
        {"SKEWCNT", 409}, {"FF-CODE", 410}, {"PRT-CUT", 411}, {"CSFBIN1", 412}, {"CNT-LD", 413},
        {"CSF-LD", 414},  {"CSFAPTC", 415}, {"LF-CTL", 416},  {"PR-MODE", 417}, {"HI-IMPT", 418},
        {"DQ-MODE", 419}, {"AMOUNT", 157},
    };
    for (const auto* catalogue : {&cataloguePanseta1(), &cataloguePansetb1()}) {
        std::set<std::string> seen;
        for (const SettingItem& item : catalogue->items()) {
            if (item.page != PageId::Adjust && item.page != PageId::Config) continue;
            if (item.name == "LQ-MODE") {
                EXPECT_EQ(item.itemErrorCode, 420);
                continue;
            }
            bool found = false;
            for (const auto& [name, code] : codes) {
                if (item.name != name) continue;
                found = true;
                EXPECT_EQ(item.itemErrorCode, code) << item.name;
            }
            EXPECT_TRUE(found) << item.name;
            seen.insert(item.name);
        }
        // Each visited name goes into seen and must have been found in codes above. A set of 57
        // distinct names therefore means every listed name is present.
        EXPECT_EQ(seen.size(), codes.size());
    }
    // PANSETB1's two 15CPI items sit on menu pages, outside the loop above, so their codes 500 and
    // 501 are checked here.
    EXPECT_EQ(cataloguePansetb1().item(23).itemErrorCode, 500);
    EXPECT_EQ(cataloguePansetb1().item(47).itemErrorCode, 501);
}

// No stored byte, whatever its value, may reach outside a list: every item
// under every emulation of its menu (and EMULATE bytes that name none), both
// panel types and every byte value.
TEST(OlderCatalogue, EveryByteGivesASevenCharacterTextOrNone) {
    // Exhaustive check over every build, item, emulation value, panel type and byte value.
    for (const Build& build : kBuilds) {
        const SettingCatalogue& catalogue = build.catalogue();
        for (const SettingItem& item : catalogue.items()) {
            // Menu items are those linked to an EMULATE byte; only they are run under several
            // emulations.
            const bool menu = item.emulateIndex >= 0;
            // The values include 3 and 255 as well as 0 to 2, so EMULATE bytes past the emulations
            // used elsewhere are tried too. Non-menu items run once, since no emulation byte
            // affects them.
            for (int emulation : {0, 1, 2, 3, 255}) {
                if (!menu && emulation != 0) continue;
                for (PanelType panel : {PanelType::Led, PanelType::Lcd}) {
                    SettingValues values = catalogue.defaults();
                    if (menu) values[item.emulateIndex] = static_cast<std::uint8_t>(emulation);
                    const OptionList* list = catalogue.optionList(item.valueIndex, values, panel);
                    // Only emulation-selected lists may vanish for an out-of-range emulation;
                    // items with any other selector must still return a list.
                    const bool hasList =
                        item.selector != ListSelector::ByEmulation || emulation < kEmulationCount;
                    ASSERT_EQ(list != nullptr, hasList)
                        << build.name << " " << item.name << " emulation " << emulation;
                    // Each byte from 0 to 255 must give a text exactly when it indexes inside the
                    // list, and that text must be kOptionTextLength long.
                    for (int byte = 0; byte < 256; ++byte) {
                        values[item.valueIndex] = static_cast<std::uint8_t>(byte);
                        const OptionText* text =
                            catalogue.optionText(item.valueIndex, values, panel);
                        const bool inList =
                            list != nullptr && static_cast<std::size_t>(byte) < list->size();
                        ASSERT_EQ(text != nullptr, inList)
                            << build.name << " " << item.name << " byte " << byte;
                        if (text != nullptr) {
                            ASSERT_EQ(text->size(), kOptionTextLength)
                                << build.name << " " << item.name << " byte " << byte;
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace panset
