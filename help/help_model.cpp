/*
 * Builds help content for a model profile: item help records with value tables, emulation resets
 * and rules in plain words, page rule sentences, word and switch values for help templates, a
 * template filler, and a JSON dump of the catalogue. conditionWords turns an item's Condition into
 * a phrase and a negation flag, and enableSentence, sendSentence and pageRules wrap those phrases
 * into sentences. Profile text is HTML-escaped when it fills a template word and JSON-escaped in
 * the dump. Most functions read profile.catalogue without a null check, so they need a profile
 * that has one.
 */
#include "help/help_model.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sstream>

#include "settings/page_rules.h"

namespace panset::help {

namespace {

// A character and the text that stands for it in JSON or HTML.
struct CharEscape {
    char c;
    const char* text;
};
constexpr CharEscape kJsonEscapes[] = {{'"', "\\\""}, {'\\', "\\\\"}, {'\n', "\\n"}};
// Escapes the characters that would break element text or a double-quoted attribute; the single
// quote passes unchanged.
constexpr CharEscape kHtmlEscapes[] = {
    {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}};

// The escape of `c` in `table`, or null when `c` stands for itself.
template <std::size_t N>
const char* escapeOf(char c, const CharEscape (&table)[N]) {
    // A linear scan in which the first matching entry wins.
    for (const CharEscape& escape : table) {
        if (escape.c == c) return escape.text;
    }
    return nullptr;
}

bool isAce(const ModelProfile& profile) { return profile.traits.family == ModelFamily::Ace; }
bool isPanset(const ModelProfile& profile) { return profile.traits.family == ModelFamily::Tr2950; }

// The EMULATE item of the item's menu, or nullptr when the item has none.
const SettingItem* emulateItemOf(const SettingCatalogue& catalogue, const SettingItem& item) {
    // A negative emulateIndex, and one past the catalogue, both give nullptr, so callers only test
    // for null.
    if (item.emulateIndex < 0 || item.emulateIndex >= catalogue.itemCount()) return nullptr;
    return &catalogue.item(item.emulateIndex);
}

// "A", "A or B", "A, B or C".
std::string listInWords(const std::vector<std::string>& parts, const std::string& last) {
    // No parts gives an empty string, and one part gives that part. {A, B, C} with "or" gives "A,
    // B or C"; {A, B} gives "A or B".
    if (parts.size() <= 1) return join(parts, "");
    const std::vector<std::string> head(parts.begin(), parts.end() - 1);
    return join(head, ", ") + " " + last + " " + parts.back();
}

// The printer model a model code stands for, as the printer names itself.
std::string modelName(const ModelProfile& profile, int modelCode) {
    // The first entry with a matching code wins; an unknown code is described by its number.
    for (const NamedCode& answer : profile.modelAnswers)
        if (answer.modelCode == modelCode) return shownOption(answer.name);
    return "printer of model code " + std::to_string(modelCode);
}

std::string modelNames(const ModelProfile& profile, const std::array<int, 2>& codes) {
    std::vector<std::string> names = {modelName(profile, codes[0])};
    // A second code of 0 means one model only. Two names give "a X or Y".
    if (codes[1] != 0) names.push_back(modelName(profile, codes[1]));
    return "a " + listInWords(names, "or");
}

// The firmware codes below `level`, oldest first.
std::vector<std::string> firmwareBelow(const ModelProfile& profile, int level) {
    const std::vector<std::string>& codes = profile.firmwareCodes;
    // The level is the count of codes below it, clamped to 0 and to the list size. With codes
    // {01A, 02B, 03C}, level 2 gives {01A, 02B}, level -1 gives none and level 9 gives all three.
    const std::size_t count = std::min(codes.size(), static_cast<std::size_t>(std::max(level, 0)));
    return {codes.begin(), codes.begin() + static_cast<std::ptrdiff_t>(count)};
}

// " whose firmware is newer than 04D"; empty when every firmware counts.
std::string firmwareNewerThan(const ModelProfile& profile, int level) {
    const std::vector<std::string> older = firmwareBelow(profile, level);
    // Names the newest code below the level; a level of 0 or less gives an empty phrase.
    return older.empty() ? std::string() : " whose firmware is newer than " + older.back();
}

// These rules get the closing note that the firmware is learnt at Reading.
bool looksAtFirmware(const Condition& condition) {
    return condition.rule == Rule::FirmwareAtLeast ||
           condition.rule == Rule::ModelWithFirmwareAtLeast ||
           condition.rule == Rule::NotModelBelowFirmware;
}

// A condition in plain words: "while EMULATE is XL24E", "with a TR2950+".
// `negated` turns "only ..." into "not ...". Always and Never have none.
struct ConditionWords {
    bool negated = false;
    std::string words;
};

// Gives no words for Always, Never and ValueIs, and for the emulation rules when the item has no
// EMULATE item; callers then write no sentence. whileShows names the leading item's page only when
// it differs from the item's own page.
std::optional<ConditionWords> conditionWords(const ModelProfile& profile, const SettingItem& item,
                                             const Condition& condition) {
    const SettingCatalogue& catalogue = *profile.catalogue;
    const SettingItem* emulate = emulateItemOf(catalogue, item);
    const auto whileShows = [&](const std::string& name, PageId page, const std::string& text) {
        const std::string where =
            page == item.page ? std::string() : " on the " + pageName(page) + " page";
        return "while " + name + where + " is " + shownOption(text);
    };
    switch (condition.rule) {
        case Rule::Always:
        case Rule::Never:
            return std::nullopt;
        case Rule::EmulationIs:
        case Rule::EmulationIsNot:
            if (emulate == nullptr) return std::nullopt;
            return ConditionWords{condition.rule == Rule::EmulationIsNot,
                                  whileShows(emulate->name, item.page,
                                             emulationName(catalogue, condition.emulation))};
        case Rule::PageLengthShowsLine:
        case Rule::PageLengthHoldsLine:
        case Rule::PageLengthAtLine:
            // The three page-length rules share one phrase; enableSentence adds its extra note
            // only for the first two.
            return ConditionWords{false,
                                  whileShows(kPageLengthItem, item.page, kPageLengthInLines)};
        case Rule::ConfigShows:
        case Rule::ConfigShowsNot:
            return ConditionWords{condition.rule == Rule::ConfigShowsNot,
                                  whileShows(condition.item, PageId::Config, condition.text)};
        case Rule::ModelCodeIs:
            // Only the first model code is named for this rule.
            return ConditionWords{false,
                                  "with " + modelNames(profile, {condition.modelCodes[0], 0})};
        case Rule::FirmwareAtLeast:
            return ConditionWords{
                false, "with a printer" + firmwareNewerThan(profile, condition.firmwareLevel)};
        case Rule::ModelWithFirmwareAtLeast:
            return ConditionWords{false, "with " + modelNames(profile, condition.modelCodes) +
                                             firmwareNewerThan(profile, condition.firmwareLevel)};
        // Flagged as negated, so it reads "Cannot be changed on a X whose firmware is A or B."
        case Rule::NotModelBelowFirmware:
            return ConditionWords{
                true, "on " + modelNames(profile, condition.modelCodes) + " whose firmware is " +
                          listInWords(firmwareBelow(profile, condition.firmwareLevel), "or")};
        case Rule::ModelBelowFirmware:
            return ConditionWords{
                false, "on " + modelNames(profile, condition.modelCodes) + " whose firmware is " +
                           listInWords(firmwareBelow(profile, condition.firmwareLevel), "or")};
        case Rule::ValueIs:
            return std::nullopt;
    }
    return std::nullopt;
}

// Texts are compared by content, with null read as empty, so two conditions without an item or
// text are equal.
bool sameCondition(const Condition& a, const Condition& b) {
    const auto text = [](const char* t) { return std::string(t == nullptr ? "" : t); };
    return a.rule == b.rule && a.emulation == b.emulation && text(a.item) == text(b.item) &&
           text(a.text) == text(b.text) && a.modelCodes == b.modelCodes &&
           a.firmwareLevel == b.firmwareLevel;
}

// When the item can be changed on its page, in plain words; empty when always.
std::string enableSentence(const ModelProfile& profile, const SettingItem& item) {
    const Condition& condition = item.enabledWhen;
    // A never-enabled item gets a fixed sentence. A wire position of 0 or more decides whether it
    // says the value is written back unchanged or never written.
    if (condition.rule == Rule::Never) {
        const bool sent = item.wirePosition >= 0;
        return std::string("Shown for information only: the program reads it from the printer") +
               (sent ? ", keeps it in setting files and writes it back unchanged, but"
                     : " and keeps it in setting files, but never writes it to the printer, and") +
               " it cannot be changed here. Change it on the printer's own panel.";
    }
    const std::optional<ConditionWords> words = conditionWords(profile, item, condition);
    // No words means no sentence, as for Always.
    if (!words) return "";
    std::string text =
        (words->negated ? "Cannot be changed " : "Can be changed only ") + words->words + ".";
    // Adds a second sentence for some rules. For the firmware rules it names the codes that keep
    // the item disabled, and says nothing extra when there are none.
    switch (condition.rule) {
        case Rule::PageLengthShowsLine:
        case Rule::PageLengthHoldsLine:
            text += " The page length is then this number of lines; its value is kept either way.";
            break;
        case Rule::FirmwareAtLeast:
        case Rule::ModelWithFirmwareAtLeast: {
            const std::vector<std::string> older = firmwareBelow(profile, condition.firmwareLevel);
            if (!older.empty())
                text += " With firmware " + join(older, ", ") + " it stays disabled.";
            break;
        }
        default:
            break;
    }
    if (looksAtFirmware(condition)) text += " The program learns the firmware at Reading.";
    // Warns that the page re-evaluates such an item only when the page is opened again.
    if (item.onlyDisables)
        text += " Once disabled, it stays so until the " + pageName(item.page) +
                " page is opened again: the page takes a newer firmware into account only then.";
    return text;
}

// When the item's line goes to the printer, where that is narrower than the
// enable rule says; empty otherwise.
std::string sendSentence(const ModelProfile& profile, const SettingItem& item) {
    // Says nothing for an item with no wire position, one that is always sent, or one sent under
    // the same condition as it is enabled, since the enable sentence already covers that.
    if (item.wirePosition < 0 || item.sentWhen.rule == Rule::Always ||
        sameCondition(item.sentWhen, item.enabledWhen))
        return "";
    if (item.sentWhen.rule == Rule::Never) return "Never written to the printer.";
    const std::optional<ConditionWords> words = conditionWords(profile, item, item.sentWhen);
    if (!words) return "";
    return (words->negated ? "Not written to the printer " : "Written to the printer only ") +
           words->words + ".";
}

// Rules of one item in plain words; empty when it is always free to change.
std::vector<std::string> itemRules(const ModelProfile& profile, const SettingItem& item) {
    // The sentences come in a fixed order: list dependence on emulation, panel-type lists, the
    // notice for an EMULATE item, then the enable and send sentences.
    const SettingCatalogue& catalogue = *profile.catalogue;
    const SettingItem* emulate = emulateItemOf(catalogue, item);
    std::vector<std::string> rules;
    if (item.selector == ListSelector::ByEmulation && emulate != nullptr)
        rules.push_back("The values offered depend on " + emulate->name +
                        " of the same menu page.");
    if (item.selector == ListSelector::ByPanelType) {
        // Dereferences both panel lists, so a ByPanelType item must have both.
        const std::size_t led = item.lists[static_cast<int>(PanelType::Led)]->size();
        const std::size_t lcd = item.lists[static_cast<int>(PanelType::Lcd)]->size();
        rules.push_back(
            "The values offered depend on the printer's front panel: a printer with an "
            "LCD panel offers " +
            std::to_string(lcd) + " values, one with an LED panel " + std::to_string(led) +
            ". The program learns the panel type at Reading.");
    }
    // True only for the EMULATE item itself.
    if (emulate == &item)
        rules.push_back("Changing " + item.name +
                        " shows a notice and returns every other item of this menu page to the "
                        "value listed for the new emulation on its own page. The other menu page "
                        "keeps its values.");
    // Empty sentences are skipped, so an item without rules gets an empty list.
    for (const std::string& sentence : {enableSentence(profile, item), sendSentence(profile, item)})
        if (!sentence.empty()) rules.push_back(sentence);
    return rules;
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (const char* escape = escapeOf(c, kJsonEscapes)) {
            out += escape;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += c;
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

// The second line of aboutText: the text between the first and second newline, or to the end when
// there is no second one. Without any newline the whole text is returned. "X\nY\nZ" gives "Y".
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
    // Drops every '&', stops at the first '(' and trims trailing spaces. "&Initialize (Alt+I)"
    // gives "Initialize".
    std::string out;
    for (const char c : text) {
        if (c == '(') break;
        if (c != '&') out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

// The first profile whose programStem equals stem, or nullptr when none does.
const ModelProfile* profileByStem(const std::string& stem) {
    for (const ModelProfile* profile : allProfiles())
        if (profile->programStem == stem) return profile;
    return nullptr;
}

// A PageId outside the listed cases gives an empty string.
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

// The EMULATE item is the one whose emulateIndex equals its own valueIndex, and its first list
// holds the emulation names. The first such item whose list covers the number wins; otherwise the
// number is returned in digits.
std::string emulationName(const SettingCatalogue& catalogue, int emulation) {
    for (const SettingItem& item : catalogue.items()) {
        if (item.emulateIndex != item.valueIndex) continue;
        const OptionList& names = *item.lists[0];
        if (emulation >= 0 && static_cast<std::size_t>(emulation) < names.size())
            return shownOption(names[emulation]);
    }
    return std::to_string(emulation);
}

// Walks the pages in PageId order and the items in page order, so the records follow the page
// layout. The file name is valueIndex zero-padded to three digits: index 7 gives "item-007.htm".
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
                    // A single table with no variant name and no heading.
                    help.tables.push_back({{""}, "", *item->lists[0], item->defaultIndex});
                    break;
                // Emulations with equal option lists share one table, which collects their names
                // as variants. If emulations 0 and 2 have equal lists, there is one table headed
                // "With <EMULATE name> <name 0> or <name 2>" and another for emulation 1.
                case ListSelector::ByEmulation:
                    for (int e = 0; e < kEmulationCount; ++e) {
                        const OptionList& list = *item->lists[e];
                        ValueTable* same = nullptr;
                        // If several tables matched, the last one is used.
                        for (ValueTable& table : help.tables)
                            if (table.options == list) same = &table;
                        if (same != nullptr) {
                            same->variants.push_back(emulationName(catalogue, e));
                        } else {
                            help.tables.push_back({{emulationName(catalogue, e)}, "", list, -1});
                        }
                        // At e == 0 no table exists yet, so back() is the first table; it gets the
                        // item's default, and any later table keeps -1.
                        if (e == 0) help.tables.back().defaultIndex = item->defaultIndex;
                    }
                    // Headings are set only after all variants are collected, so each heading
                    // lists every emulation its table serves.
                    for (ValueTable& table : help.tables)
                        table.heading = "With " + catalogue.item(item->emulateIndex).name + " " +
                                        join(table.variants, " or ");
                    break;
                case ListSelector::ByPanelType:
                    help.tables.push_back(
                        {{"LED"}, "LED front panel", *item->lists[0], item->defaultIndex});
                    // The LED table is always added, and the LCD table only when the profile has a
                    // panel type.
                    if (profile.hasPanelType)
                        help.tables.push_back(
                            {{"LCD"}, "LCD front panel", *item->lists[1], item->defaultIndex});
                    break;
            }
            if (const SettingItem* emulate = emulateItemOf(catalogue, *item))
                help.emulateName = emulate->name;
            // Resets are listed for items that follow an EMULATE item but are not it. For each
            // emulation this gives the option at emulationReset[e] in that emulation's list, or in
            // the single list. An index past the list gives an empty text.
            if (item->emulateIndex >= 0 && item->emulateIndex != item->valueIndex) {
                for (int e = 0; e < kEmulationCount; ++e) {
                    const OptionList& list = item->selector == ListSelector::ByEmulation
                                                 ? *item->lists[e]
                                                 : *item->lists[0];
                    const int index = item->emulationReset[e];
                    help.resets.push_back(
                        {emulationName(catalogue, e),
                         index < static_cast<int>(list.size()) ? list[index] : std::string()});
                }
            }
            help.rules = itemRules(profile, *item);
            out.push_back(help);
        }
    }
    return out;
}

// Sentences come in a fixed order: one for each EMULATE item on the page, then the groups led by
// an item of this page, then items led from another page, then printer-dependent items, then
// never-enabled items.
std::vector<std::string> pageRules(const ModelProfile& profile, PageId page) {
    const SettingCatalogue& catalogue = *profile.catalogue;
    std::vector<std::string> rules;
    const std::vector<const SettingItem*> items = catalogue.pageItems(page);
    for (const SettingItem* item : items) {
        // Keeps only items that are their own EMULATE item.
        if (emulateItemOf(catalogue, *item) != item) continue;
        rules.push_back("When " + item->name + " is changed, the program shows \"" +
                        kEmulationNotice +
                        "\" and every other item of the page takes the value its own page lists "
                        "for the new emulation. Choose " +
                        item->name + " first, then the other items.");
    }
    // The items that follow another item of this page, by that item, in page
    // order; those that follow an item of another page; those that follow
    // the printer; those never enabled.
    std::vector<std::pair<std::string, std::vector<std::string>>> followers;
    std::vector<std::string> elsewhere, printer, shownOnly;
    for (const SettingItem* item : items) {
        const Condition& condition = item->enabledWhen;
        std::string leader;
        PageId leaderPage = page;
        switch (condition.rule) {
            case Rule::Always:
                continue;
            case Rule::Never:
                shownOnly.push_back(item->name);
                continue;
            case Rule::EmulationIs:
            case Rule::EmulationIsNot:
                if (const SettingItem* emulate = emulateItemOf(catalogue, *item)) {
                    leader = emulate->name;
                    leaderPage = emulate->page;
                }
                break;
            case Rule::PageLengthShowsLine:
            case Rule::PageLengthHoldsLine:
            case Rule::PageLengthAtLine:
                leader = kPageLengthItem;
                break;
            case Rule::ConfigShows:
            case Rule::ConfigShowsNot:
                leader = condition.item;
                leaderPage = PageId::Config;
                break;
            // Every other rule counts as depending on the printer: the model and firmware rules
            // and ValueIs.
            default:
                printer.push_back(item->name);
                continue;
        }
        // An emulation rule on an item without an EMULATE item leaves the leader empty, and the
        // item is left out of every sentence.
        if (leader.empty()) continue;
        if (leaderPage != page) {
            elsewhere.push_back(item->name);
            continue;
        }
        // The linear search keeps the leaders in first-seen order, which is page order.
        auto found = std::find_if(followers.begin(), followers.end(),
                                  [&](const auto& entry) { return entry.first == leader; });
        if (found == followers.end()) found = followers.insert(followers.end(), {leader, {}});
        found->second.push_back(item->name);
    }
    // The verb and pronoun follow the group size. {Form, Pitch} led by EMULATE gives "Form and
    // Pitch follow EMULATE at once: each is shown grey while EMULATE does not allow a change."
    for (const auto& [leader, names] : followers)
        rules.push_back(listInWords(names, "and") + (names.size() == 1 ? " follows " : " follow ") +
                        leader + " at once: " + (names.size() == 1 ? "it is" : "each is") +
                        " shown grey while " + leader + " does not allow a change.");
    if (!elsewhere.empty())
        rules.push_back(listInWords(elsewhere, "and") + " can be changed only when the matching " +
                        pageName(PageId::Config) + " item allows them. A change on the " +
                        pageName(PageId::Config) + " page takes effect here the next time the " +
                        pageName(page) + " page is opened.");
    if (!printer.empty())
        rules.push_back(listInWords(printer, "and") +
                        (printer.size() == 1 ? " depends" : " depend") +
                        " on the chosen printer model or its firmware; see " +
                        (printer.size() == 1 ? "its" : "each item's") + " own topic.");
    if (!shownOnly.empty())
        rules.push_back(listInWords(shownOnly, "and") + (shownOnly.size() == 1 ? " is" : " are") +
                        " shown grey: the page shows the printer's values, which cannot be changed "
                        "here.");
    return rules;
}

// The words are HTML-escaped later by fillTemplate; the switches are plain booleans.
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
    w["lanLibrary"] = profile.lan.library;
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
    // True only for that exact elevation string.
    s["admin"] = profile.elevation == "requireAdministrator";
    s["lprPorts"] = !profile.lan.networkPortMonitor.empty();
    s["helpAccelerator"] = isAce(profile);
    s["panset"] = isPanset(profile);
    return v;
}

