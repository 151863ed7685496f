/*
 * Tests the panel language: decodeAnswer, which reads a printer answer into settings or start-up
 * facts, and queryBlock, which builds the query sent for a request code. Answers are assembled
 * with Answer from padded eight-character cells, each followed by a comma. decode runs
 * decodeAnswer into a Decoded that bundles the DecodeTarget outputs with the item error codes of
 * refused values. Settings tests cover the "?NVRAM" marker, record order, emulation-dependent
 * lists, unknown labels and cut answers. Start-up tests cover the model, option and version scans
 * and their order, for every build.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/panel_language.h"
#include "settings/catalogues.h"

namespace panset {
namespace {

// An answer assembled from cells: each text padded to eight characters and
// followed by a separator byte.
class Answer {
  public:
    // resize pads a short text with spaces and cuts a long one to kCellLength, so "?NVRAM" becomes
    // "?NVRAM  ," and every cell takes nine bytes.
    Answer& cell(const std::string& text) {
        std::string padded = text;
        padded.resize(kCellLength, ' ');
        bytes.insert(bytes.end(), padded.begin(), padded.end());
        bytes.push_back(',');
        return *this;
    }
    // One setting record is three cells in a row: group label, item label, value text.
    Answer& record(const std::string& group, const std::string& item, const std::string& value) {
        return cell(group).cell(item).cell(value);
    }
    // Appended as is, with no padding or comma: used for leading junk and for the "\x0c,"
    // form-feed cell that ends the option list.
    Answer& raw(const std::string& text) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    Bytes bytes;
};

// Linear search returning the item's valueIndex; a miss records a non-fatal failure and returns 0.
int indexOf(const SettingCatalogue& catalogue, WireGroup group, const std::string& name) {
    for (const SettingItem& item : catalogue.items()) {
        if (item.group == group && item.name == name) return item.valueIndex;
    }
    ADD_FAILURE() << "no item " << name;
    return 0;
}

// Everything one decode produces: the DecodeResult flags, the setting values, the item error codes
// of refused values, and the start-up facts.
struct Decoded {
    DecodeResult result;
    SettingValues values;
    std::vector<int> refusedCodes;
    int modelCode = 0;
    int firmwareLevel = 0;
    PanelType panel = PanelType::Led;
};

// Values start at 0xEE in every slot, so a test can tell whether the decode overwrote them.
// DecodeTarget holds the fields that decodeAnswer writes, and the callback appends each refused
// item's itemErrorCode. selectedModel stands for the chosen printer's model code, 16 unless given.
Decoded decode(const ModelProfile& profile, const Bytes& answer, int requestCode,
               int selectedModel = 16) {
    Decoded d;
    d.values.assign(profile.catalogue->itemCount(), 0xEE);  // what an earlier read left
    DecodeTarget target{d.values, d.modelCode, d.firmwareLevel, d.panel};
    d.result = decodeAnswer(
        answer, static_cast<ReadRequest>(requestCode), profile, selectedModel, target,
        [&](const SettingItem& item) { d.refusedCodes.push_back(item.itemErrorCode); });
    return d;
}

// The marker alone resets every slot to the catalogue defaults, replacing all the 0xEE values.
TEST(DecodeSettings, MarkerWithoutRecordsGivesTheDefaults) {
    const ModelProfile& profile = profilePanseta2();
    const Decoded d = decode(profile, Answer().cell("?NVRAM").bytes, 1);
    EXPECT_TRUE(d.result.nvramSeen);
    EXPECT_EQ(d.values, profile.catalogue->defaults());
}

// "?NVRA" is not the marker, so the record before it is not read and all slots keep 0xEE.
TEST(DecodeSettings, NoMarkerLeavesTheValuesUntouched) {
    const ModelProfile& profile = profilePanseta2();
    const Decoded d =
        decode(profile, Answer().record("MENU1", "EMULATE", "XL24E").cell("?NVRA").bytes, 1);
    EXPECT_FALSE(d.result.nvramSeen);
    EXPECT_EQ(d.values, SettingValues(profile.catalogue->itemCount(), 0xEE));
}

// Junk before the marker is skipped, records apply on top of the defaults, and the second MENU2
// PITCH record, "PROP SP" (10), overrides "12 CPI". Request code 3 reads settings as code 1 does.
TEST(DecodeSettings, RecordsAreTakenByGroupThenItemAndLaterRecordsWin) {
    const ModelProfile& profile = profilePanseta2();
    const SettingCatalogue& cat = *profile.catalogue;
    const Bytes answer = Answer()
                             .raw("junk")
                             .cell("?NVRAM")
                             .record("MENU2", "PITCH", "12 CPI")
                             .record("CONFIG", "LOCK", "ALL")
                             .record("MENU2", "PITCH", "PROP SP")
                             .record("GAP-ADJ", "AMOUNT", "MANUAL")
                             .record("HARDWRE", "INTRFCE", "USB")
                             .bytes;
    const Decoded d = decode(profile, answer, 3);
    SettingValues expected = cat.defaults();
    expected[indexOf(cat, WireGroup::Menu2, "PITCH")] = 10;
    expected[indexOf(cat, WireGroup::Config, "LOCK")] = 2;
    expected[indexOf(cat, WireGroup::GapAdj, "AMOUNT")] = 1;
    expected[indexOf(cat, WireGroup::Hardware, "INTRFCE")] = 2;
    EXPECT_EQ(d.values, expected);
    EXPECT_TRUE(d.refusedCodes.empty());
}

// The first DOWNLD1 is checked against the font list of the default emulation and refused; after
// EMULATE becomes XL24E (1) the same text gives 18.
TEST(DecodeSettings, FontListFollowsTheEmulationDecodedSoFar) {
    const ModelProfile& profile = profilePanseta2();
    const SettingCatalogue& cat = *profile.catalogue;
    const int font = indexOf(cat, WireGroup::Menu2, "FONT");
    // DOWNLD1 before the EMULATE record is read against the default (DPL24C+) list.
    const Bytes answer = Answer()
                             .cell("?NVRAM")
                             .record("MENU2", "FONT", "DOWNLD1")
                             .record("MENU2", "EMULATE", "XL24E")
                             .record("MENU2", "FONT", "DOWNLD1")
                             .bytes;
    const Decoded d = decode(profile, answer, 1);
    EXPECT_EQ(d.values[font], 18);
    EXPECT_EQ(d.values[indexOf(cat, WireGroup::Menu2, "EMULATE")], 1);
    ASSERT_EQ(d.refusedCodes.size(), 1u);
    EXPECT_EQ(d.refusedCodes[0], cat.item(font).itemErrorCode);
    // For this item the error code is 1001 plus its valueIndex.
    EXPECT_EQ(d.refusedCodes[0], 1001 + font);
}

// A record whose item label matches nothing is dropped without a callback, and the next record
// still applies: ESC/P2 gives 2.
TEST(DecodeSettings, UnknownItemLabelIsSkippedWithoutMessage) {
    const ModelProfile& profile = profilePanseta2();
    const SettingCatalogue& cat = *profile.catalogue;
    const Bytes answer = Answer()
                             .cell("?NVRAM")
                             .record("MENU1", "NOSUCH", "XL24E")
                             .record("MENU1", "EMULATE", "ESC/P2")
                             .bytes;
    const Decoded d = decode(profile, answer, 1);
    EXPECT_TRUE(d.refusedCodes.empty());
    SettingValues expected = cat.defaults();
    expected[indexOf(cat, WireGroup::Menu1, "EMULATE")] = 2;
    EXPECT_EQ(d.values, expected);
}

// The whole answer is 36 bytes: marker cell 9, then three cells of 9. Keeping 30 bytes cuts the
// value cell after "ALL" with no padding, which is refused. Keeping 21 cuts inside the item label
// and 13 inside the group label, so nothing matches. Every cut keeps the marker, so the defaults
// are always set.
TEST(DecodeSettings, RecordsCutByTheEndDoNotMatchAndNothingIsReadPastIt) {
    const ModelProfile& profile = profilePanseta2();
    const SettingCatalogue& cat = *profile.catalogue;
    const Bytes whole = Answer().cell("?NVRAM").record("CONFIG", "LOCK", "ALL").bytes;
    // Cut inside the value: the text is incomplete, so it is refused; cut
    // inside a label: nothing matches at all.
    struct Cut {
        std::size_t keep;
        std::size_t refused;
    };
    for (const Cut& cut : {Cut{9 + 18 + 3, 1}, Cut{9 + 12, 0}, Cut{9 + 4, 0}}) {
        SCOPED_TRACE(cut.keep);
        const Bytes answer(whole.begin(), whole.begin() + cut.keep);
        const Decoded d = decode(profile, answer, 1);
        EXPECT_TRUE(d.result.nvramSeen);
        EXPECT_EQ(d.values, cat.defaults());
        EXPECT_EQ(d.refusedCodes.size(), cut.refused);
    }
}

// One start-up answer: the model and version cells, whether an "LCD" option cell is sent, and the
// expected model code, other-model flag and firmware level.
struct StartUpCase {
    const char* name;
    std::string model;
    std::string version;
    bool lcd;
    int expectedModelCode;
    bool otherModel;
    int expectedLevel;
};

// Layout: model section, option section closed by the form feed, version section, then the
// settings. Each version cell carries "xx" after its three-character code, which still matches.
// "05E" is not listed and gives 4. An LCD answer makes GAP-C valid for AMOUNT, 12; the LED list
// refuses it, leaving 0.
TEST(DecodeStartUp, ModelOptionsAndVersion) {
    const ModelProfile& profile = profilePanseta2();
    const StartUpCase cases[] = {
        {"known model, LED", "TR5100-E", "02B", false, 16, false, 1},
        {"LCD panel", "TR5100-E", "04D", true, 16, false, 3},
        {"unlisted firmware", "TR5100-E", "05E", false, 16, false, 4},
        {"another model", "TR5300-E", "01A", false, 0, true, 0},
    };
    for (const StartUpCase& c : cases) {
        SCOPED_TRACE(c.name);
        Answer answer;
        answer.cell("?MODEL").cell(c.model).cell("?OPTION");
        if (c.lcd) answer.cell("FOO").cell("LCD");
        answer.raw("\x0c,").cell("?VER").cell(c.version + "xx").cell("?NVRAM");
        answer.record("GAP-ADJ", "AMOUNT", "GAP-C");
        const Decoded d = decode(profile, answer.bytes, 7);
        EXPECT_EQ(d.result.otherModel, c.otherModel);
        EXPECT_EQ(d.modelCode, c.expectedModelCode);
        if (c.otherModel) continue;
        EXPECT_EQ(d.firmwareLevel, c.expectedLevel);
        EXPECT_EQ(d.panel, c.lcd ? PanelType::Lcd : PanelType::Led);
        // The LCD answer brings the 14-value AMOUNT list into force at once.
        EXPECT_EQ(d.values[indexOf(*profile.catalogue, WireGroup::GapAdj, "AMOUNT")],
                  c.lcd ? 12 : 0);
        EXPECT_EQ(d.refusedCodes.size(), c.lcd ? 0u : 1u);
    }
}

// The option section is put after the version, so the scans meet things out of order.
TEST(DecodeStartUp, ScansStartWhereThePreviousStopped) {
    const ModelProfile& profile = profilePanseta2();
    // An "LCD" cell after the form feed is not an option, and a version
    // before the option marker is never seen: the version scan runs to the
    // end, so the settings scan finds nothing after it.
    const Bytes answer = Answer()
                             .cell("?MODEL")
                             .cell("TR5100-E")
                             .cell("?VER")
                             .cell("03C")
                             .cell("?OPTION")
                             .raw("\x0c,")
                             .cell("LCD")
                             .cell("?NVRAM")
                             .bytes;
    const Decoded d = decode(profile, answer, 7);
    EXPECT_EQ(d.panel, PanelType::Led);
    EXPECT_EQ(d.firmwareLevel, 0);
    EXPECT_FALSE(d.result.nvramSeen);
}

// PANSET answers have no option section; TR2850+ and TR2950+ map to 17 and 19, and "07G" gives
// level 6. The last answer names a known model other than the selected 19, so it is flagged as
// another model.
TEST(DecodeStartUp, PansetAsksNoOptionsAndKnowsTwoModels) {
    const ModelProfile& profile = profilePanset();
    for (int model : {17, 19}) {
        const Bytes answer = Answer()
                                 .cell("?MODEL")
                                 .cell(model == 17 ? "TR2850+" : "TR2950+")
                                 .cell("?VER")
                                 .cell("07G")
                                 .cell("?NVRAM")
                                 .bytes;
        const Decoded d = decode(profile, answer, 7, model);
        EXPECT_FALSE(d.result.otherModel);
        EXPECT_EQ(d.modelCode, model);
        EXPECT_EQ(d.firmwareLevel, 6);
        EXPECT_TRUE(d.result.nvramSeen);
    }
    // A TR2850+ answer when a TR2950+ was chosen.
    const Bytes answer = Answer().cell("?MODEL").cell("TR2850+").cell("?NVRAM").bytes;
    EXPECT_TRUE(decode(profile, answer, 7, 19).result.otherModel);
}

// ?NVRAM alone does not count for a start-up read: without the model marker neither flag is set.
TEST(DecodeStartUp, NoModelMarkerEndsWithoutSettings) {
    const Decoded d = decode(profilePanseta2(), Answer().cell("?NVRAM").bytes, 7);
    EXPECT_FALSE(d.result.otherModel);
    EXPECT_FALSE(d.result.nvramSeen);
}

struct BuildAnswerCase {
    const ModelProfile& (*profile)();
    const char* model;    // the model answer cell
    int selected;         // the chosen printer's ModelCode
    const char* version;  // the version answer cell
    int reportedModel;    // ReportedModelCode afterwards (0 before the read)
    bool otherModel;
    int level;  // FirmwareLevel afterwards
};

// Every build knows its own model answers and firmware codes: a listed code
// gives its place in the list, any other code the list's length.
TEST(DecodeStartUp, ModelAnswersAndFirmwareCodesOfEveryBuild) {
    // Model names must match exactly, padding included: "TR5100  " is another model for PANSETA2.
    // A known model other than the selected one still sets reportedModel, as TR2950+ gives 19 when
    // 17 was chosen. An unknown name leaves it at 0. PANSETA1's "05E" is unlisted and gives 3.
    const BuildAnswerCase cases[] = {
        {profilePanseta2, "TR5100-E", 16, "04D", 16, false, 3},
        {profilePanseta2, "TR5100-E", 16, "05E", 16, false, 4},
        {profilePanseta2, "TR5100  ", 16, "01A", 0, true, 0},
        {profilePansetb2, "TR5300-E", 16, "05E", 16, false, 4},
        {profilePansetb2, "TR5300-E", 16, "06F", 16, false, 5},
        {profilePansetb2, "TR5100-E", 16, "01A", 0, true, 0},
        {profilePanset, "TR2850+ ", 17, "01A", 17, false, 0},
        {profilePanset, "TR2950+ ", 19, "07G", 19, false, 6},
        {profilePanset, "TR2950+ ", 19, "08H", 19, false, 7},
        {profilePanset, "TR2950+ ", 17, "01A", 19, true, 0},
        {profilePansetb1, "TR5300  ", 16, "03C", 16, false, 2},
        {profilePansetb1, "TR5300  ", 16, "04D", 16, false, 3},
        {profilePansetb1, "TR5300-E", 16, "01A", 0, true, 0},
        {profilePanseta1, "TR5100  ", 16, "02B", 16, false, 1},
        {profilePanseta1, "TR5100  ", 16, "05E", 16, false, 3},
        {profilePanseta1, "TR5300  ", 16, "01A", 0, true, 0},
    };
    for (const BuildAnswerCase& c : cases) {
        const ModelProfile& profile = c.profile();
        SCOPED_TRACE(profile.programStem + " " + c.model + " " + c.version);
        Answer answer;
        answer.cell("?MODEL").cell(c.model);
        // Only PANSET builds are given no option section, matching their query block.
        if (profile.programStem != "PANSET") answer.cell("?OPTION").raw("\x0c,");
        answer.cell("?VER").cell(c.version).cell("?NVRAM");
        const Decoded d = decode(profile, answer.bytes, 7, c.selected);
        EXPECT_EQ(d.modelCode, c.reportedModel);
        EXPECT_EQ(d.result.otherModel, c.otherModel);
        if (c.otherModel) continue;
        EXPECT_EQ(d.firmwareLevel, c.level);
        EXPECT_TRUE(d.result.nvramSeen);
    }
}

// One build and request code with the exact query bytes expected.
struct QueryCase {
    const ModelProfile& (*profile)();
    int code;
    std::string bytes;
};

// Start-up (7) asks for all four cells; PANSET skips ?OPTION and appends EXIT. Read codes 1 and 3
// send the NUL-padded ?NVRAM block, while code 2 sends nothing.
TEST(QueryBlocks, PerBuildAndRequestCode) {
    const std::string startUp = "?MODEL  \r?OPTION \r?VER    \r?NVRAM  \r";
    const std::string read = std::string("?NVRAM  \r") + std::string(8, '\0');
    const QueryCase cases[] = {
        {profilePanseta2, 7, startUp},
        {profilePansetb1, 7, startUp},
        {profilePanset, 7, "?MODEL  \r?VER    \r?NVRAM  \rEXIT   \r"},
        {profilePanseta2, 1, read},
        {profilePanseta1, 3, read},
        {profilePanset, 1, "?NVRAM  \rEXIT   \r"},
        {profilePanseta2, 2, ""},
    };
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.profile().programStem + " " + std::to_string(c.code));
        EXPECT_EQ(queryBlock(c.profile(), static_cast<ReadRequest>(c.code)), c.bytes);
    }
    // The literal is split after "\x1b" because 'e' is a hex digit and would otherwise be read
    // into the escape.
    EXPECT_EQ(kStartToken, std::string("\x1b"
                                       "eONLINE"));
    EXPECT_EQ(kStartToken.size(), 8u);
}

}  // namespace
}  // namespace panset
