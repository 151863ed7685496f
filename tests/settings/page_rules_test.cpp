// The setting pages without windows: the grid every build places its lists
// on, the enable rules of the five pages, the emulation change and what a
// collect stores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/page_rules.h"
#include "settings/profile.h"

namespace panset {
namespace {

// Searches only the given page's catalogue items, so a name that sits on another page counts as
// missing. A miss is reported with ADD_FAILURE instead of ASSERT because gtest's fatal assertions
// need a void function, and this one returns a reference.
const SettingItem& itemNamed(const ModelProfile& profile, PageId page, const std::string& name) {
    for (const SettingItem* item : profile.catalogue->pageItems(page)) {
        if (item->name == name) return *item;
    }
    ADD_FAILURE() << "no " << name << " on page " << static_cast<int>(page) << " of "
                  << profile.programStem;
    // The fallback item is static so that the reference returned to the caller stays valid after
    // the function returns. Callers go on using it after the recorded failure.
    static const SettingItem none{};
    return none;
}

// Returns nullptr when the layout holds no item with that name. Every caller checks the pointer
// with ASSERT before using it.
const PlacedItem* placed(const PageLayout& layout, const std::string& name) {
    for (const PlacedItem& p : layout.items) {
        if (p.item->name == name) return &p;
    }
    return nullptr;
}

// The state RefreshPage gives the named item.
ItemState stateOf(const PageContext& context, PageId page, const SettingValues& v,
                  const std::string& name) {
    // refreshStates is expected to give one state per page item, in the same order as pageItems,
    // so the name is matched by index. The size check reports any mismatch, and the loop bound on
    // both sizes keeps a short vector from being read past its end.
    const std::vector<const SettingItem*> items = context.profile->catalogue->pageItems(page);
    const std::vector<ItemState> states = refreshStates(context, page, v);
    EXPECT_EQ(states.size(), items.size());
    for (std::size_t i = 0; i < items.size() && i < states.size(); ++i) {
        if (items[i]->name == name) return states[i];
    }
    ADD_FAILURE() << "no " << name;
    // Reached only after a recorded failure; Keep is returned so the caller's own EXPECT still
    // runs.
    return ItemState::Keep;
}

// Sets an item's byte to the index of `text` in its current list.
void choose(const ModelProfile& profile, PageId page, SettingValues& v, const std::string& name,
            const std::string& text) {
    // The option list is fetched with the current values, so choose must come after any byte the
    // list may depend on is set. In MenuRules, EMULATE is written before PAGE LG is chosen for
    // this reason.
    const SettingItem& item = itemNamed(profile, page, name);
    const OptionList* list = profile.catalogue->optionList(item.valueIndex, v, PanelType::Led);
    // A fatal assertion here returns only from choose, not from the calling test, and it leaves v
    // unchanged.
    ASSERT_NE(list, nullptr) << name;
    for (std::size_t i = 0; i < list->size(); ++i) {
        // The match is on the exact text, padding included: "EDGE   " needs its three trailing
        // spaces, and "EDGE" would fall through to FAIL.
        if ((*list)[i] == text) {
            // The stored byte is the position of the text in the list, not a code of its own. For
            // example, the third entry stores 2.
            v[item.valueIndex] = static_cast<std::uint8_t>(i);
            return;
        }
    }
    FAIL() << name << " has no option \"" << text << "\"";
}

// Every test context uses the LED panel. Firmware level 0 and model code 16 are defaults;
// FirmwareAndModelGateTheNewerItems passes other pairs to reach the gated rules.
PageContext contextOf(const ModelProfile& profile, int firmwareLevel = 0, int modelCode = 16) {
    return {&profile, PanelType::Led, firmwareLevel, modelCode};
}

// Short names keep the expectation tables below readable.
constexpr ItemState On = ItemState::Enabled;
constexpr ItemState Off = ItemState::Disabled;
constexpr ItemState Keep = ItemState::Keep;

// ---- layout ----------------------------------------------------------------

TEST(PageLayout, TR5100AcePagesFollowTheirGrid) {
    // One expected placement: the top-left corners of the item's label and of its list.
    struct Case {
        PageId page;
        const char* name;
        int labelX, labelY, listX, listY;
    };
    // The expected values trace a grid of rows 13 apart. Lists start at y 5 and labels at y 7, two
    // lower. The columns put labels at x 3, 152 and 301, with each list 49 to the right of its
    // label. For example, CHR-SET in row 14 has its label at y 7 + 182 = 189 and its list at y
    // 187.
    const Case cases[] = {
        {PageId::Menu1, "EMULATE", 3, 7, 52, 5},
        {PageId::Menu1, "CHR-SET", 3, 7 + 13 * 14, 52, 5 + 13 * 14},
        {PageId::Menu1, "AGM", 152, 7, 201, 5},
        {PageId::Menu1, "INT-MEC", 152, 7 + 13 * 9, 201, 5 + 13 * 9},
        {PageId::Menu2, "INT-MEC", 152, 7 + 13 * 9, 201, 5 + 13 * 9},
        {PageId::Hardware, "STANDBY", 3, 7 + 13 * 6, 52, 5 + 13 * 6},
        {PageId::Hardware, "INTRFCE", 3, 7 + 13 * 7, 52, 5 + 13 * 7},
        {PageId::Hardware, "CD", 3, 7 + 13 * 14, 52, 5 + 13 * 14},
        {PageId::Adjust, "RCNTADJ", 3, 7 + 13 * 14, 52, 5 + 13 * 14},
        {PageId::Adjust, "FCNTAJL", 152, 7, 201, 5},
        {PageId::Adjust, "FRCSLNT", 152, 7 + 13 * 14, 201, 5 + 13 * 14},
        {PageId::Adjust, "AMOUNT", 301, 7 + 13, 350, 5 + 13},
        {PageId::Config, "RCNT-PE", 3, 7 + 13 * 14, 52, 5 + 13 * 14},
        {PageId::Config, "GATHER", 152, 7, 201, 5},
        {PageId::Config, "FF-CODE", 301, 7, 350, 5},
        {PageId::Config, "AUTO-PR", 301, 7 + 13 * 10, 350, 5 + 13 * 10},
    };
    for (const Case& c : cases) {
        // Each of the tested pages has the same fixed size on this build, 420 by 204.
        const PageLayout layout = pageLayout(profilePanseta2(), c.page);
        EXPECT_EQ(layout.width, 420);
        EXPECT_EQ(layout.height, 204);
        const PlacedItem* p = placed(layout, c.name);
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(p->labelX, c.labelX) << c.name;
        EXPECT_EQ(p->labelY, c.labelY) << c.name;
        EXPECT_EQ(p->listX, c.listX) << c.name;
        EXPECT_EQ(p->listY, c.listY) << c.name;
    }
    // ADJUST carries exactly one group box, placed around the third column near the top of the
    // page.
    const PageLayout adjust = pageLayout(profilePanseta2(), PageId::Adjust);
    ASSERT_EQ(adjust.groups.size(), 1u);
    EXPECT_EQ(adjust.groups[0].text, "GAP-ADJ Function");
    EXPECT_EQ(adjust.groups[0].x, 295);
    EXPECT_EQ(adjust.groups[0].y, 7);
    EXPECT_EQ(adjust.groups[0].width, 123);
    EXPECT_EQ(adjust.groups[0].height, 32);
}

// On this build DQ-MODE sits in row 9, right under LQ-MODE in row 8. AUTO-PR stays in the third
// column (list x 350) but moves down to row 11.
TEST(PageLayout, TR5300AceShiftsDqModeBelowLqMode) {
    const PageLayout config = pageLayout(profilePansetb2(), PageId::Config);
    const PlacedItem* lq = placed(config, "LQ-MODE");
    const PlacedItem* dq = placed(config, "DQ-MODE");
    const PlacedItem* autoPr = placed(config, "AUTO-PR");
    ASSERT_TRUE(lq && dq && autoPr);
    EXPECT_EQ(lq->listY, 5 + 13 * 8);
    EXPECT_EQ(dq->listY, 5 + 13 * 9);
    EXPECT_EQ(autoPr->listY, 5 + 13 * 11);
    EXPECT_EQ(autoPr->listX, 350);
}

TEST(PageLayout, OlderBuildsUseTheirOwnGrids) {
    // Per build: the page size, the number of rows in a column, and the x of the first label and
    // list of the second column.
    struct Case {
        const ModelProfile* profile;
        int width, height, rows;
        int secondLabelX, secondListX;
    };
    const Case cases[] = {
        {&profilePanset(), 278, 168, 12, 150, 199},
        {&profilePansetb1(), 420, 178, 13, 152, 201},
        {&profilePanseta1(), 420, 178, 13, 152, 201},
    };
    for (const Case& c : cases) {
        const PageLayout menu = pageLayout(*c.profile, PageId::Menu1);
        EXPECT_EQ(menu.width, c.width);
        EXPECT_EQ(menu.height, c.height);
        // ASSERT_GT guarantees that items[c.rows] exists. The index checks below rely on
        // layout.items running down the first column and then down the second.
        ASSERT_GT(menu.items.size(), static_cast<std::size_t>(c.rows)) << c.profile->programStem;
        // The first list of the second column follows row rows-1 of the first.
        EXPECT_EQ(menu.items[c.rows - 1].listY, 5 + 13 * (c.rows - 1));
        // With 12 rows, for example, item 12 is the first of the second column and starts again at
        // the top, y 5.
        EXPECT_EQ(menu.items[c.rows].listY, 5);
        EXPECT_EQ(menu.items[c.rows].labelX, c.secondLabelX);
        EXPECT_EQ(menu.items[c.rows].listX, c.secondListX);
    }
    // PANSET's HARDWARE holds CD and CSFTYPE in its second column.
    const PageLayout hardware = pageLayout(profilePanset(), PageId::Hardware);
    const PlacedItem* cd = placed(hardware, "CD");
    const PlacedItem* csf = placed(hardware, "CSFTYPE");
    ASSERT_TRUE(cd && csf);
    // CD heads the second column at list x 199 and y 5. CSFTYPE is the next row, 5 + 13 = 18.
    EXPECT_EQ(cd->listX, 199);
    EXPECT_EQ(cd->listY, 5);
    EXPECT_EQ(csf->listY, 18);
}

// Every item of every page of the five builds is placed once, inside the
// page, and no two controls (labels, closed lists) overlap.
TEST(PageLayout, EveryItemOnceInsideThePageWithoutOverlaps) {
    // Boxes are half-open rectangles. The overlap test requires a strict intersection on both
    // axes, so two controls whose edges only touch, such as a.x1 == b.x0, pass.
    struct Box {
        int x0, y0, x1, y1;
        std::string what;
    };
    for (const ModelProfile* profile : allProfiles()) {
        int placedTotal = 0;
        // Casting each index from 0 to kPageCount-1 to PageId assumes the page ids run
        // contiguously from zero.
        for (int p = 0; p < kPageCount; ++p) {
            const PageId page = static_cast<PageId>(p);
            const PageLayout layout = pageLayout(*profile, page);
            // A page places exactly as many controls as the catalogue lists for it, so no item is
            // dropped or duplicated within a page.
            EXPECT_EQ(layout.items.size(), profile->catalogue->pageItems(page).size())
                << profile->programStem << " page " << p;
            std::vector<Box> boxes;
            for (const PlacedItem& item : layout.items) {
                // Label and list sizes are the same constants for every item, so only the origins
                // decide fit and overlap.
                boxes.push_back({item.labelX, item.labelY, item.labelX + kLabelWidth,
                                 item.labelY + kLabelHeight, "label " + item.item->name});
                boxes.push_back({item.listX, item.listY, item.listX + kListWidth,
                                 item.listY + kListHeight, "list " + item.item->name});
            }
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                const Box& a = boxes[i];
                EXPECT_GE(a.x0, 0) << a.what;
                EXPECT_GE(a.y0, 0) << a.what;
                EXPECT_LE(a.x1, layout.width) << profile->programStem << " " << a.what;
                EXPECT_LE(a.y1, layout.height) << profile->programStem << " " << a.what;
                // Starting j at i + 1 checks each unordered pair once and never compares a box
                // with itself.
                for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                    const Box& b = boxes[j];
                    const bool overlap = a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
                    EXPECT_FALSE(overlap)
                        << profile->programStem << ": " << a.what << " and " << b.what;
                }
            }
            placedTotal += static_cast<int>(layout.items.size());
        }
        // The per-page counts add up to the catalogue's itemCount, so the pages together hold
        // exactly as many items as the build defines.
        EXPECT_EQ(placedTotal, profile->catalogue->itemCount()) << profile->programStem;
    }
}

