// Every build's transfer stream, group by group: the group tokens in their
// order, and inside each group the item lines in the printer's order, each
// at most once, the lines without a condition always there.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "link/panel_language.h"
#include "link/transfer_stream.h"
#include "settings/catalogues.h"

namespace panset {
namespace {

// The expected shape of one wire group. A line name that is not in the conditional set must appear
// in the group, and each name may appear at most once, in list order.
struct GroupOrder {
    const char* token;
    std::vector<const char*> lines;     // every line the group can carry, in order
    std::set<std::string> conditional;  // lines sent only in some states
};

// One program's expected stream. The name also selects which labels may follow an empty line in
// checkOrder, and the groups must appear in exactly this order with none skipped.
struct BuildOrder {
    const char* name;
    // Called again for each check, so the profile is the same object that transferStream receives.
    const ModelProfile& (*profile)();
    std::vector<GroupOrder> groups;
};

// MENU line order for the newer programs. It is the older menu list with INT-MEC added at the end.
const std::vector<const char*> kNewerMenu = {"EMULATE", "FONT",    "QUALITY", "PITCH",   "LINE SP",
                                             "CHAR-W",  "CHAR-H",  "ATTRIB",  "PAGE LG", "PG LX10",
                                             "PG LX1",  "LFT-END", "TOP-MRG", "LANGUGE", "CHR-SET",
                                             "AGM",     "PRF-SKP", "WIDTH",   "ZEROFNT", "DC3-CDE",
                                             "CR-CODE", "LF-CODE", "RGHTEND", "15CPI",   "INT-MEC"};
// Lines the newer menus may leave out, depending on the emulation. Every other menu line is
// required in every stream checked.
const std::set<std::string> kNewerMenuConditions = {"AGM", "DC3-CDE", "LF-CODE", "15CPI"};

// ADJUST order for the newer programs. The checker matches each line against this list by its
// label, after the padding is trimmed.
const std::vector<const char*> kNewerAdjust = {
    "FCNTORG", "FCNTFIN", "RCNTORG", "RCNTFIN", "FCUTORG", "FCUTFIN", "RCUTORG", "RCUTFIN",
    "FCNTBTM", "RCNTBTM", "CUT-BTM", "CNT-LFT", "CUT-LFT", "FCNTADJ", "RCNTADJ", "FCNTAJL",
    "RCNTAJL", "CUT-ADJ", "FCSFADJ", "RCSFADJ", "FCNTLOR", "FCNTLFN", "RCNTLOR", "RCNTLFN",
    "CUTLOR",  "CUTLFN",  "FCNTCUT", "RCNTCUT", "CUT-CUT", "FRCSLNT"};
// ADJUST lines that may be missing. The tests in transfer_stream_test show FCNTBTM following
// FCNT-PE, and FCNTCUT following FCNTARE.
const std::set<std::string> kNewerAdjustConditions = {"FCNTBTM", "RCNTBTM", "FCNTLOR", "FCNTLFN",
                                                      "RCNTLOR", "RCNTLFN", "CUTLOR",  "CUTLFN",
                                                      "FCNTCUT", "RCNTCUT", "CUT-CUT"};

// CONFIG order for the newer programs. POW-POS and AUTO-PR always close the list, after DQ-MODE.
std::vector<const char*> newerConfig(bool lqMode) {
    std::vector<const char*> lines = {
        "TEAROFF", "TEARPOS", "TEAR-EN", "CUTLOAD", "LOADTIM", "DECODE",  "FCNTARE", "RCNTARE",
        "CUT-ARE", "CUT-ONL", "CNT-ONL", "LOCK",    "//S//",   "FCNT-PE", "RCNT-PE", "GATHER",
        "CUT-CTL", "SKIP-PR", "STATUS",  "BANDCTL", "TOF-CTL", "FCNT-SF", "RCNT-SF", "CUT-SF",
        "CUTEDIR", "CSFEDIR", "CUTEJCT", "FL-CENT", "RL-CENT", "SKEWCNT", "FF-CODE", "CSFBIN1",
        "CNT-LD",  "CSF-LD",  "CSFAPTC", "LF-CTL",  "PR-MODE", "HI-IMPT"};
    // LQ-MODE falls between HI-IMPT and DQ-MODE only when lqMode is set, as transfer_stream_test
    // expects for PANSETB2.
    if (lqMode) lines.push_back("LQ-MODE");
    for (const char* name : {"DQ-MODE", "POW-POS", "AUTO-PR"}) lines.push_back(name);
    return lines;
}

// MENU order for PANSETB1, PANSETA1 and PANSET. 15CPI is last, so pop_back removes exactly that
// line.
const std::vector<const char*> kOlderMenu = {
    "EMULATE", "FONT",    "QUALITY", "PITCH",   "LINE SP", "CHAR-W",  "CHAR-H",  "ATTRIB",
    "PAGE LG", "PG LX10", "PG LX1",  "LFT-END", "TOP-MRG", "LANGUGE", "CHR-SET", "AGM",
    "PRF-SKP", "WIDTH",   "ZEROFNT", "DC3-CDE", "CR-CODE", "LF-CODE", "RGHTEND", "15CPI"};
// The five HARDWRE lines shared by the older builds and PANSET. The newer builds list these and
// add SENLEVL and STANDBY.
const std::vector<const char*> kOlderHardware = {"PPR-OUT", "PRT-DIR", "BUZZER", "WORD-LG",
                                                 "BUFFER"};

// CONFIG order for the older programs. AREACNT, SET-FRE and PRT-CUT take the place of the newer
// per-path lines, and the list ends at DQ-MODE with no POW-POS or AUTO-PR.
std::vector<const char*> olderConfig(bool lqMode) {
    std::vector<const char*> lines = {
        "TEAROFF", "TEARPOS", "TEAR-EN", "CUTLOAD", "LOADTIM", "DECODE",  "AREACNT",
        "CUT-ONL", "CNT-ONL", "LOCK",    "//S//",   "FCNT-PE", "RCNT-PE", "GATHER",
        "CUT-CTL", "SKIP-PR", "STATUS",  "BANDCTL", "TOF-CTL", "SET-FRE", "CUTEDIR",
        "CSFEDIR", "CUTEJCT", "FL-CENT", "RL-CENT", "SKEWCNT", "FF-CODE", "PRT-CUT",
        "CSFBIN1", "CNT-LD",  "CSF-LD",  "CSFAPTC", "LF-CTL",  "PR-MODE", "HI-IMPT"};
    if (lqMode) lines.push_back("LQ-MODE");
    lines.push_back("DQ-MODE");
    return lines;
}

// Six groups. MENU1 and MENU2 share one list and one condition set, and HARDWRE and GAP-ADJ have
// no conditional lines, so every one of their lines is required.
BuildOrder newerBuild(const char* name, const ModelProfile& (*profile)(), bool lqMode) {
    return {name,
            profile,
            {{"MENU1  :", kNewerMenu, kNewerMenuConditions},
             {"MENU2  :", kNewerMenu, kNewerMenuConditions},
             {"HARDWRE:",
              {"PPR-OUT", "PRT-DIR", "BUZZER", "WORD-LG", "BUFFER", "SENLEVL", "STANDBY"},
              {}},
             {"ADJUST :", kNewerAdjust, kNewerAdjustConditions},
             {"CONFIG :", newerConfig(lqMode), {"TEAR-EN", "LOADTIM", "AUTO-PR"}},
             {"GAP-ADJ:", {"AMOUNT"}, {}}}};
}

// Unlike the newer menus, WIDTH and ZEROFNT are conditional here, because model code and emulation
// decide them, as the older cases in transfer_stream_test show.
BuildOrder olderBuild(const char* name, const ModelProfile& (*profile)(), bool lqMode) {
    const std::set<std::string> menuConditions = {"AGM",     "WIDTH",   "ZEROFNT",
                                                  "DC3-CDE", "LF-CODE", "15CPI"};
    // A copy, so pop_back below leaves the shared kOlderMenu intact for the other builds.
    std::vector<const char*> menu = kOlderMenu;
    if (!lqMode) menu.pop_back();  // 15CPI is PANSETB1's alone
    return {name,
            profile,
            {{"MENU1  :", menu, menuConditions},
             {"MENU2  :", menu, menuConditions},
             {"HARDWRE:", kOlderHardware, {}},
             {"ADJUST :",
              {"FCNTORG", "FCNTFIN", "RCNTORG", "RCNTFIN", "FCUTORG", "FCUTFIN", "RCUTORG",
               "RCUTFIN", "CNT-LFT", "CUT-LFT", "FCNTADJ", "RCNTADJ", "FCNTAJL", "RCNTAJL",
               "CUT-ADJ", "FCSFADJ", "RCSFADJ", "SETLORG", "SETLFIN", "SETSLNT"},
              {}},
             {"CONFIG :", olderConfig(lqMode), {"TEAR-EN", "LOADTIM"}},
             {"GAP-ADJ:", {"AMOUNT"}, {}}}};
}

// Five groups with no GAP-ADJ, and ADJUST uses its own names. Only here are PG LX10 and PG LX1
// conditional, and BANDCTL, TOF-CTL and AUTO-PR depend on firmware level and model code.
BuildOrder pansetBuild() {
    std::vector<const char*> menu = kOlderMenu;
    // Removes 15CPI, the last entry of kOlderMenu.
    menu.pop_back();
    return {
        "PANSET",
        profilePanset,
        {{"MENU1  :", menu, {"PG LX10", "PG LX1", "AGM", "WIDTH", "ZEROFNT", "DC3-CDE", "LF-CODE"}},
         {"MENU2  :", menu, {"PG LX10", "PG LX1", "AGM", "WIDTH", "ZEROFNT", "DC3-CDE", "LF-CODE"}},
         {"HARDWRE:", kOlderHardware, {}},
         {"ADJUST :",
          {"CNT-ORG", "CNTFINE", "CUT-ORG", "CUTFINE", "CNT-LFT", "CUT-LFT", "CUT-ADJ", "CSF-ADJ",
           "CNT-ADJ", "CNTADJL"},
          {"CSF-ADJ"}},
         {"CONFIG :",
          {"TEAROFF", "TEARPOS", "TEAR-EN", "CUTLOAD", "LOADTIM", "DECODE", "AREACNT", "ON-LOAD",
           "LOCK", "//S//", "CONT-PE", "GATHER", "CUT-CTL", "SKIP-PR", "BANDCTL", "TOF-CTL",
           "AUTO-PR"},
          {"TEAR-EN", "LOADTIM", "BANDCTL", "TOF-CTL", "AUTO-PR"}}}};
}

// The stream cut at its carriage returns: (group token or "", label) per
// non-empty line, the label without its padding and colon.
std::vector<std::pair<std::string, std::string>> linesOf(const std::string& stream,
                                                         const BuildOrder& build) {
    // Each pair holds the group token, empty for lines inside a group, and the label with its
    // padding trimmed.
    std::vector<std::pair<std::string, std::string>> lines;
    std::size_t begin = 0;
    // Splits on every carriage return. A last piece with no carriage return is still taken, and
    // checkOrder tests the final byte on its own.
    while (begin < stream.size()) {
        std::size_t end = stream.find('\r', begin);
        if (end == std::string::npos) end = stream.size();
        std::string line = stream.substr(begin, end - begin);
        begin = end + 1;
        // Empty pieces come from "\r\r". checkOrder checks where those may stand before calling
        // this function.
        if (line.empty()) continue;
        std::string token;
        for (const GroupOrder& group : build.groups) {
            // Every token is eight characters, such as "MENU1  :", so comparing the first eight
            // bytes of the line with the token finds a group start. The tokens are distinct, so at
            // most one matches.
            if (line.compare(0, 8, group.token) == 0) token = group.token;
        }
        // Removes the token so the rest of the line begins with the item label, as any other line
        // does.
        if (!token.empty()) line.erase(0, 8);
        // With no colon, substr(0, npos) keeps the whole line as the label, and the checks below
        // then fail.
        const std::size_t colon = line.find(':');
        std::string label = line.substr(0, colon);
        while (!label.empty() && label.back() == ' ') label.pop_back();
        // The label token is the name padded to seven characters and a
        // colon, but for four six-character names sent unpadded; the value
        // is one seven-character option text.
        const bool shortToken =
            label == "STATUS" || label == "CNT-LD" || label == "CSF-LD" || label == "LF-CTL";
        // The label token rebuilt from the trimmed label: "FONT" becomes "FONT   :", while
        // "STATUS" stays "STATUS:".
        std::string expected = label;
        if (!shortToken) expected.resize(7, ' ');
        expected += ':';
        // The line up to and including its first colon must equal the rebuilt token, which checks
        // both the padding and the colon.
        EXPECT_EQ(line.substr(0, colon == std::string::npos ? line.size() : colon + 1), expected);
        // Exactly seven value bytes follow the colon. For example, "AMOUNT :AUTO   " has its colon
        // at 7 and length 15, so 15 - 7 - 1 = 7. A line with no colon counts as zero and fails.
        EXPECT_EQ(colon == std::string::npos ? 0 : line.size() - colon - 1, 7u) << line;
        // Lines with a bad label format are still recorded, so the order checks go on and report
        // their own failures.
        lines.emplace_back(token, label);
    }
    return lines;
}

void checkOrder(const BuildOrder& build, const SettingValues& values,
                const TransferContext& context) {
    // One stream per combination of values, panel type, firmware level and model code.
    const std::string stream = transferStream(build.profile(), values, context);
    // Empty lines stand only before STANDBY and INT-MEC in the newer
    // programs and before PANSETB1's 15CPI line.
    const std::string name = build.name;
    // For PANSETA1 and PANSET this set stays empty, so any "\r\r" in their streams fails.
    std::set<std::string> afterEmpty;
    if (name == "PANSETA2" || name == "PANSETB2") afterEmpty = {"STANDBY", "INT-MEC"};
    if (name == "PANSETB1") afterEmpty = {"15CPI"};
    // Each occurrence of "\r\r" is checked. The search resumes one byte on, so a run of three
    // carriage returns is checked twice.
    for (std::size_t at = stream.find("\r\r"); at != std::string::npos;
         at = stream.find("\r\r", at + 1)) {
        // The label after the empty line runs up to the next colon. For example, "\r\r15CPI  :"
        // gives "15CPI" once the trailing spaces are trimmed.
        const std::size_t labelEnd = stream.find(':', at + 2);
        std::string label = stream.substr(at + 2, labelEnd - at - 2);
        while (!label.empty() && label.back() == ' ') label.pop_back();
        EXPECT_EQ(afterEmpty.count(label), 1u) << "an empty line before " << label;
    }
    const auto lines = linesOf(stream, build);
    // groupIndex, next and seen describe the group being read. They are reset whenever a token
    // line starts a new group.
    std::size_t groupIndex = 0;
    std::size_t next = 0;  // next possible line of the current group
    std::set<std::string> seen;
    // Runs when a group ends. Every non-conditional line of that group must have been seen, while
    // conditional lines may be missing.
    auto finishGroup = [&]() {
        const GroupOrder& group = build.groups[groupIndex];
        for (const char* line : group.lines) {
            if (group.conditional.count(line) == 0) {
                EXPECT_EQ(seen.count(line), 1u) << group.token << " lacks " << line;
            }
        }
    };
    bool started = false;
    for (const auto& line : lines) {
        // A token line starts a new group. The previous group is checked first, and groupIndex
        // moves up by exactly one, so a skipped or reordered group fails the token comparison.
        if (!line.first.empty()) {
            if (started) {
                finishGroup();
                ++groupIndex;
            }
            started = true;
            // More token lines than expected groups would index past the end. The assertion stops
            // the check first.
            ASSERT_LT(groupIndex, build.groups.size()) << line.first;
            ASSERT_EQ(line.first, build.groups[groupIndex].token);
            next = 0;
            seen.clear();
        }
        ASSERT_TRUE(started) << "a line before the first group: " << line.second;
        const GroupOrder& group = build.groups[groupIndex];
        // Searches forward from just after the previous match. A repeated line or one listed
        // earlier cannot be found: with A, B, C listed and a stream of A, C, B, next is 3 after C,
        // so B fails.
        std::size_t at = next;
        while (at < group.lines.size() && line.second != group.lines[at]) ++at;
        ASSERT_LT(at, group.lines.size())
            << group.token << " " << line.second << " out of order or unknown";
        seen.insert(line.second);
        // Lines skipped over between next and at are allowed here. finishGroup then decides
        // whether they were required.
        next = at + 1;
    }
    // A stream with no token line at all fails here, before finishGroup would read a group that
    // never started.
    ASSERT_TRUE(started);
    finishGroup();
    EXPECT_EQ(groupIndex + 1, build.groups.size()) << "groups missing at the end";
    // The last line of the stream is closed by a carriage return, like every other line.
    EXPECT_EQ(stream.back(), '\r');
}

TEST(TransferStreamOrder, EveryBuildSendsItsLinesInThePrintersOrder) {
    // PANSETB2 and PANSETB1 carry LQ-MODE, while PANSETA2 and PANSETA1 do not.
    const std::vector<BuildOrder> builds = {
        newerBuild("PANSETA2", profilePanseta2, false),
        newerBuild("PANSETB2", profilePansetb2, true),
        olderBuild("PANSETB1", profilePansetb1, true),
        olderBuild("PANSETA1", profilePanseta1, false),
        pansetBuild(),
    };
    for (const BuildOrder& build : builds) {
        const ModelProfile& profile = build.profile();
        const SettingCatalogue& catalogue = *profile.catalogue;
        // The defaults, and every emulation the menus offer, so that the
        // conditional lines come and go; at the lowest and the highest
        // firmware level of each model code of the build.
        std::vector<SettingValues> valueSets = {catalogue.defaults()};
        for (const SettingItem& item : catalogue.items()) {
            if (item.name != "EMULATE") continue;
            // The options are listed for the default values and the LED panel. Each index of that
            // list gives one value set that differs from the defaults only in this EMULATE.
            // EMULATE items exist in both MENU1 and MENU2, so each one is varied on its own.
            const OptionList* list =
                catalogue.optionList(item.valueIndex, catalogue.defaults(), PanelType::Led);
            ASSERT_NE(list, nullptr);
            for (std::size_t i = 0; i < list->size(); ++i) {
                SettingValues values = catalogue.defaults();
                // Changes only this menu's EMULATE. The other menu keeps its default, so each set
                // changes which conditional lines appear in one menu at a time.
                values[item.valueIndex] = static_cast<std::uint8_t>(i);
                valueSets.push_back(values);
            }
        }
        // The top level is the number of firmware codes, tried next to level 0.
        const int top = static_cast<int>(profile.firmwareCodes.size());
        for (const NamedCode& model : profile.modelAnswers) {
            for (int level : {0, top}) {
                // Both panel types are checked, since a value's option text can differ by panel,
                // and a value without an entry drops its line.
                for (PanelType panel : {PanelType::Led, PanelType::Lcd}) {
                    for (const SettingValues& values : valueSets) {
                        SCOPED_TRACE(std::string(build.name) + " model " +
                                     std::to_string(model.modelCode) + " level " +
                                     std::to_string(level));
                        checkOrder(build, values, {panel, level, model.modelCode});
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace panset