// Replaces {{word}} with the HTML-escaped word. It keeps {{#name}}...{{/name}} when the switch is
// true and {{^name}}...{{/name}} when it is false, filling kept sections recursively. At the first
// unknown tag or unclosed marker, error is set and the output built so far is returned. Each
// recursive call returns as soon as error is set.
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
            // depth counts the opening tags of the same name, in either form, met before each end
            // tag, so an inner section does not end the outer one. In
            // "{{#a}}x{{^a}}y{{/a}}z{{/a}}", depth goes to 2 at {{^a}}, and the two end tags bring
            // it back to 0, leaving end at the second {{/a}}.
            std::size_t depth = 1, scan = pos, end = std::string::npos;
            while (depth > 0) {
                const std::size_t nextEnd = text.find(endTag, scan);
                if (nextEnd == std::string::npos) break;
                std::size_t nextOpen = text.find("{{#" + name + "}}", scan);
                const std::size_t nextNeg = text.find("{{^" + name + "}}", scan);
                // npos is the largest size_t, so a missing tag never wins this comparison.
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
            // keep is true for '#' with a true switch or '^' with a false one.
            const bool keep = (tag[0] == '#') == found->second;
            if (keep) {
                out += fillTemplate(text.substr(pos, end - pos), values, error);
                if (!error.empty()) return out;
            }
            // Continues after the end tag whether or not the section was kept.
            pos = end + endTag.size();
            continue;
        }
        const auto word = values.words.find(tag);
        if (word == values.words.end()) {
            error = "unknown word " + tag;
            return out;
        }
        // Unlike section bodies, word values are escaped, so profile text cannot add markup.
        out += escapeHtml(word->second);
    }
    return out;
}

// One JSON object with the program stem, the panel flag and one line per item in catalogue index
// order. The number of lists follows the selector: 1 for fixed, kEmulationCount for by emulation,
// 2 for by panel.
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
        // A comma and newline come before every item but the first, so the array has no trailing
        // comma. The default and reset values are cast to int so they print as numbers.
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
        if (const char* escape = escapeOf(c, kHtmlEscapes)) {
            out += escape;
        } else {
            out += c;
        }
    }
    return out;
}

// Escapes first and then turns each newline into <br>, so the inserted tags are never escaped.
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

// Trims trailing spaces only; leading spaces stay.
std::string shownOption(const std::string& option) {
    std::string out = option;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// No separator goes before the first part, and no parts gives an empty string.
std::string join(const std::vector<std::string>& parts, const std::string& separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i == 0 ? "" : separator) + parts[i];
    return out;
}

}  // namespace panset::help