// The tab order is the order of layout.items. Only the first and last entries are checked, on the
// two newer builds.
TEST(PageLayout, TabOrderStartsAndEndsWithTheHookLists) {
    struct Case {
        PageId page;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {PageId::Menu1, "EMULATE", "INT-MEC"},    {PageId::Menu2, "EMULATE", "INT-MEC"},
        {PageId::Hardware, "PPR-OUT", "STANDBY"}, {PageId::Adjust, "FCNTORG", "AMOUNT"},
        {PageId::Config, "TEAROFF", "AUTO-PR"},
    };
    // Both builds share the same first and last names on all five pages.
    for (const ModelProfile* profile : {&profilePanseta2(), &profilePansetb2()}) {
        for (const Case& c : cases) {
            const PageLayout layout = pageLayout(*profile, c.page);
            ASSERT_FALSE(layout.items.empty());
            EXPECT_EQ(layout.items.front().item->name, c.first);
            EXPECT_EQ(layout.items.back().item->name, c.last);
        }
    }
}

// Whether a placed list keeps its scroll bar is a per-item flag in the layout. The cases mix lists
// that keep it with lists that lose it on three pages.
TEST(PageLayout, NamedListsKeepTheirScrollBar) {
    struct Case {
        PageId page;
        const char* name;
        bool keep;
    };
    const Case cases[] = {
        {PageId::Menu1, "FONT", true},      {PageId::Menu1, "PAGE LG", true},
        {PageId::Menu2, "PG LX10", true},   {PageId::Menu1, "PG LX1", true},
        {PageId::Menu1, "LFT-END", true},   {PageId::Menu1, "LANGUGE", true},
        {PageId::Menu1, "EMULATE", false},  {PageId::Menu1, "PITCH", false},
        {PageId::Adjust, "FCNTORG", true},  {PageId::Adjust, "CUT-LFT", true},
        {PageId::Adjust, "FCNTADJ", false}, {PageId::Adjust, "AMOUNT", false},
        {PageId::Config, "TEAROFF", false}, {PageId::Hardware, "BUFFER", false},
    };
    for (const Case& c : cases) {
        const PageLayout layout = pageLayout(profilePanseta2(), c.page);
        const PlacedItem* p = placed(layout, c.name);
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(p->keepScrollBar, c.keep) << c.name;
    }
}

