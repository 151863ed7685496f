// What the help of one program says about its settings, taken from the
// profile and the catalogue: the item pages (meaning, values, defaults, reset
// values, rules), the words the hand-written topics are filled with, and a
// dump of the catalogue that the help test compares the compiled pages with.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "settings/catalogue.h"
#include "settings/profile.h"

namespace panset::help {

// One table of values: the option list offered under the named variants
// ("" for an item with one list; "DPL24C+", "XL24E", "ESC/P2"; "LED", "LCD").
struct ValueTable {
    std::vector<std::string> variants;
    std::string heading;
    OptionList options;
    int defaultIndex = -1;  // the factory default's row, -1 when it has none here
};

struct EmulationResetLine {
    std::string emulation;
    std::string option;
};

struct ItemHelp {
    int valueIndex = 0;
    std::string name;
    PageId page = PageId::Menu1;
    std::string pageName;
    std::string file;  // "item-000.htm"
    std::string meaning;
    std::vector<ValueTable> tables;
    std::string emulateName;                 // the EMULATE item of its menu page, if any
    std::vector<EmulationResetLine> resets;  // MENU items other than EMULATE
    std::vector<std::string> rules;          // when the item can be changed, in plain words
};

const ModelProfile* profileByStem(const std::string& stem);

std::string pageIntro(PageId page);
// The emulation's name as the EMULATE list shows it, trimmed ("XL24E").
std::string emulationName(const SettingCatalogue& catalogue, int emulation);

// Items in page order.
std::vector<ItemHelp> itemHelp(const ModelProfile& profile);
// The rules of a page that concern more than one item.
std::vector<std::string> pageRules(const ModelProfile& profile, PageId page);

// Words and switches of the hand-written topics.
struct TemplateValues {
    std::map<std::string, std::string> words;
    std::map<std::string, bool> switches;
};
TemplateValues templateValues(const ModelProfile& profile);

// Fills "{{word}}", keeps "{{#switch}}...{{/switch}}" when the switch is on and
// "{{^switch}}...{{/switch}}" when it is off. An unknown name or an unclosed
// section sets `error`.
std::string fillTemplate(const std::string& text, const TemplateValues& values, std::string& error);

// The catalogue as JSON: every item with its page, name, tooltip, selector,
// lists, default and reset indices.
std::string catalogueDump(const ModelProfile& profile);

std::string escapeHtml(const std::string& text);
// Escapes and turns line breaks into <br>.
std::string textToHtml(const std::string& text);
// An option text as the help shows it: its trailing blanks dropped.
std::string shownOption(const std::string& option);
std::string join(const std::vector<std::string>& parts, const std::string& separator);

}  // namespace panset::help
