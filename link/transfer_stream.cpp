// The transfer stream of each build: group tokens, label tokens and value
// texts, with the lines each build sends only in some states.
#include <string>

#include "link/panel_language.h"

namespace panset {

namespace {

const std::string kDpl = "DPL24C+";
const std::string kXl = "XL24E  ";
const std::string kEsc = "ESC/P2 ";

std::string wireLabelOf(const std::string& name) {
    return name.size() >= kCellLength ? name : name + std::string(kCellLength - name.size(), ' ');
}

class StreamWriter {
  public:
    StreamWriter(const ModelProfile& profile, const SettingValues& values, PanelType panel)
        : catalogue_(*profile.catalogue), values_(values), panel_(panel) {}

    // The item of `group` called `name` on the wire, or nullptr.
    const SettingItem* find(WireGroup group, const std::string& name) const {
        const std::string label = wireLabelOf(name);
        for (const SettingItem& item : catalogue_.items()) {
            if (item.group == group && (item.wireLabel == label || item.name == name)) {
                return &item;
            }
        }
        return nullptr;
    }

    // Current value text of an item, empty when the byte has no entry.
    std::string text(WireGroup group, const std::string& name) const {
        const SettingItem* item = find(group, name);
        if (item == nullptr) return std::string();
        const OptionText* option = catalogue_.optionText(item->valueIndex, values_, panel_);
        return option == nullptr ? std::string() : *option;
    }

    // Stored index of an item, -1 when the item is missing.
    int index(WireGroup group, const std::string& name) const {
        const SettingItem* item = find(group, name);
        if (item == nullptr || static_cast<std::size_t>(item->valueIndex) >= values_.size()) {
            return -1;
        }
        return values_[item->valueIndex];
    }

    void beginGroup(WireGroup group) {
        for (const WireGroupInfo& info : catalogue_.groups()) {
            if (info.group == group) out_ += info.groupToken;
        }
        group_ = group;
        firstLine_ = true;
    }

    // One item line; left out when the item's value has no text.
    void line(const std::string& name, bool send = true) {
        if (!send) return;
        const SettingItem* item = find(group_, name);
        if (item == nullptr) return;
        const OptionText* option = catalogue_.optionText(item->valueIndex, values_, panel_);
        if (option == nullptr) return;
        if (!firstLine_) out_ += '\r';
        out_ += item->transferLabel;
        out_ += *option;
        firstLine_ = false;
    }

    void lines(std::initializer_list<const char*> names) {
        for (const char* name : names) line(name);
    }

    void carriageReturn() { out_ += '\r'; }

    // A line of its own after the group's end (AUTO-PR of the newer builds).
    void looseLine(const std::string& name) {
        firstLine_ = true;
        line(name);
        if (!firstLine_) out_ += '\r';
    }

    // EMULATE to CHR-SET of a menu group, every line sent (all builds but
    // PANSET).
    void menuLinesToCharSet() {
        lines({"EMULATE", "FONT", "QUALITY", "PITCH", "LINE SP", "CHAR-W", "CHAR-H", "ATTRIB",
               "PAGE LG", "PG LX10", "PG LX1", "LFT-END", "TOP-MRG", "LANGUGE", "CHR-SET"});
    }

    // TEAROFF to LOADTIM of the Config group: TEAR-EN and LOADTIM only when
    // the item before them is automatic.
    void tearAndLoadLines() {
        const std::string automatic = "AUTO   ";
        lines({"TEAROFF", "TEARPOS"});
        line("TEAR-EN", text(WireGroup::Config, "TEAROFF") == automatic);
        line("CUTLOAD");
        line("LOADTIM", text(WireGroup::Config, "CUTLOAD") == automatic);
    }

    // AGM to RGHTEND of a menu group of the older builds and PANSET, and the
    // group's end.
    void olderMenuEnd(const std::string& emulation, bool sendWidth) {
        line("AGM", emulation == kXl);
        line("PRF-SKP");
        line("WIDTH", sendWidth);
        line("ZEROFNT", emulation != kEsc);
        line("DC3-CDE", emulation == kDpl);
        line("CR-CODE");
        line("LF-CODE", emulation != kEsc);
        line("RGHTEND");
        carriageReturn();
    }

    // The Hardware group of the older builds and PANSET.
    void olderHardwareGroup() {
        beginGroup(WireGroup::Hardware);
        lines({"PPR-OUT", "PRT-DIR", "BUZZER", "WORD-LG", "BUFFER"});
        carriageReturn();
    }

    std::string take() { return std::move(out_); }