// ---- menu rules ------------------------------------------------------------

TEST(MenuRules, FollowTheEmulationAndThePageLength) {
    // Each case writes an emulation byte and chooses a page-length text, then lists the expected
    // states of five dependent items.
    struct Case {
        int emulation;
        const char* pageLength;
        ItemState lines, agm, dc3, lfCode, cpi15;
    };
    // In the table, the line-length lists are enabled only when the page length is "LINE   ",
    // whatever the emulation. AGM is on only for emulation 1, DC3-CDE only for 0, LF-CODE is off
    // only for 2, and 15CPI is on only for 2.
    const Case cases[] = {
        {0, "11.0 IN", Off, Off, On, On, Off}, {0, "LINE   ", On, Off, On, On, Off},
        {1, "LINE   ", On, On, Off, On, Off},  {1, "3.0  IN", Off, On, Off, On, Off},
        {2, "LINE   ", On, Off, Off, Off, On}, {2, "22.0 IN", Off, Off, Off, Off, On},
    };
    for (const ModelProfile* profile : {&profilePanseta2(), &profilePansetb2()}) {
        for (PageId page : {PageId::Menu1, PageId::Menu2}) {
            for (const Case& c : cases) {
                // Every case starts from fresh defaults, so no byte from an earlier case changes
                // the rule being checked.
                SettingValues v = profile->catalogue->defaults();
                const SettingItem& emulate = itemNamed(*profile, page, "EMULATE");
                // EMULATE is written as a raw byte before choose, because the PAGE LG option list
                // is looked up with the current values.
                v[emulate.valueIndex] = static_cast<std::uint8_t>(c.emulation);
                choose(*profile, page, v, "PAGE LG", c.pageLength);
                const PageContext context = contextOf(*profile);
                const std::string at = std::to_string(c.emulation) + " " + c.pageLength;
                EXPECT_EQ(stateOf(context, page, v, "PG LX10"), c.lines) << at;
                EXPECT_EQ(stateOf(context, page, v, "PG LX1"), c.lines) << at;
                EXPECT_EQ(stateOf(context, page, v, "AGM"), c.agm) << at;
                EXPECT_EQ(stateOf(context, page, v, "DC3-CDE"), c.dc3) << at;
                EXPECT_EQ(stateOf(context, page, v, "LF-CODE"), c.lfCode) << at;
                EXPECT_EQ(stateOf(context, page, v, "15CPI"), c.cpi15) << at;
                // ZEROFNT and FONT stay enabled on these two builds whatever the emulation and
                // page length.
                EXPECT_EQ(stateOf(context, page, v, "ZEROFNT"), On) << at;
                EXPECT_EQ(stateOf(context, page, v, "FONT"), On) << at;
            }
        }
    }
}

