/*
 * Tests that each model profile yields the expected derived strings: mailbox and mutex names with
 * and without the "Global\\" prefix, the wake-up document name, ini names, setting-file extensions
 * and filters, driver-to-model codes and captions. Every expectation is a literal, so a change to
 * a profile's strings must be mirrored here. A further test walks kProgramTable alongside
 * allProfiles() by index and checks that each row's flags match that profile's traits.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "program_table.h"
#include "settings/profile.h"

namespace panset {
namespace {

// One row of expectations: a profile accessor and the three names derived from it.
struct DerivedNames {
    const ModelProfile& (*profile)();
    const char* mailboxMutex;
    const char* mailboxMap;
    const char* wakeUpDocument;
};

// Map names don't follow one pattern: the two WATCH rows lack "LM", and ZEB joins with an
// underscore, so each profile supplies its own suffix.
TEST(ProfileNames, DerivedFromMonitorWordAndMapSuffix) {
    const DerivedNames cases[] = {
        {profilePanseta2, "PXWATCH RemotePanel_Mutex", "PXWATCH RemotePanel Connection MapFile",
         "PXWATCHWindow-RemotePanel"},
        {profilePansetb2, "PYWATCH RemotePanel_Mutex", "PYWATCH RemotePanel Connection MapFile",
         "PYWATCHWindow-RemotePanel"},
        {profilePanset, "ZEB RemotePanel_Mutex", "ZEB_RemotePanel LM Connection MapFile",
         "ZEBWindow-RemotePanel"},
        {profilePansetb1, "TR5300 RemotePanel_Mutex", "TR5300 RemotePanel LM Connection MapFile",
         "TR5300Window-RemotePanel"},
        {profilePanseta1, "TR5x00 RemotePanel_Mutex", "TR5x00 RemotePanel LM Connection MapFile",
         "TR5x00Window-RemotePanel"},
    };
    for (const DerivedNames& c : cases) {
        const ModelProfile& p = c.profile();
        // Tags each failure with the program stem so the failing row in the loop can be told
        // apart.
        SCOPED_TRACE(p.programStem);
        EXPECT_EQ(mailboxMutexName(p, false), c.mailboxMutex);
        // A global name is the local one with "Global\\" in front, and the single-instance mutex
        // shares the global mailbox mutex name.
        EXPECT_EQ(mailboxMutexName(p, true), std::string("Global\\") + c.mailboxMutex);
        EXPECT_EQ(singleInstanceMutexName(p, true), std::string("Global\\") + c.mailboxMutex);
        EXPECT_EQ(mailboxMapName(p, false), c.mailboxMap);
        // The map mutex is the global map name plus " Mutex".
        EXPECT_EQ(mapMutexName(p, true), std::string("Global\\") + c.mailboxMap + " Mutex");
        EXPECT_EQ(wakeUpDocumentName(p), c.wakeUpDocument);
    }
}

// The build's program table (cmake/PansetProgramTable.cmake) names the same
// programs in the same order as the profiles, and its resource variants
// agree with the traits of each profile.
TEST(ProgramTable, AgreesWithTheProfiles) {
    const std::vector<const ModelProfile*> profiles = allProfiles();
    // ASSERT, not EXPECT: if the sizes differed, indexing kProgramTable by the profiles' index
    // below could read past its end.
    ASSERT_EQ(std::size(kProgramTable), profiles.size());
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        const ModelProfile& p = *profiles[i];
        const ProgramTableRow& row = kProgramTable[i];
        SCOPED_TRACE(p.programStem);
        // Rows are matched by position, so the table and allProfiles() must list programs in the
        // same order.
        EXPECT_EQ(row.stem, p.programStemLower);
        const ModelTraits& traits = p.traits;
        EXPECT_EQ(row.pagesAce, traits.family == ModelFamily::Ace);
        EXPECT_EQ(row.pagesTr5x00, traits.family == ModelFamily::Tr5x00);
        EXPECT_EQ(row.pagesTr2950, traits.family == ModelFamily::Tr2950);
        // menuOlder holds for every family except Ace.
        EXPECT_EQ(row.menuOlder, traits.family != ModelFamily::Ace);
        // A program without the factory initialising command has no INITIAL to send.
        EXPECT_EQ(row.noFactoryInitializing, !traits.sendsInitialForFactory);
        EXPECT_EQ(row.panelButtonsTr5x00, traits.panelTypeButtons == PanelTypeButtons::Tr5x00);
    }
}

TEST(ProfilePanelType, SelectsIniExtensionAndFilter) {
    // For this profile the Lcd panel inserts an "l" before ".ini": tr51ace.ini becomes
    // tr51acel.ini.
    EXPECT_EQ(modelIniName(profilePanseta2(), PanelType::Led), "tr51ace.ini");
    EXPECT_EQ(modelIniName(profilePanseta2(), PanelType::Lcd), "tr51acel.ini");
    EXPECT_EQ(settingFileExtension(profilePanseta2(), PanelType::Lcd), "a2c");
    EXPECT_EQ(settingFileFilter(profilePansetb1(), PanelType::Lcd), "B1C(*.b1c)");
    EXPECT_EQ(modelIniName(profilePansetb1(), PanelType::Lcd), "pansetb1c.ini");
    // PANSET knows one kind of panel only, whatever the run-time value says.
    EXPECT_EQ(modelIniName(profilePanset(), PanelType::Lcd), "panset.ini");
    EXPECT_EQ(settingFileExtension(profilePanset(), PanelType::Lcd), "c1f");
}

TEST(ProfileDrivers, ModelCodeByExactDriverName) {
    // The match is on the exact, case-sensitive driver name; a name differing only in case, or cut
    // short, gives 0.
    EXPECT_EQ(modelCodeForDriver(profilePanset(), "Korvent TR2850+"), 17);
    EXPECT_EQ(modelCodeForDriver(profilePanset(), "Korvent TR2950+"), 19);
    EXPECT_EQ(modelCodeForDriver(profilePanseta2(), "KORVENT TR5100AceN"), 16);
    EXPECT_EQ(modelCodeForDriver(profilePanseta2(), "korvent tr5100ace"), 0);
    EXPECT_EQ(modelCodeForDriver(profilePanseta2(), "Korvent TR5100"), 0);
}

TEST(ProfileCaptions, TrailingBlankOnlyInTheAceBuilds) {
    // Only the Ace caption carries a trailing blank; its dialog caption and the PANSET caption
    // have none.
    EXPECT_EQ(profilePanseta2().caption, "PANSET for TR5100Ace ");
    EXPECT_EQ(profilePansetb2().dialogCaption, "PANSET for TR5300Ace");
    EXPECT_EQ(profilePanset().caption, "PANSET");
}

}  // namespace
}  // namespace panset
