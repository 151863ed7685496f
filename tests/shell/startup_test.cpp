// Start-up decisions: the operating-system table, folders bounded to the
// path limit, the main window's placement, the version text and the Tab key
// routing table.
#include <gtest/gtest.h>

#include <string>

#include "settings/profile.h"
#include "shell/startup.h"

namespace panset {
namespace {

// The wide spooler needs NT with major version 5 or above. Global names also need NT and either
// major 6 or above, or NT 5 under WOW64. Non-NT systems, and NT 3 or 4 even under WOW64, get
// neither.
TEST(OperatingSystem, DecidesWideSpoolerAndGlobalNames) {
    struct Case {
        bool isNt;
        unsigned major;
        bool wow64;
        bool wide;
        bool global;
    };
    const Case cases[] = {
        {false, 4, false, false, false},  // not NT
        {false, 6, true, false, false},   // not NT, whatever else is said
        {true, 4, false, false, false},  {true, 4, true, false, false},
        {true, 5, false, true, false},  // 32-bit NT 5
        {true, 5, true, true, true},    // NT 5 under WOW64
        {true, 6, false, true, true},    {true, 10, false, true, true},
        {true, 3, false, false, false},
    };
    for (const Case& c : cases) {
        const OsDecision d = classifyOperatingSystem(c.isNt, c.major, c.wow64);
        // The streamed inputs identify the failing row, since this loop has no SCOPED_TRACE.
        EXPECT_EQ(d.useWideSpooler, c.wide) << c.isNt << " " << c.major << " " << c.wow64;
        EXPECT_EQ(d.useGlobalNames, c.global) << c.isNt << " " << c.major << " " << c.wow64;
    }
}

TEST(Folders, DataFolderUnderApplicationData) {
    const DataFolders f = dataFoldersUnder("C:\\users\\me\\AppData\\Roaming");
    // The maker folder is the given folder plus "\\Korvent", and the utility folder is that plus
    // "\\Korvent Dot Matrix Printer utility".
    EXPECT_EQ(f.maker, "C:\\users\\me\\AppData\\Roaming\\Korvent");
    EXPECT_EQ(f.utility,
              "C:\\users\\me\\AppData\\Roaming\\Korvent\\Korvent Dot Matrix Printer utility");
}

TEST(Folders, EveryAppendStaysWithinThePathLimit) {
    // Lengths around the limit: the second append is cut first, then both.
    for (std::size_t length : {200u, 215u, 220u, 250u, 255u, 259u, 300u}) {
        const std::string appData(length, 'a');
        const DataFolders f = dataFoldersUnder(appData);
        EXPECT_LE(f.maker.size(), kPathLimit - 1) << length;
        EXPECT_LE(f.utility.size(), kPathLimit - 1) << length;
        const std::string full = appData + "\\Korvent\\Korvent Dot Matrix Printer utility";
        // The utility folder must equal the uncut full path truncated to kPathLimit - 1
        // characters, neither shorter nor differently cut.
        EXPECT_EQ(f.utility, full.substr(0, kPathLimit - 1)) << length;
        // The maker folder must remain a prefix of the utility folder after truncation, so both
        // cuts agree.
        EXPECT_EQ(f.utility.compare(0, f.maker.size(), f.maker), 0) << length;
    }
}

TEST(Folders, ProgramFolderIsTheModulePathCutAtTheLastBackslash) {
    EXPECT_EQ(folderOfModule("C:\\Program Files\\Korvent\\PANSET.exe"),
              "C:\\Program Files\\Korvent");
    // A drive-root path yields "C:" with no trailing backslash.
    EXPECT_EQ(folderOfModule("C:\\PANSET.exe"), "C:");
    // A path with no backslash comes back unchanged.
    EXPECT_EQ(folderOfModule("PANSET.exe"), "PANSET.exe");
}

TEST(MainWindow, IsSizedToTheTabContainerAndCentred) {
    // 1280 x 1024 screen, client 668 x 414, caption 19, menu 19.
    const WindowPlacement p = mainWindowPlacement(1280, 1024, 668, 414, 19, 19);
    EXPECT_EQ(p.width, 668);
    // The height is the client height plus the caption and menu heights: 414 + 19 + 19 = 452.
    EXPECT_EQ(p.height, 414 + 19 + 19);
    EXPECT_EQ(p.left, (1280 - 668) / 2);
    // The whole window is centred: (1024 - 452) / 2 = 286 for top, and (1280 - 668) / 2 = 306 for
    // left.
    EXPECT_EQ(p.top, (1024 - 19 - 414 - 19) / 2);
    // Odd differences are halved towards zero.
    const WindowPlacement odd = mainWindowPlacement(801, 601, 100, 100, 20, 20);
    // (801 - 100) / 2 = 350.5, and integer division gives 350; (601 - 140) / 2 likewise gives 230.
    EXPECT_EQ(odd.left, 350);
    EXPECT_EQ(odd.top, 230);
}

TEST(Version, AboutTextThenNoticeLineThenTwoLineBreaks) {
    const ModelProfile& a2 = profilePanseta2();
    const std::string text = versionText(a2);
    // rfind with position 0 returns 0 only when the text starts with the given prefix.
    EXPECT_EQ(text.rfind("Printer Utility\nPANSET for TR5100Ace V1.0.1.0\n\n\n", 0), 0u);
    EXPECT_EQ(text, a2.aboutText + a2.noticeLine + "\n\n");
    EXPECT_FALSE(a2.noticeLine.empty());
    // The PANSET version line has two blanks between the name and the version.
    EXPECT_EQ(versionText(profilePanset()).rfind("Printer Utility\nPANSET  V2.03\n\n\n", 0), 0u);
}

TEST(TabKeyHook, RoutesEveryKeyAndFocusAsTheTableSays) {
    using K = HookKeys;
    using F = HookFocus;
    using A = HookAction;
    struct Case {
        K keys;
        F focus;
        A action;
    };
    // Ctrl+Shift and Ctrl act whatever the focus is. Shift and plain Tab act only from three and
    // two focus places respectively, and every other pair is left as PassOn.
    const Case cases[] = {
        // Ctrl+Shift and Ctrl switch tabs wherever the focus is.
        {K::CtrlShift, F::TabControl, A::PreviousTab},
        {K::CtrlShift, F::FirstList, A::PreviousTab},
        {K::CtrlShift, F::LastList, A::PreviousTab},
        {K::CtrlShift, F::ReadingButton, A::PreviousTab},
        {K::CtrlShift, F::Elsewhere, A::PreviousTab},
        {K::Ctrl, F::TabControl, A::NextTab},
        {K::Ctrl, F::FirstList, A::NextTab},
        {K::Ctrl, F::LastList, A::NextTab},
        {K::Ctrl, F::ReadingButton, A::NextTab},
        {K::Ctrl, F::Elsewhere, A::NextTab},
        // Shift goes backwards across the three levels.
        {K::Shift, F::TabControl, A::FocusFinish},
        {K::Shift, F::FirstList, A::FocusTabControl},
        {K::Shift, F::ReadingButton, A::FocusLastList},
        {K::Shift, F::LastList, A::PassOn},
        {K::Shift, F::Elsewhere, A::PassOn},
        // Tab alone goes forwards.
        {K::None, F::TabControl, A::FocusFirstList},
        {K::None, F::LastList, A::FocusReading},
        {K::None, F::FirstList, A::PassOn},
        {K::None, F::ReadingButton, A::PassOn},
        {K::None, F::Elsewhere, A::PassOn},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tabKeyAction(c.keys, c.focus), c.action)
            << static_cast<int>(c.keys) << " " << static_cast<int>(c.focus);
    }
}

TEST(TabKeyHook, TabsWrapAroundTheFive) {
    // Each array is indexed by the current tab, so tab 4 wraps forward to 0 and tab 0 wraps back
    // to 4.
    const int next[] = {1, 2, 3, 4, 0};
    const int previous[] = {4, 0, 1, 2, 3};
    for (int tab = 0; tab < 5; ++tab) {
        EXPECT_EQ(adjacentTab(tab, false), next[tab]);
        // The second argument chooses the direction, with true meaning the previous tab.
        EXPECT_EQ(adjacentTab(tab, true), previous[tab]);
    }
}

}  // namespace
}  // namespace panset