TEST(MenuRules, EachMenuFollowsItsOwnEmulation) {
    const ModelProfile& profile = profilePanseta2();
    SettingValues v = profile.catalogue->defaults();
    // Only MENU2's emulation is changed, and MENU1 keeps its default. The two menus then show
    // opposite states for 15CPI and LF-CODE, proving each page reads its own EMULATE byte.
    v[itemNamed(profile, PageId::Menu2, "EMULATE").valueIndex] = 2;  // MENU2 ESC/P2
    const PageContext context = contextOf(profile);
    EXPECT_EQ(stateOf(context, PageId::Menu1, v, "15CPI"), Off);
    EXPECT_EQ(stateOf(context, PageId::Menu1, v, "LF-CODE"), On);
    EXPECT_EQ(stateOf(context, PageId::Menu2, v, "15CPI"), On);
    EXPECT_EQ(stateOf(context, PageId::Menu2, v, "LF-CODE"), Off);
}

TEST(MenuRules, OlderBuildsAlsoTieZeroFontToTheEmulation) {
    struct Case {
        int emulation;
        ItemState zeroFont, cpi15;
    };
    // On the older builds ZEROFNT is off only for emulation 2, the same case that turns 15CPI on.
    const Case cases[] = {{0, On, Off}, {1, On, Off}, {2, Off, On}};
    for (const ModelProfile* profile : {&profilePanset(), &profilePansetb1(), &profilePanseta1()}) {
        for (PageId page : {PageId::Menu1, PageId::Menu2}) {
            for (const Case& c : cases) {
                SettingValues v = profile->catalogue->defaults();
                v[itemNamed(*profile, page, "EMULATE").valueIndex] =
                    static_cast<std::uint8_t>(c.emulation);
                const PageContext context = contextOf(*profile);
                EXPECT_EQ(stateOf(context, page, v, "ZEROFNT"), c.zeroFont)
                    << profile->programStem << " " << c.emulation;
                // 15CPI is compared on only one of the three older builds.
                if (profile == &profilePansetb1()) {
                    EXPECT_EQ(stateOf(context, page, v, "15CPI"), c.cpi15) << c.emulation;
                }
            }
        }
    }
}

