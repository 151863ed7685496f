/*
 * Checks pieces of the stream from transferStream for particular settings, one behaviour per test,
 * where the order test checks only structure. Most tests start from the catalogue defaults, change
 * one or two value indices found with indexOf by wire group and item name, and build the stream
 * for a panel type, firmware level and model code. groupOf cuts out one group, from its token up
 * to the next group's token, so a search cannot match a line of another group. Searched pieces
 * mostly begin with "\r" and end with the colon, which ties a label to the start of its line and
 * to its exact padding.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "link/panel_language.h"
#include "link/transfer_stream.h"
#include "settings/catalogues.h"

namespace panset {
namespace {

// The value index of a named item of a wire group.
int indexOf(const ModelProfile& profile, WireGroup group, const std::string& name) {
    // A linear search over the catalogue. The group is part of the key because the same name, such
    // as EMULATE, has separate value indices in MENU1 and MENU2.
    for (const SettingItem& item : profile.catalogue->items()) {
        if (item.group == group && item.name == name) return item.valueIndex;
    }
    // The test goes on with this failure recorded. The returned 0 makes the caller write into the
    // first value slot.
    ADD_FAILURE() << "no item " << name;
    return 0;
}

// The MENU group of a stream: from its token up to the next group token.
std::string groupOf(const std::string& stream, const std::string& token, const std::string& next) {
    // Returns an empty string when either token is missing, so any later search for a label in it
    // finds nothing.
    const std::size_t begin = stream.find(token);
    // The search starts at the group's own token, so only a following token can end the group. The
    // last group of a stream, which has no next token, cannot be cut out this way.
    const std::size_t end = stream.find(next, begin);
    if (begin == std::string::npos || end == std::string::npos) return std::string();
    return stream.substr(begin, end - begin);
}

TEST(TransferStreamPanseta2, DefaultsBeginAndEndWithTheGivenPieces) {
    const ModelProfile& profile = profilePanseta2();
    // The context is panel type, firmware level and model code, in the same order as checkOrder
    // builds it.
    const std::string stream =
        transferStream(profile, profile.catalogue->defaults(), {PanelType::Led, 0, 16});
    // Every value is a seven-character option text, such as "LETTER " with its trailing space, so
    // the piece pins the padding too.
    const std::string begin =
        "MENU1  :EMULATE:DPL24C+\rFONT   :COUR 10\rQUALITY:LETTER \rPITCH  :10 CPI ";
    const std::string end = "\rPOW-POS:NORMAL \rGAP-ADJ:AMOUNT :AUTO   \r";
    EXPECT_EQ(stream.substr(0, begin.size()), begin);
    ASSERT_GE(stream.size(), end.size());
    EXPECT_EQ(stream.substr(stream.size() - end.size()), end);
    // At firmware level 0 the newer CONFIG has no AUTO-PR line. It appears from level 4, as tested
    // below.
    EXPECT_EQ(stream.find("AUTO-PR:"), std::string::npos);
    EXPECT_LT(stream.size(), 4095u);
}

TEST(TransferStreamPanseta2, HardwareLeavesInterfaceItemsOutAndStandbyAfterAnEmptyLine) {
    for (const ModelProfile* profile : {&profilePanseta2(), &profilePansetb2()}) {
        SCOPED_TRACE(profile->programStem);
        const std::string stream =
            transferStream(*profile, profile->catalogue->defaults(), {PanelType::Led, 0, 16});
        const std::string hardware = groupOf(stream, "HARDWRE:", "ADJUST :");
        // The first 16 bytes are the token, then PPR-OUT's label token right after it, with no
        // empty line.
        EXPECT_EQ(hardware.substr(0, 16), "HARDWRE:PPR-OUT:");
        EXPECT_NE(hardware.find("\r\rSTANDBY:"), std::string::npos) << hardware;
        // Items missing from the catalogue or the stream layout must not appear anywhere. "CD  "
        // and "CD :" cover the padded forms of a two-letter label.
        for (const char* label :
             {"INTRFCE", "FORMAT", "BAUD-RT", "PROTOCL", "DSR", "DUPLEX", "CTS", "CD  ", "CD :"}) {
            EXPECT_EQ(stream.find(label), std::string::npos) << label;
        }
    }
}

// The emulation index for MENU1, and for each of four conditional menu lines whether it should be
// sent.
struct EmulationCase {
    int emulation;
    bool agm, dc3, lfCode, fifteenCpi;
};

TEST(TransferStreamPanseta2, MenuLinesFollowTheGroupsEmulation) {
    const ModelProfile& profile = profilePanseta2();
    // Index 0 brings DC3-CDE and LF-CODE, index 1 brings AGM and LF-CODE, and index 2 brings only
    // 15CPI.
    const EmulationCase cases[] = {
        {0, false, true, true, false},
        {1, true, false, true, false},
        {2, false, false, false, true},
    };
    for (const EmulationCase& c : cases) {
        SCOPED_TRACE(c.emulation);
        SettingValues values = profile.catalogue->defaults();
        values[indexOf(profile, WireGroup::Menu1, "EMULATE")] = c.emulation;
        const std::string stream = transferStream(profile, values, {PanelType::Led, 0, 16});
        const std::string menu1 = groupOf(stream, "MENU1  :", "MENU2  :");
        const std::string menu2 = groupOf(stream, "MENU2  :", "HARDWRE:");
        // Each label is searched with its leading carriage return, so a match is a line start
        // inside MENU1 and not text inside a value.
        EXPECT_EQ(menu1.find("\rAGM    :") != std::string::npos, c.agm);
        EXPECT_EQ(menu1.find("\rDC3-CDE:") != std::string::npos, c.dc3);
        EXPECT_EQ(menu1.find("\rLF-CODE:") != std::string::npos, c.lfCode);
        EXPECT_EQ(menu1.find("\r15CPI  :") != std::string::npos, c.fifteenCpi);
        // MENU1 never leaves an empty line before INT-MEC; MENU2 stays at its defaults.
        EXPECT_EQ(menu1.find("\r\rINT-MEC:"), std::string::npos);
        EXPECT_NE(menu2.find("\rDC3-CDE:"), std::string::npos);
        // MENU1 ends with a closed line right before the MENU2 token, whichever lines the
        // emulation removes.
        EXPECT_EQ(menu1.substr(menu1.size() - 1), "\r");
    }
}

TEST(TransferStreamPanseta2, Menu2UnderEscP2HasAnEmptyLineBeforeIntMec) {
    const ModelProfile& profile = profilePanseta2();
    SettingValues values = profile.catalogue->defaults();
    values[indexOf(profile, WireGroup::Menu2, "EMULATE")] = 2;
    const std::string stream = transferStream(profile, values, {PanelType::Led, 0, 16});
    const std::string menu2 = groupOf(stream, "MENU2  :", "HARDWRE:");
    // cpi points at the carriage return before the label. "\r15CPI  :" is 9 bytes and its value 7,
    // so cpi + 16 is the carriage return that ends the 15CPI line.
    const std::size_t cpi = menu2.find("\r15CPI  :");
    ASSERT_NE(cpi, std::string::npos);
    // That carriage return, then one empty line, then the INT-MEC token.
    EXPECT_EQ(menu2.substr(cpi + 16, 10), "\r\rINT-MEC:");
}

TEST(TransferStreamNewer, AutoPrintLineFromFirmwareLevelFour) {
    for (const ModelProfile* profile : {&profilePanseta2(), &profilePansetb2()}) {
        // Levels 3 and 4 sit on either side of the threshold, and 5 checks that the line stays
        // above it.
        for (int level : {0, 3, 4, 5}) {
            SCOPED_TRACE(profile->programStem + " level " + std::to_string(level));
            const std::string stream = transferStream(*profile, profile->catalogue->defaults(),
                                                      {PanelType::Led, level, 16});
            const std::size_t gap = stream.find("GAP-ADJ:");
            const std::size_t autoPr = stream.find("AUTO-PR:");
            if (level >= 4) {
                ASSERT_NE(autoPr, std::string::npos);
                // The 16 bytes before AUTO-PR are the whole POW-POS line: an 8-byte token, a
                // 7-byte value and a carriage return.
                EXPECT_EQ(stream.substr(autoPr - 16, 16), "POW-POS:NORMAL \r");
                // The AUTO-PR line runs exactly up to the GAP-ADJ token, so it is the last CONFIG
                // line.
                EXPECT_EQ(stream.substr(autoPr, gap - autoPr), "AUTO-PR:DISABLE\r");
            } else {
                EXPECT_EQ(autoPr, std::string::npos);
            }
        }
    }
}

TEST(TransferStreamNewer, Pansetb2SendsLqModeBetweenHighImpactAndDraftQuality) {
    const ModelProfile& profile = profilePansetb2();
    const std::string stream =
        transferStream(profile, profile.catalogue->defaults(), {PanelType::Led, 0, 16});
    // With both carriage returns around the pieces, LQ-MODE must sit directly between HI-IMPT and
    // DQ-MODE with nothing in between.
    EXPECT_NE(stream.find("\rHI-IMPT:DISABLE\rLQ-MODE:MODE1  \rDQ-MODE:MODE2  \r"),
              std::string::npos);
    const std::string a2 = transferStream(
        profilePanseta2(), profilePanseta2().catalogue->defaults(), {PanelType::Led, 0, 16});
    // PANSETA2 has no LQ-MODE, so HI-IMPT is followed directly by DQ-MODE.
    EXPECT_NE(a2.find("\rHI-IMPT:DISABLE\rDQ-MODE:MODE2  \r"), std::string::npos);
}

// One deciding CONFIG item set to one index, and whether the dependent line, found by its padded
// label with a leading carriage return, is sent.
struct ConditionCase {
    const char* item;  // the item that decides
    int value;         // its index
    const char* line;  // the line that depends on it
    bool sent;
};

TEST(TransferStreamPanseta2, AdjustAndConfigLinesFollowTheirConditions) {
    const ModelProfile& profile = profilePanseta2();
    // Six-character names such as CUTLFN are padded to seven here. Only the four short labels in
    // the next test are sent without padding.
    const ConditionCase cases[] = {
        {"FCNT-PE", 0, "\rFCNTBTM:", false}, {"FCNT-PE", 1, "\rFCNTBTM:", true},
        {"RCNT-PE", 0, "\rRCNTBTM:", false}, {"FCNT-SF", 0, "\rFCNTLOR:", true},
        {"FCNT-SF", 0, "\rFCNTLFN:", true},  {"FCNT-SF", 1, "\rFCNTLOR:", false},
        {"CUT-SF", 0, "\rCUTLFN :", true},   {"CUT-SF", 1, "\rCUTLOR :", false},
        {"FCNTARE", 2, "\rFCNTCUT:", false}, {"FCNTARE", 1, "\rFCNTCUT:", true},
        {"CUT-ARE", 2, "\rCUT-CUT:", false}, {"TEAROFF", 0, "\rTEAR-EN:", true},
        {"TEAROFF", 1, "\rTEAR-EN:", false}, {"CUTLOAD", 1, "\rLOADTIM:", false},
        {"CUTLOAD", 0, "\rLOADTIM:", true},
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(std::string(c.item) + "=" + std::to_string(c.value) + " " + c.line);
        SettingValues values = profile.catalogue->defaults();
        // Only the deciding item changes from the defaults, so each case shows one condition
        // alone.
        values[indexOf(profile, WireGroup::Config, c.item)] = c.value;
        const std::string stream = transferStream(profile, values, {PanelType::Led, 0, 16});
        EXPECT_EQ(stream.find(c.line) != std::string::npos, c.sent);
    }
}

TEST(TransferStreamPanseta2, ShortLabelsAndLcdAmount) {
    const ModelProfile& profile = profilePanseta2();
    SettingValues values = profile.catalogue->defaults();
    // Index 13 has an entry in the LCD list but not in the LED list, so the same values show both
    // outcomes.
    values[indexOf(profile, WireGroup::GapAdj, "AMOUNT")] = 13;
    const std::string lcd = transferStream(profile, values, {PanelType::Lcd, 0, 16});
    // The four short labels have their colon right after the name, and the value is still seven
    // characters, such as "SPEED  ".
    for (const char* label : {"\rSTATUS:DISABLE", "\rCNT-LD:SPEED  ", "\rCSF-LD:NORMAL ",
                              "\rLF-CTL:SPEED  ", "GAP-ADJ:AMOUNT :GAP-D  \r"}) {
        EXPECT_NE(lcd.find(label), std::string::npos) << label;
    }
    // Index 13 has no entry in the LED list: the line is left out, the group stays.
    const std::string led = transferStream(profile, values, {PanelType::Led, 0, 16});
    // The token is followed directly by the carriage return that ends its line.
    EXPECT_NE(led.find("GAP-ADJ:\r"), std::string::npos);
    EXPECT_EQ(led.find("AMOUNT :"), std::string::npos);
}

TEST(TransferStreamPanseta2, ValuesWithoutAnEntryLeaveTheirLineOut) {
    const ModelProfile& profile = profilePanseta2();
    SettingValues values = profile.catalogue->defaults();
    values[indexOf(profile, WireGroup::Menu1, "EMULATE")] = 1;  // XL24E: 18 fonts
    values[indexOf(profile, WireGroup::Menu1, "FONT")] = 18;    // DOWNLD1 under DPL24C+
    values[indexOf(profile, WireGroup::Menu2, "EMULATE")] = 9;  // no emulation at all
    const std::string stream = transferStream(profile, values, {PanelType::Led, 0, 16});
    const std::string menu1 = groupOf(stream, "MENU1  :", "MENU2  :");
    const std::string menu2 = groupOf(stream, "MENU2  :", "HARDWRE:");
    // "MENU1  :EMULATE:XL24E  \r" is 24 bytes and "QUALITY:LET" 11 more, 35 in all. FONT index 18
    // is past XL24E's 18 fonts, which run from 0 to 17, so no FONT line appears between them.
    EXPECT_EQ(menu1.substr(0, 35), "MENU1  :EMULATE:XL24E  \rQUALITY:LET");
    // Without EMULATE the menu starts with its next line and sends no
    // emulation-dependent item.
    EXPECT_EQ(menu2.substr(0, 24), "MENU2  :QUALITY:LETTER \r");
    for (const char* label : {"EMULATE:", "FONT   :", "CHAR-W :", "PAGE LG:", "LANGUGE:"}) {
        EXPECT_EQ(menu2.find(label), std::string::npos) << label;
    }
}

}  // namespace
}  // namespace panset

namespace panset {
namespace {

// A program and context for one stream, the MENU1 items and indices to set, a piece to search for,
// and whether it must appear.
struct OlderCase {
    const char* name;
    const ModelProfile& (*profile)();
    int modelCode;
    int firmwareLevel;
    std::vector<std::pair<const char*, int>> menu1;  // MENU1 item and index
    const char* piece;
    bool present;
};

TEST(TransferStreamOlder, LinesByModelCodeFirmwareAndEmulation) {
    // The firmware thresholds shown: PANSET sends CSF-ADJ for model 19 from level 1 and never for
    // model 17, BANDCTL for model 17 from level 2, and AUTO-PR at level 7 but not at level 6.
    const std::vector<OlderCase> cases = {
        {"B1 ESC/P2 15CPI after the group end",
         profilePansetb1,
         16,
         0,
         {{"EMULATE", 2}},
         "\rRGHTEND:",
         true},
        {"B1 ESC/P2 15CPI line", profilePansetb1, 16, 0, {{"EMULATE", 2}}, "\r\r15CPI  :", true},
        {"B1 DPL no 15CPI", profilePansetb1, 16, 0, {}, "15CPI", false},
        {"A1 ESC/P2 no 15CPI", profilePanseta1, 16, 0, {{"EMULATE", 2}}, "15CPI", false},
        {"B1 WIDTH for model 16", profilePansetb1, 16, 0, {}, "\rWIDTH  :", true},
        {"A1 WIDTH not for model 0", profilePanseta1, 0, 0, {}, "\rWIDTH  :", false},
        {"B1 ZEROFNT not under ESC/P2",
         profilePansetb1,
         16,
         0,
         {{"EMULATE", 2}},
         "MENU1  :EMULATE:ESC/P2 \rFONT",
         true},
        {"A1 LQ-MODE only in B1", profilePanseta1, 16, 0, {}, "LQ-MODE", false},
        {"B1 LQ-MODE", profilePansetb1, 16, 0, {}, "\rHI-IMPT:DISABLE\rLQ-MODE:", true},
        {"B1 GAP-ADJ", profilePansetb1, 16, 0, {}, "\rGAP-ADJ:AMOUNT :AUTO   \r", true},
        {"PANSET no GAP-ADJ", profilePanset, 19, 0, {}, "GAP-ADJ", false},
        {"PANSET WIDTH for 19", profilePanset, 19, 0, {}, "\rWIDTH  :", true},
        {"PANSET no WIDTH for 17", profilePanset, 17, 0, {}, "\rWIDTH  :", false},
        {"PANSET line count at LINE", profilePanset, 19, 0, {{"PAGE LG", 14}}, "\rPG LX10:", true},
        {"PANSET line count ESC/P2 LINE",
         profilePanset,
         19,
         0,
         {{"EMULATE", 2}, {"PAGE LG", 37}},
         "\rPG LX1 :",
         true},
        {"PANSET no line count", profilePanset, 19, 0, {}, "PG LX", false},
        {"PANSET CSF-ADJ 19 level 1", profilePanset, 19, 1, {}, "\rCSF-ADJ:", true},
        {"PANSET no CSF-ADJ level 0", profilePanset, 19, 0, {}, "CSF-ADJ", false},
        {"PANSET no CSF-ADJ for 17", profilePanset, 17, 3, {}, "CSF-ADJ", false},
        {"PANSET no BANDCTL 17 level 1", profilePanset, 17, 1, {}, "BANDCTL", false},
        {"PANSET BANDCTL 17 level 2", profilePanset, 17, 2, {}, "\rBANDCTL:", true},
        {"PANSET TOF-CTL 19 level 0", profilePanset, 19, 0, {}, "\rTOF-CTL:", true},
        {"PANSET AUTO-PR level 7", profilePanset, 17, 7, {}, "\rAUTO-PR:", true},
        {"PANSET no AUTO-PR level 6", profilePanset, 19, 6, {}, "AUTO-PR", false},
    };
    for (const OlderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ModelProfile& profile = c.profile();
        SettingValues values = profile.catalogue->defaults();
        // Only MENU1 values change. MENU2 keeps the defaults, which is why menu-related pieces are
        // searched in MENU1 alone.
        for (const auto& entry : c.menu1) {
            values[indexOf(profile, WireGroup::Menu1, entry.first)] = entry.second;
        }
        const std::string stream =
            transferStream(profile, values, {PanelType::Led, c.firmwareLevel, c.modelCode});
        const std::string menu1 = groupOf(stream, "MENU1  :", "MENU2  :");
        // Pieces that start with "MENU1" or name RGHTEND or 15CPI are searched only in MENU1. All
        // others are searched in the whole stream.
        const std::string where =
            std::string(c.piece).find("MENU1") == 0 ||
                    std::string(c.piece).find("RGHTEND") != std::string::npos ||
                    std::string(c.piece).find("15CPI") != std::string::npos
                ? menu1
                : stream;
        EXPECT_EQ(where.find(c.piece) != std::string::npos, c.present) << where;
    }
    // PANSETB1 under ESC/P2: the group ends, then the 15CPI line with its own end.
    const ModelProfile& b1 = profilePansetb1();
    SettingValues values = b1.catalogue->defaults();
    values[indexOf(b1, WireGroup::Menu1, "EMULATE")] = 2;
    const std::string menu1 =
        groupOf(transferStream(b1, values, {PanelType::Led, 0, 16}), "MENU1  :", "MENU2  :");
    const std::size_t cpi = menu1.find("\r\r15CPI  :");
    ASSERT_NE(cpi, std::string::npos);
    // "\r\r15CPI  :" is 10 bytes, the value 7 and the closing carriage return 1, so MENU1 ends
    // with the 15CPI line.
    EXPECT_EQ(menu1.size(), cpi + 18);
    EXPECT_EQ(menu1.back(), '\r');
}

}  // namespace
}  // namespace panset
