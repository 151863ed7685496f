#include "help/help_model.h"

#include <cstdio>
#include <set>
#include <sstream>

namespace panset::help {

namespace {

bool isAce(const ModelProfile& profile) { return profile.traits.family == ModelFamily::Ace; }
bool isPanset(const ModelProfile& profile) { return profile.traits.family == ModelFamily::Tr2950; }

const char* const kFixedOnly =
    "Shown for information only: the program reads it from the printer, keeps it in setting "
    "files and writes it back unchanged, but it cannot be changed here. Change it on the "
    "printer's own panel.";

// Rules of one item in plain words; empty when it is always free to change.
std::vector<std::string> itemRules(const ModelProfile& profile, const SettingItem& item) {
    const std::string& n = item.name;
    std::vector<std::string> rules;
    if (item.selector == ListSelector::ByEmulation)
        rules.push_back("The values offered depend on EMULATE of the same menu page.");
    if (item.selector == ListSelector::ByPanelType)
        rules.push_back(
            "The values offered depend on the printer's front panel: a printer with an LCD panel "
            "offers more gap settings than one with an LED panel. The program learns the panel "
            "type at Reading.");
    if (item.emulateIndex >= 0 && item.emulateIndex == item.valueIndex)
        rules.push_back(
            "Changing EMULATE shows a notice and returns every other item of this menu page to "
            "the value listed for the new emulation on its own page. The other menu page keeps "
            "its values.");
    if (n == "PG LX10" || n == "PG LX1")
        rules.push_back(
            "Can be changed only while PAGE LG is set to LINE; the page length is then this "
            "number of lines. Its value is kept either way.");
    if (n == "AGM") rules.push_back("Can be changed only while EMULATE is XL24E.");
    if (n == "DC3-CDE") rules.push_back("Can be changed only while EMULATE is DPL24C+.");
    if (n == "LF-CODE") rules.push_back("Cannot be changed while EMULATE is ESC/P2.");
    if (n == "15CPI" && item.page != PageId::Config)
        rules.push_back("Can be changed only while EMULATE is ESC/P2.");
    if (n == "ZEROFNT" && !isAce(profile))
        rules.push_back("Cannot be changed while EMULATE is ESC/P2.");
    if (item.page == PageId::Hardware) {
        static const std::set<std::string> serial = {"INTRFCE", "FORMAT", "BAUD-RT", "PROTOCL",
                                                     "DSR",     "DUPLEX", "CTS",     "CD"};
        if (serial.count(n) != 0 || (isPanset(profile) && n == "CSFTYPE"))
            rules.push_back(kFixedOnly);
    }
    if (item.page == PageId::Adjust && isAce(profile)) {
        struct Needs {
            const char* item;
            const char* text;
        };
        static const Needs needs[] = {
            {"FCNTBTM", "Can be changed only while FCNT-PE on the CONFIG page is EDGE."},
            {"RCNTBTM", "Can be changed only while RCNT-PE on the CONFIG page is EDGE."},
            {"FCNTLOR", "Can be changed only while FCNT-SF on the CONFIG page is ENABLE."},
            {"FCNTLFN", "Can be changed only while FCNT-SF on the CONFIG page is ENABLE."},
            {"RCNTLOR", "Can be changed only while RCNT-SF on the CONFIG page is ENABLE."},
            {"RCNTLFN", "Can be changed only while RCNT-SF on the CONFIG page is ENABLE."},
            {"CUTLOR", "Can be changed only while CUT-SF on the CONFIG page is ENABLE."},
            {"CUTLFN", "Can be changed only while CUT-SF on the CONFIG page is ENABLE."},
            {"FCNTCUT", "Cannot be changed while FCNTARE on the CONFIG page is DISABLE."},
            {"RCNTCUT", "Cannot be changed while RCNTARE on the CONFIG page is DISABLE."},
            {"CUT-CUT", "Cannot be changed while CUT-ARE on the CONFIG page is DISABLE."},
        };
        for (const Needs& need : needs)
            if (n == need.item) rules.push_back(need.text);
    }
    if (item.page == PageId::Adjust && !isAce(profile) && !isPanset(profile) &&
        (n == "SETLORG" || n == "SETLFIN" || n == "SETSLNT"))
        rules.push_back(kFixedOnly);
    if (item.page == PageId::Config) {
        if (n == "TEAR-EN") rules.push_back("Can be changed only while TEAROFF is AUTO.");
        if (n == "LOADTIM") rules.push_back("Can be changed only while CUTLOAD is AUTO.");
        if (n == "STATUS" || (n == "SET-FRE" && !isAce(profile) && !isPanset(profile)))
            rules.push_back(kFixedOnly);
        const std::vector<std::string>& codes = profile.firmwareCodes;
        if (n == "AUTO-PR" && (isAce(profile) || isPanset(profile))) {
            const std::size_t level = isAce(profile) ? 4 : 7;
            if (level <= codes.size()) {
                std::vector<std::string> older(codes.begin(), codes.begin() + level);
                rules.push_back(
                    "Can be changed only with a printer whose firmware is newer than " +
                    older.back() + ". With firmware " + join(older, ", ") +
                    " it stays disabled. The program learns the firmware at Reading; the "
                    "CONFIG page takes a newer firmware into account the next time it is "
                    "opened.");
            }
        }
        if ((n == "BANDCTL" || n == "TOF-CTL") && isPanset(profile) && codes.size() >= 2)
            rules.push_back("Cannot be changed on a TR2850+ whose firmware is " + codes[0] +
                            " or " + codes[1] + ".");
    }
    return rules;
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    out += buffer;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

std::string jsonList(const OptionList& list) {
    std::vector<std::string> parts;
    for (const OptionText& option : list) parts.push_back(jsonString(option));
    std::string text = "[";
    text.append(join(parts, ", ")).append("]");
    return text;
}

std::string versionLine(const ModelProfile& profile) {
    std::string text = profile.aboutText;
    const std::size_t first = text.find('\n');
    if (first == std::string::npos) return text;
    const std::size_t second = text.find('\n', first + 1);
    return text.substr(first + 1,
                       second == std::string::npos ? std::string::npos : second - first - 1);
}

// "&Reading" style texts without their mnemonic and accelerator part.
std::string plainButtonText(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '(') break;
        if (c != '&') out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

const ModelProfile* profileByStem(const std::string& stem) {
    for (const ModelProfile* profile : allProfiles())
        if (profile->programStem == stem) return profile;
    return nullptr;
}

std::string pageName(PageId page) {
    const char* names[] = {"MENU1", "MENU2", "HARDWARE", "ADJUST", "CONFIG"};
    return names[static_cast<int>(page)];
}

std::string pageIntro(PageId page) {
    switch (page) {
        case PageId::Menu1:
            return "MENU1 holds the first of the printer's two print menus: emulation, font, "
                   "pitch, page length, character set and the other print settings. The printer "
                   "prints with the menu chosen on its panel.";
        case PageId::Menu2:
            return "MENU2 holds the second print menu, with the same items as MENU1, so that two "
                   "sets of print settings can be kept in the printer and chosen on its panel.";
        case PageId::Hardware:
            return "HARDWARE holds the printer's hardware settings: paper out detection, print "
                   "direction, buzzer, buffer, interface and the serial line.";
        case PageId::Adjust:
            return "ADJUST holds the fine adjustments of print position and paper handling for "
                   "continuous forms and single sheets.";
        case PageId::Config:
            return "CONFIG holds the configuration of paper handling and printing: tear off, "
                   "autoload, form edge detection, ejection and print modes.";
    }
    return "";
}

std::string emulationName(int emulation) {
    const char* names[] = {"DPL24C+", "XL24E", "ESC/P2"};
    return names[emulation];
}

std::vector<ItemHelp> itemHelp(const ModelProfile& profile) {
    const SettingCatalogue& catalogue = *profile.catalogue;
    std::vector<ItemHelp> out;
    for (int p = 0; p < kPageCount; ++p) {
        const PageId page = static_cast<PageId>(p);
        for (const SettingItem* item : catalogue.pageItems(page)) {
            ItemHelp help;
            help.valueIndex = item->valueIndex;
            help.name = item->name;
            help.page = page;
            help.pageName = pageName(page);
            char file[32];
            std::snprintf(file, sizeof file, "item-%03d.htm", item->valueIndex);
            help.file = file;
            help.meaning = item->tooltip;
            switch (item->selector) {
                case ListSelector::Fixed:
                    help.tables.push_back({{""}, "", *item->lists[0], item->defaultIndex});
                    break;
                case ListSelector::ByEmulation:
                    for (int e = 0; e < kEmulationCount; ++e) {
                        const OptionList& list = *item->lists[e];
                        ValueTable* same = nullptr;
                        for (ValueTable& table : help.tables)
                            if (table.options == list) same = &table;
                        if (same != nullptr) {
                            same->variants.push_back(emulationName(e));
                        } else {
                            help.tables.push_back({{emulationName(e)}, "", list, -1});
                        }
                        if (e == 0) help.tables.back().defaultIndex = item->defaultIndex;
                    }
                    for (ValueTable& table : help.tables)
                        table.heading = "With EMULATE " + join(table.variants, " or ");
                    break;
                case ListSelector::ByPanelType:
                    help.tables.push_back(
                        {{"LED"}, "LED front panel", *item->lists[0], item->defaultIndex});
                    if (profile.hasPanelType)
                        help.tables.push_back(
                            {{"LCD"}, "LCD front panel", *item->lists[1], item->defaultIndex});
                    break;
            }
            if (item->emulateIndex >= 0 && item->emulateIndex != item->valueIndex) {
                for (int e = 0; e < kEmulationCount; ++e) {
                    const OptionList& list = item->selector == ListSelector::ByEmulation
                                                 ? *item->lists[e]
                                                 : *item->lists[0];
                    const int index = item->emulationReset[e];
                    help.resets.push_back({emulationName(e), index < static_cast<int>(list.size())
                                                                 ? list[index]
                                                                 : std::string()});
                }
            }
            help.rules = itemRules(profile, *item);
            out.push_back(help);
        }
    }
    return out;
}

std::vector<std::string> pageRules(const ModelProfile& profile, PageId page) {
    std::vector<std::string> rules;
    switch (page) {
        case PageId::Menu1:
        case PageId::Menu2:
            rules.push_back(
                "When EMULATE is changed, the program shows \"When EMULATION is changed, other "
                "items return to the default value.\nIf you would like to change the item of "
                "MENU fuction, change it from EMULATION.\" and every other item of the page takes "
                "the value its own page lists for the new emulation. Choose EMULATE first, then "
                "the other items.");
            rules.push_back(
                "Some items can be changed only with one emulation; the others are shown grey.");
            break;
        case PageId::Hardware:
            rules.push_back(
                "The serial line items are shown grey: they show the printer's values and are "
                "written back unchanged.");
            break;
        case PageId::Adjust:
            if (isAce(profile))
                rules.push_back(
                    "Some adjustments can be changed only when the matching CONFIG item allows "
                    "them. A change on the CONFIG page takes effect here the next time the ADJUST "
                    "page is opened.");
            break;
        case PageId::Config:
            rules.push_back(
                "TEAR-EN follows TEAROFF and LOADTIM follows CUTLOAD at once; STATUS is shown "
                "grey.");
            break;
    }
    return rules;
}

TemplateValues templateValues(const ModelProfile& profile) {
    TemplateValues v;
    auto& w = v.words;
    w["stem"] = profile.programStem;
    w["caption"] = profile.dialogCaption;
    w["models"] = profile.modelsServed;
    w["helpFile"] = profile.helpFile;
    w["version"] = versionLine(profile);
    w["extLed"] = profile.settingFileExt[0];
    w["extLcd"] = profile.settingFileExt[1];
    w["filterLed"] = profile.settingFileFilter[0];
    w["filterLcd"] = profile.settingFileFilter[1];
    w["iniLed"] = profile.modelIni[0];
    w["iniLcd"] = profile.modelIni[1];
    w["lanLibrary"] = profile.lanLibrary;
    w["traceLog"] = profile.traceLog;
    w["initButton"] = plainButtonText(profile.initButtonText);
    std::vector<std::string> drivers;
    for (const NamedCode& driver : profile.driverNames)
        drivers.push_back("\"" + driver.name + "\"");
    w["drivers"] = join(drivers, " or ");
    w["firmwareCodes"] = join(profile.firmwareCodes, ", ");
    w["itemCount"] = std::to_string(profile.catalogue->itemCount());
    const bool isOlderWithFactory = profile.traits.family == ModelFamily::Tr5x00;
    w["initKey"] = isAce(profile) ? "Alt+D" : "Alt+I";
    w["factoryKey"] = isOlderWithFactory ? "Alt+D" : "Alt+I";
    w["initMenu"] = isAce(profile) ? "Defaulting" : "Initializing";

    auto& s = v.switches;
    s["ace"] = isAce(profile);
    s["panelType"] = profile.hasPanelType;
    s["asksPanelType"] = profile.asksPanelType;
    s["factoryInit"] = !isPanset(profile);
    s["admin"] = profile.elevation == "requireAdministrator";
    s["lprPorts"] = !profile.networkPortMonitor.empty();
    s["helpAccelerator"] = isAce(profile);
    s["panset"] = isPanset(profile);
    return v;
}

std::string fillTemplate(const std::string& text, const TemplateValues& values,
                         std::string& error) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find("{{", pos);
        if (open == std::string::npos) {
            out += text.substr(pos);
            break;
        }
        out += text.substr(pos, open - pos);
        const std::size_t close = text.find("}}", open);
        if (close == std::string::npos) {
            error = "unclosed {{";
            return out;
        }
        const std::string tag = text.substr(open + 2, close - open - 2);
        pos = close + 2;
        if (!tag.empty() && (tag[0] == '#' || tag[0] == '^')) {
            const std::string name = tag.substr(1);
            const auto found = values.switches.find(name);
            if (found == values.switches.end()) {
                error = "unknown switch " + name;
                return out;
            }
            // The matching end, counting sections of the same name inside.
            const std::string endTag = "{{/" + name + "}}";
            std::size_t depth = 1, scan = pos, end = std::string::npos;
            while (depth > 0) {
                const std::size_t nextEnd = text.find(endTag, scan);
                if (nextEnd == std::string::npos) break;
                std::size_t nextOpen = text.find("{{#" + name + "}}", scan);
                const std::size_t nextNeg = text.find("{{^" + name + "}}", scan);
                if (nextNeg < nextOpen) nextOpen = nextNeg;
                if (nextOpen < nextEnd) {
                    ++depth;
                    scan = nextOpen + 3;
                } else {
                    --depth;
                    end = nextEnd;
                    scan = nextEnd + endTag.size();
                }
            }
            if (depth > 0) {
                error = "unclosed section " + name;
                return out;
            }
            const bool keep = (tag[0] == '#') == found->second;
            if (keep) {
                out += fillTemplate(text.substr(pos, end - pos), values, error);
                if (!error.empty()) return out;
            }
            pos = end + endTag.size();
            continue;
        }
        const auto word = values.words.find(tag);
        if (word == values.words.end()) {
            error = "unknown word " + tag;
            return out;
        }
        out += escapeHtml(word->second);
    }
    return out;
}

std::string catalogueDump(const ModelProfile& profile) {
    const SettingCatalogue& catalogue = *profile.catalogue;
    std::ostringstream out;
    out << "{\"program\": " << jsonString(profile.programStem)
        << ", \"hasPanelType\": " << (profile.hasPanelType ? "true" : "false")
        << ", \"items\": [\n";
    for (int i = 0; i < catalogue.itemCount(); ++i) {
        const SettingItem& item = catalogue.item(i);
        const char* selector = item.selector == ListSelector::Fixed         ? "fixed"
                               : item.selector == ListSelector::ByEmulation ? "emulation"
                                                                            : "panel";
        const int listCount = item.selector == ListSelector::Fixed         ? 1
                              : item.selector == ListSelector::ByEmulation ? kEmulationCount
                                                                           : 2;
        std::vector<std::string> lists;
        for (int l = 0; l < listCount; ++l) lists.push_back(jsonList(*item.lists[l]));
        out << (i == 0 ? "" : ",\n") << "{\"index\": " << item.valueIndex
            << ", \"name\": " << jsonString(item.name)
            << ", \"page\": " << jsonString(pageName(item.page))
            << ", \"tooltip\": " << jsonString(item.tooltip) << ", \"selector\": \"" << selector
            << "\", \"lists\": [" << join(lists, ", ")
            << "], \"default\": " << static_cast<int>(item.defaultIndex) << ", \"reset\": ["
            << static_cast<int>(item.emulationReset[0]) << ", "
            << static_cast<int>(item.emulationReset[1]) << ", "
            << static_cast<int>(item.emulationReset[2])
            << "], \"emulateIndex\": " << item.emulateIndex << "}";
    }
    out << "\n]}\n";
    return out.str();
}

std::string escapeHtml(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string textToHtml(const std::string& text) {
    std::string out;
    for (const char c : escapeHtml(text)) {
        if (c == '\n') {
            out += "<br>";
        } else {
            out += c;
        }
    }
    return out;
}

std::string shownOption(const std::string& option) {
    std::string out = option;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string join(const std::vector<std::string>& parts, const std::string& separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i == 0 ? "" : separator) + parts[i];
    return out;
}

}  // namespace panset::help