// ---- HARDWARE, ADJUST, CONFIG ---------------------------------------------

TEST(HardwareRules, SerialItemsAreNeverEnabled) {
    // These names must be disabled on every build's HARDWARE page, whatever the stored values.
    const char* serial[] = {"INTRFCE", "FORMAT", "BAUD-RT", "PROTOCL",
                            "DSR",     "DUPLEX", "CTS",     "CD"};
    for (const ModelProfile* profile : allProfiles()) {
        const std::vector<const SettingItem*> items =
            profile->catalogue->pageItems(PageId::Hardware);
        // Filling every byte with 0, then 1, then 255 shows the serial items stay disabled
        // whatever the bytes hold, while PPR-OUT stays enabled.
        for (std::uint8_t fill : {0, 1, 255}) {
            SettingValues v(profile->catalogue->itemCount(), fill);
            const PageContext context = contextOf(*profile);
            for (const char* name : serial) {
                EXPECT_EQ(stateOf(context, PageId::Hardware, v, name), Off)
                    << profile->programStem << " " << name;
            }
            EXPECT_EQ(stateOf(context, PageId::Hardware, v, "PPR-OUT"), On);
        }
    }
    // CSFTYPE is checked separately, on a single build and under its defaults only.
    SettingValues v = profilePanset().catalogue->defaults();
    EXPECT_EQ(stateOf(contextOf(profilePanset()), PageId::Hardware, v, "CSFTYPE"), Off);
}

TEST(AdjustRules, FollowTheConfigPage) {
    struct Case {
        const char* configItem;
        const char* value;
        const char* adjustItem;
        ItemState state;
    };
    // Each case chooses one CONFIG option and checks one ADJUST item, so the ADJUST refresh must
    // read bytes that belong to CONFIG. For example, FCNT-PE set to "TRACTOR   " disables FCNTBTM,
    // while "EDGE   " enables it.
    const Case cases[] = {
        {"FCNT-PE", "TRACTOR", "FCNTBTM", Off}, {"FCNT-PE", "EDGE   ", "FCNTBTM", On},
        {"RCNT-PE", "TRACTOR", "RCNTBTM", Off}, {"RCNT-PE", "EDGE   ", "RCNTBTM", On},
        {"FCNT-SF", "ENABLE ", "FCNTLOR", On},  {"FCNT-SF", "DISABLE", "FCNTLFN", Off},
        {"RCNT-SF", "ENABLE ", "RCNTLFN", On},  {"RCNT-SF", "DISABLE", "RCNTLOR", Off},
        {"CUT-SF", "ENABLE ", "CUTLOR", On},    {"CUT-SF", "DISABLE", "CUTLFN", Off},
        {"FCNTARE", "DISABLE", "FCNTCUT", Off}, {"FCNTARE", "ENABLE2", "FCNTCUT", On},
        {"RCNTARE", "DISABLE", "RCNTCUT", Off}, {"RCNTARE", "ENABLE1", "RCNTCUT", On},
        {"CUT-ARE", "DISABLE", "CUT-CUT", Off}, {"CUT-ARE", "ENABLE2", "CUT-CUT", On},
    };
    for (const ModelProfile* profile : {&profilePanseta2(), &profilePansetb2()}) {
        for (const Case& c : cases) {
            SettingValues v = profile->catalogue->defaults();
            choose(*profile, PageId::Config, v, c.configItem, c.value);
            EXPECT_EQ(stateOf(contextOf(*profile), PageId::Adjust, v, c.adjustItem), c.state)
                << c.configItem << " " << c.value << " " << c.adjustItem;
            // FCNTORG stays enabled whatever the CONFIG choice.
            EXPECT_EQ(stateOf(contextOf(*profile), PageId::Adjust, v, "FCNTORG"), On);
        }
    }
}

TEST(AdjustRules, OlderTR5x00BuildsNeverEnableTheSheetLeftMargin) {
    for (const ModelProfile* profile : {&profilePansetb1(), &profilePanseta1()}) {
        SettingValues v = profile->catalogue->defaults();
        const PageContext context = contextOf(*profile);
        // Under the defaults, these three ADJUST items are disabled on both builds, while FCNTORG
        // and AMOUNT stay enabled.
        for (const char* name : {"SETLORG", "SETLFIN", "SETSLNT"}) {
            EXPECT_EQ(stateOf(context, PageId::Adjust, v, name), Off) << name;
        }
        EXPECT_EQ(stateOf(context, PageId::Adjust, v, "FCNTORG"), On);
        EXPECT_EQ(stateOf(context, PageId::Adjust, v, "AMOUNT"), On);
    }
}