  private:
    const SettingCatalogue& catalogue_;
    const SettingValues& values_;
    PanelType panel_;
    std::string out_;
    WireGroup group_ = WireGroup::Menu1;
    bool firstLine_ = true;
};

// PANSETA2 and PANSETB2.
std::string newerStream(const ModelProfile& profile, const SettingValues& values,
                        const TransferContext& context, bool withLqMode) {
    StreamWriter w(profile, values, context.panel);
    for (WireGroup menu : {WireGroup::Menu1, WireGroup::Menu2}) {
        const std::string emulation = w.text(menu, "EMULATE");
        w.beginGroup(menu);
        w.menuLinesToCharSet();
        w.line("AGM", emulation == kXl);
        w.lines({"PRF-SKP", "WIDTH", "ZEROFNT"});
        w.line("DC3-CDE", emulation == kDpl);
        w.line("CR-CODE");
        w.line("LF-CODE", emulation != kEsc);
        w.line("RGHTEND");
        w.line("15CPI", emulation == kEsc);
        // MENU2 under ESC/P2 leaves an empty line before INT-MEC.
        if (menu == WireGroup::Menu2 && emulation == kEsc) w.carriageReturn();
        w.line("INT-MEC");
        w.carriageReturn();
    }

    w.beginGroup(WireGroup::Hardware);
    w.lines({"PPR-OUT", "PRT-DIR", "BUZZER", "WORD-LG", "BUFFER", "SENLEVL"});
    w.carriageReturn();  // STANDBY follows an empty line
    w.line("STANDBY");
    w.carriageReturn();

    auto is = [&](const char* name, const std::string& value) {
        return w.text(WireGroup::Config, name) == value;
    };
    const std::string disable = "DISABLE";
    const std::string edge = "EDGE   ";
    const std::string enable = "ENABLE ";
    w.beginGroup(WireGroup::Adjust);
    w.lines(
        {"FCNTORG", "FCNTFIN", "RCNTORG", "RCNTFIN", "FCUTORG", "FCUTFIN", "RCUTORG", "RCUTFIN"});
    w.line("FCNTBTM", is("FCNT-PE", edge));
    w.line("RCNTBTM", is("RCNT-PE", edge));
    w.lines({"CUT-BTM", "CNT-LFT", "CUT-LFT", "FCNTADJ", "RCNTADJ", "FCNTAJL", "RCNTAJL", "CUT-ADJ",
             "FCSFADJ", "RCSFADJ"});
    w.line("FCNTLOR", is("FCNT-SF", enable));
    w.line("FCNTLFN", is("FCNT-SF", enable));
    w.line("RCNTLOR", is("RCNT-SF", enable));
    w.line("RCNTLFN", is("RCNT-SF", enable));
    w.line("CUTLOR", is("CUT-SF", enable));
    w.line("CUTLFN", is("CUT-SF", enable));
    w.line("FCNTCUT", !is("FCNTARE", disable));
    w.line("RCNTCUT", !is("RCNTARE", disable));
    w.line("CUT-CUT", !is("CUT-ARE", disable));
    w.line("FRCSLNT");
    w.carriageReturn();

    w.beginGroup(WireGroup::Config);
    w.tearAndLoadLines();
    w.lines({"DECODE",  "FCNTARE", "RCNTARE", "CUT-ARE", "CUT-ONL", "CNT-ONL", "LOCK",
             "//S//",   "FCNT-PE", "RCNT-PE", "GATHER",  "CUT-CTL", "SKIP-PR", "STATUS",
             "BANDCTL", "TOF-CTL", "FCNT-SF", "RCNT-SF", "CUT-SF",  "CUTEDIR", "CSFEDIR",
             "CUTEJCT", "FL-CENT", "RL-CENT", "SKEWCNT", "FF-CODE", "CSFBIN1", "CNT-LD",
             "CSF-LD",  "CSFAPTC", "LF-CTL",  "PR-MODE", "HI-IMPT"});
    if (withLqMode) w.line("LQ-MODE");
    w.lines({"DQ-MODE", "POW-POS"});
    w.carriageReturn();
    if (context.firmwareLevel >= 4) w.looseLine("AUTO-PR");

    w.beginGroup(WireGroup::GapAdj);
    w.line("AMOUNT");
    w.carriageReturn();
    return w.take();
}

// PANSETB1 and PANSETA1.
std::string olderStream(const ModelProfile& profile, const SettingValues& values,
                        const TransferContext& context, bool pansetB1) {
    StreamWriter w(profile, values, context.panel);
    for (WireGroup menu : {WireGroup::Menu1, WireGroup::Menu2}) {
        const std::string emulation = w.text(menu, "EMULATE");
        w.beginGroup(menu);
        w.menuLinesToCharSet();
        w.olderMenuEnd(emulation, context.modelCode == 16);
        if (pansetB1 && emulation == kEsc) {
            const std::string value = w.text(menu, "15CPI");
            if (!value.empty()) {
                w.line("15CPI");
                w.carriageReturn();
            }
        }
    }

    w.olderHardwareGroup();

    w.beginGroup(WireGroup::Adjust);
    w.lines({"FCNTORG", "FCNTFIN", "RCNTORG", "RCNTFIN", "FCUTORG", "FCUTFIN", "RCUTORG",
             "RCUTFIN", "CNT-LFT", "CUT-LFT", "FCNTADJ", "RCNTADJ", "FCNTAJL", "RCNTAJL",
             "CUT-ADJ", "FCSFADJ", "RCSFADJ", "SETLORG", "SETLFIN", "SETSLNT"});
    w.carriageReturn();

    w.beginGroup(WireGroup::Config);
    w.tearAndLoadLines();
    w.lines({"DECODE",  "AREACNT", "CUT-ONL", "CNT-ONL", "LOCK",    "//S//",   "FCNT-PE", "RCNT-PE",
             "GATHER",  "CUT-CTL", "SKIP-PR", "STATUS",  "BANDCTL", "TOF-CTL", "SET-FRE", "CUTEDIR",
             "CSFEDIR", "CUTEJCT", "FL-CENT", "RL-CENT", "SKEWCNT", "FF-CODE", "PRT-CUT", "CSFBIN1",
             "CNT-LD",  "CSF-LD",  "CSFAPTC", "LF-CTL",  "PR-MODE", "HI-IMPT"});
    if (pansetB1) w.line("LQ-MODE");
    w.line("DQ-MODE");
    w.carriageReturn();

    w.beginGroup(WireGroup::GapAdj);
    w.line("AMOUNT");
    w.carriageReturn();
    return w.take();
}

std::string pansetStream(const ModelProfile& profile, const SettingValues& values,
                         const TransferContext& context) {
    StreamWriter w(profile, values, context.panel);
    for (WireGroup menu : {WireGroup::Menu1, WireGroup::Menu2}) {
        const std::string emulation = w.text(menu, "EMULATE");
        const int pageLength = w.index(menu, "PAGE LG");
        const bool lineCount = pageLength == 14 || (emulation == kEsc && pageLength == 37);
        w.beginGroup(menu);
        w.lines({"EMULATE", "FONT", "QUALITY", "PITCH", "LINE SP", "CHAR-W", "CHAR-H", "ATTRIB",
                 "PAGE LG"});
        w.line("PG LX10", lineCount);
        w.line("PG LX1", lineCount);
        w.lines({"LFT-END", "TOP-MRG", "LANGUGE", "CHR-SET"});
        w.olderMenuEnd(emulation, context.modelCode == 19);
    }

    w.olderHardwareGroup();

    w.beginGroup(WireGroup::Adjust);
    w.lines({"CNT-ORG", "CNTFINE", "CUT-ORG", "CUTFINE", "CNT-LFT", "CUT-LFT", "CUT-ADJ"});
    w.line("CSF-ADJ", context.modelCode == 19 && context.firmwareLevel != 0);
    w.lines({"CNT-ADJ", "CNTADJL"});
    w.carriageReturn();

    w.beginGroup(WireGroup::Config);
    w.tearAndLoadLines();
    w.lines({"DECODE", "AREACNT", "ON-LOAD", "LOCK", "//S//", "CONT-PE", "GATHER", "CUT-CTL",
             "SKIP-PR"});
    const bool bandAndTop = !(context.modelCode == 17 && context.firmwareLevel < 2);
    w.line("BANDCTL", bandAndTop);
    w.line("TOF-CTL", bandAndTop);
    w.line("AUTO-PR",
           (context.modelCode == 17 || context.modelCode == 19) && context.firmwareLevel >= 7);
    w.carriageReturn();
    return w.take();
}

}  // namespace

std::string transferStream(const ModelProfile& profile, const SettingValues& values,
                           const TransferContext& context) {
    const std::string& stem = profile.programStem;
    if (stem == "PANSETA2") return newerStream(profile, values, context, false);
    if (stem == "PANSETB2") return newerStream(profile, values, context, true);
    if (stem == "PANSETB1") return olderStream(profile, values, context, true);
    if (stem == "PANSETA1") return olderStream(profile, values, context, false);
    return pansetStream(profile, values, context);
}

}  // namespace panset