TEST(ConfigRules, TearOffAndAutoLoadFollowTheirSwitchByText) {
    // The older builds list TEAROFF as "MANUAL ", "AUTO   ": the rule follows the text.
    for (const ModelProfile* profile : allProfiles()) {
        // Firmware level 9 is passed for every build. The rules checked here go by the chosen
        // text, not by the byte, so builds whose lists order the texts differently give the same
        // result.
        const PageContext context = contextOf(*profile, 9);
        for (const char* tearOff : {"AUTO   ", "MANUAL "}) {
            SettingValues v = profile->catalogue->defaults();
            choose(*profile, PageId::Config, v, "TEAROFF", tearOff);
            // Only the text "AUTO   " enables TEAR-EN; "MANUAL " disables it.
            const ItemState expected = std::string(tearOff) == "AUTO   " ? On : Off;
            EXPECT_EQ(stateOf(context, PageId::Config, v, "TEAR-EN"), expected)
                << profile->programStem << " " << tearOff;
        }
        for (const char* load : {"AUTO   ", "BUTTON "}) {
            SettingValues v = profile->catalogue->defaults();
            choose(*profile, PageId::Config, v, "CUTLOAD", load);
            const ItemState expected = std::string(load) == "AUTO   " ? On : Off;
            EXPECT_EQ(stateOf(context, PageId::Config, v, "LOADTIM"), expected)
                << profile->programStem << " " << load;
        }
        SettingValues v = profile->catalogue->defaults();
        // STATUS is disabled under the defaults on every build.
        EXPECT_EQ(stateOf(context, PageId::Config, v, "STATUS"), Off) << profile->programStem;
    }
    for (const ModelProfile* profile : {&profilePansetb1(), &profilePanseta1()}) {
        SettingValues v = profile->catalogue->defaults();
        // SET-FRE is checked on the two older builds only, under their defaults.
        EXPECT_EQ(stateOf(contextOf(*profile), PageId::Config, v, "SET-FRE"), Off);
    }
}

TEST(ConfigRules, FirmwareAndModelGateTheNewerItems) {
    // Each case sets its own model code and firmware level, then checks one CONFIG item's
    // refreshed state.
    struct Case {
        const ModelProfile* profile;
        int modelCode;
        int firmwareLevel;
        const char* name;
        ItemState state;
    };
    // Keep means the refresh leaves the control's state as it was, rather than enabling it. On
    // PANSET, model 255 at level 0 keeps AUTO-PR, while models 17 and 19 below level 7 lose it.
    const Case cases[] = {
        // AUTO-PR of the TR5100Ace/TR5300Ace only ever gets disabled by a refresh.
        {&profilePanseta2(), 16, 0, "AUTO-PR", Off},
        {&profilePanseta2(), 16, 3, "AUTO-PR", Off},
        {&profilePanseta2(), 16, 4, "AUTO-PR", Keep},
        {&profilePansetb2(), 16, 5, "AUTO-PR", Keep},
        // PANSET: TR2850+ (17) below level 2 loses BANDCTL and TOF-CTL.
        {&profilePanset(), 17, 1, "BANDCTL", Off},
        {&profilePanset(), 17, 1, "TOF-CTL", Off},
        {&profilePanset(), 17, 2, "BANDCTL", On},
        {&profilePanset(), 19, 0, "TOF-CTL", On},
        // PANSET's AUTO-PR: both models below level 7.
        {&profilePanset(), 17, 6, "AUTO-PR", Off},
        {&profilePanset(), 19, 6, "AUTO-PR", Off},
        {&profilePanset(), 19, 7, "AUTO-PR", Keep},
        {&profilePanset(), 255, 0, "AUTO-PR", Keep},
    };
    for (const Case& c : cases) {
        SettingValues v = c.profile->catalogue->defaults();
        // The context carries both gate values, so the same default bytes can produce different
        // states from case to case.
        const PageContext context = contextOf(*c.profile, c.firmwareLevel, c.modelCode);
        EXPECT_EQ(stateOf(context, PageId::Config, v, c.name), c.state)
            << c.profile->programStem << " " << c.modelCode << " " << c.firmwareLevel << " "
            << c.name;
    }
}

// ---- changes and collects ------------------------------------------------

std::vector<ListSelection> selectionsOf(const ModelProfile& profile, PageId page,
                                        const SettingValues& v) {
    // Mirrors an unchanged page: one selection per item, in pageItems order, each carrying the
    // item's current byte.
    std::vector<ListSelection> selections;
    for (const SettingItem* item : profile.catalogue->pageItems(page)) {
        selections.push_back({item->valueIndex, v[item->valueIndex]});
    }
    return selections;
}

// Overwrites every entry with that valueIndex. An index that matches none leaves the selections as
// they are.
void select(std::vector<ListSelection>& selections, int valueIndex, int selection) {
    for (ListSelection& s : selections) {
        if (s.valueIndex == valueIndex) s.selection = selection;
    }
}

// A change that leaves the page as it is re-applies the rules of the lists
// that follow another list of the same page: the line lengths on the menus,
// the tear-off and auto-load times on CONFIG. A list that followed nothing
// would keep a stale state until the page is opened again.
TEST(PageChange, TheFollowersOfEachPage) {
    // Expected followers per page: the two line-length lists on each menu, the two times on
    // CONFIG, and none on the other pages.
    const std::vector<std::string> none;
    const std::vector<std::string> lines = {"PG LX10", "PG LX1"};
    const std::vector<std::string> config = {"TEAR-EN", "LOADTIM"};
    for (const ModelProfile* profile : allProfiles()) {
        SCOPED_TRACE(profile->programStem);
        for (int p = 0; p < kPageCount; ++p) {
            const PageId page = static_cast<PageId>(p);
            std::vector<std::string> followers;
            for (const SettingItem* item : profile->catalogue->pageItems(page)) {
                // Whether an item follows another list is a property of the item alone, collected
                // here in page order.
                if (followsListsOnItsPage(*item)) followers.push_back(item->name);
            }
            const bool menu = page == PageId::Menu1 || page == PageId::Menu2;
            // The order of names matters, since the vectors are compared element by element.
            EXPECT_EQ(followers, menu                     ? lines
                                 : page == PageId::Config ? config
                                                          : none)
                << pageName(page);
        }
    }
}

TEST(MenuChange, NewEmulationResetsThatMenuOnly) {
    const ModelProfile& profile = profilePanseta2();
    const SettingCatalogue& catalogue = *profile.catalogue;
    SettingValues v = catalogue.defaults();
    // Both PITCH bytes are moved away from their defaults first, so that a reset and an untouched
    // byte can be told apart.
    v[3] = 7;   // MENU1 PITCH changed earlier
    v[28] = 2;  // MENU2 PITCH
    const SettingValues before = v;
    std::vector<ListSelection> selections = selectionsOf(profile, PageId::Menu1, v);
    select(selections, 0, 2);  // EMULATE -> ESC/P2
    // applyMenuChange returns true here because the selected emulation differs from the stored
    // one, which triggers the reset.
    EXPECT_TRUE(applyMenuChange(catalogue, PageId::Menu1, selections, v));
    EXPECT_EQ(v[0], 2);
    // The text is read back through the byte. The same byte 14 on PAGE LG reads "11.0 IN" here,
    // but is chosen as "LINE   " in SameEmulationStoresTheChoicesWithoutReset, so the text a byte
    // stands for depends on the emulation.
    EXPECT_EQ(*catalogue.optionText(8, v, PanelType::Led), "11.0 IN");
    EXPECT_EQ(v[8], 14);
    EXPECT_EQ(*catalogue.optionText(13, v, PanelType::Led), "PAGE437");
    EXPECT_EQ(v[13], 12);
    EXPECT_EQ(*catalogue.optionText(14, v, PanelType::Led), "ITALIC ");
    EXPECT_EQ(v[3], 4);  // PITCH back to its default
    // MENU2's bytes start at 25, so an unchanged tail from 25 on shows the reset touched MENU1
    // only. MENU2's PITCH at 28 keeps the 7-free value 2 set above.
    for (int i = 25; i < catalogue.itemCount(); ++i) EXPECT_EQ(v[i], before[i]) << i;
    // The states the page shows after the reset.
    const PageContext context = contextOf(profile);
    // These match MenuRules for emulation 2 with a page length in inches: 15CPI is on, and
    // LF-CODE, DC3-CDE and the line lengths are off.
    EXPECT_EQ(stateOf(context, PageId::Menu1, v, "15CPI"), On);
    EXPECT_EQ(stateOf(context, PageId::Menu1, v, "LF-CODE"), Off);
    EXPECT_EQ(stateOf(context, PageId::Menu1, v, "DC3-CDE"), Off);
    EXPECT_EQ(stateOf(context, PageId::Menu1, v, "PG LX10"), Off);
}

TEST(MenuChange, ResetValuesPerEmulation) {
    struct Case {
        int emulation;
        int pageLength, language, charSet, lfCode;
    };
    // Expected bytes after a reset to each emulation, for page length, language, character set and
    // LF code.
    const Case cases[] = {{0, 9, 8, 1, 1}, {1, 9, 8, 1, 0}, {2, 14, 12, 0, 1}};
    const SettingCatalogue& catalogue = *profilePanseta2().catalogue;
    for (const Case& c : cases) {
        SettingValues v = catalogue.defaults();
        // The starting emulation always differs from the target (1 when the target is 0, otherwise
        // 0), so every case counts as a new emulation and resets.
        v[25] = c.emulation == 0 ? 1 : 0;  // start from another emulation on MENU2
        std::vector<ListSelection> selections = selectionsOf(profilePanseta2(), PageId::Menu2, v);
        select(selections, 25, c.emulation);
        EXPECT_TRUE(applyMenuChange(catalogue, PageId::Menu2, selections, v));
        EXPECT_EQ(v[25], c.emulation);
        // The offsets 3, 8, 13, 14 and 21 from MENU2's base 25 address the same items as MENU1's
        // bytes 3, 8, 13, 14 and 21 in NewEmulationResetsThatMenuOnly.
        EXPECT_EQ(v[25 + 8], c.pageLength) << c.emulation;
        EXPECT_EQ(v[25 + 13], c.language) << c.emulation;
        EXPECT_EQ(v[25 + 14], c.charSet) << c.emulation;
        EXPECT_EQ(v[25 + 21], c.lfCode) << c.emulation;
        EXPECT_EQ(v[25 + 3], 4) << c.emulation;
    }
}

TEST(MenuChange, SameEmulationStoresTheChoicesWithoutReset) {
    const ModelProfile& profile = profilePanseta2();
    SettingValues v = profile.catalogue->defaults();
    std::vector<ListSelection> selections = selectionsOf(profile, PageId::Menu1, v);
    select(selections, 8, 14);  // PAGE LG "LINE   "
    select(selections, 3, 9);   // PITCH
    // A selection of -1 leaves the byte alone. Byte 9 is set to 200 after the selections were
    // built, and it must survive the change.
    select(selections, 9, -1);  // PG LX10 shows nothing: its byte stays
    v[9] = 200;
    // false means the emulation did not change, so the choices are stored without any reset. PITCH
    // keeps the chosen 9 instead of returning to 4.
    EXPECT_FALSE(applyMenuChange(*profile.catalogue, PageId::Menu1, selections, v));
    EXPECT_EQ(v[8], 14);
    EXPECT_EQ(v[3], 9);
    EXPECT_EQ(v[9], 200);
    // With PAGE LG now at byte 14, PG LX10 is enabled, matching the "LINE   " rule in MenuRules.
    EXPECT_EQ(stateOf(contextOf(profile), PageId::Menu1, v, "PG LX10"), On);
}

TEST(ConfigChange, StoresOnlyTearOffAndAutoLoad) {
    const ModelProfile& profile = profilePanseta2();
    SettingValues v = profile.catalogue->defaults();
    const SettingValues before = v;
    std::vector<ListSelection> selections = selectionsOf(profile, PageId::Config, v);
    const int tearOff = itemNamed(profile, PageId::Config, "TEAROFF").valueIndex;
    const int cutLoad = itemNamed(profile, PageId::Config, "CUTLOAD").valueIndex;
    const int gather = itemNamed(profile, PageId::Config, "GATHER").valueIndex;
    // Three selections are changed, but only TEAROFF and CUTLOAD are written. GATHER's new value
    // is ignored, and its byte keeps the value saved in before.
    select(selections, tearOff, 0);
    select(selections, cutLoad, 1);
    select(selections, gather, 0);
    applyConfigChange(*profile.catalogue, selections, v);
    EXPECT_EQ(v[tearOff], 0);
    EXPECT_EQ(v[cutLoad], 1);
    EXPECT_EQ(v[gather], before[gather]);
}

TEST(Collect, StoresEverySelectionAtItsValueIndex) {
    // STANDBY's byte sits between SENLEVL and INTRFCE although it is placed last.
    const ModelProfile& profile = profilePanseta2();
    SettingValues v = profile.catalogue->defaults();
    std::vector<ListSelection> selections;
    // Selections are built in layout order, where STANDBY comes last, so writing them by position
    // instead of by valueIndex would store 5 in the wrong byte.
    for (const PlacedItem& p : pageLayout(profile, PageId::Hardware).items) {
        selections.push_back({p.item->valueIndex, p.item->name == "STANDBY" ? 5 : 1});
    }
    collectSelections(selections, v);
    // Only STANDBY's byte 56 holds 5; every other byte from 50 to 64 holds 1.
    EXPECT_EQ(v[56], 5);
    for (int i = 50; i <= 64; ++i) {
        if (i != 56) {
            EXPECT_EQ(v[i], 1) << i;
        }
    }
    // Bytes 49 and 65, on either side of the written range, keep their defaults, so
    // collectSelections wrote nothing beyond the selections it was given.
    EXPECT_EQ(v[49], profile.catalogue->defaults()[49]);
    EXPECT_EQ(v[65], profile.catalogue->defaults()[65]);
}

}  // namespace
}  // namespace panset
