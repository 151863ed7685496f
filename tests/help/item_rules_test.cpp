// The help's "when it can be changed" sentences against the pages: each
// sentence is read back as a reader would take it and must agree with the
// state the page gives the item, for every program, over the values of the
// items it names and over the printers and firmware a read can report.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "help/help_model.h"
#include "settings/page_rules.h"

namespace panset::help {
namespace {

// What one sentence claims: changeable only while another item shows a
// value, only with some printers and firmware, never, or (no sentence) always.
struct Claim {
    // Always is the default, so an item with no restriction sentence is expected to be enabled in
    // every scenario.
    enum Kind { Always, Never, WhileShows, WithPrinter } kind = Always;
    bool negated = false;  // "Cannot be changed ..." instead of "... only ..."
    std::string item;      // WhileShows: the item it looks at, on `page`
    PageId page = PageId::Menu1;
    std::string text;                    // ... and the value, as the help shows it
    std::vector<std::string> models;     // WithPrinter: empty for any printer
    std::string newerThan;               // firmware newer than this code
    std::vector<std::string> firmwares;  // or one of these codes
};

// Turns each ", " and " or " into '|' and splits on the bars. For example, "A, B or C" gives {"A",
// "B", "C"}. Text with no separator gives one element.
std::vector<std::string> splitWords(std::string text) {
    std::vector<std::string> parts;
    for (const std::string separator : {", ", " or "}) {
        std::size_t at;
        while ((at = text.find(separator)) != std::string::npos)
            text.replace(at, separator.size(), "|");
    }
    std::size_t start = 0, bar;
    while ((bar = text.find('|', start)) != std::string::npos) {
        parts.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Searches page ids in order by their shown name; nullopt when no page has that name.
std::optional<PageId> pageNamed(const std::string& name) {
    for (int p = 0; p < kPageCount; ++p)
        if (pageName(static_cast<PageId>(p)) == name) return static_cast<PageId>(p);
    return std::nullopt;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Reads the item's restriction sentence; fails the test on one it cannot read.
Claim readClaim(const ItemHelp& help, const std::string& where) {
    Claim claim;
    // Counts the sentences that say when the item can be changed; the check after the loop allows
    // at most one.
    int found = 0;
    for (const std::string& rule : help.rules) {
        std::string clause;
        // Shown-only items are never changeable and their sentence needs no further parsing.
        if (startsWith(rule, "Shown for information only")) {
            claim.kind = Claim::Never;
            ++found;
            continue;
        }
        if (startsWith(rule, "Can be changed only ")) {
            // 20 is the length of "Can be changed only ", so the clause starts at "while", "with"
            // or "on".
            clause = rule.substr(20);
        } else if (startsWith(rule, "Cannot be changed ")) {
            // 18 is the length of "Cannot be changed "; negated inverts the result in
            // claimsChangeable.
            clause = rule.substr(18);
            claim.negated = true;
        } else {
            // Other rules, such as "Written to the printer only ..." or "The values offered depend
            // on ...", are neither parsed nor counted.
            continue;
        }
        ++found;
        const std::size_t end = clause.find(". ");
        // Keeps the first sentence of the clause. With no ". ", it drops the last character, the
        // full stop: "while EMULATE is XL24E." becomes "while EMULATE is XL24E".
        clause =
            end != std::string::npos ? clause.substr(0, end) : clause.substr(0, clause.size() - 1);
        if (startsWith(clause, "while ")) {
            claim.kind = Claim::WhileShows;
            const std::size_t is = clause.find(" is ");
            if (is == std::string::npos) {
                ADD_FAILURE() << where << ": cannot read \"" << rule << "\"";
                return claim;
            }
            // 6 skips "while ", and 4 skips " is ". For example, "while FCNT-PE on the CONFIG page
            // is EDGE" gives the item "FCNT-PE on the CONFIG page" and the text "EDGE".
            claim.item = clause.substr(6, is - 6);
            claim.text = clause.substr(is + 4);
            claim.page = help.page;
            const std::size_t on = claim.item.find(" on the ");
            if (on != std::string::npos) {
                const std::string page = claim.item.substr(on + 8);
                // The page name is the first word after " on the ", so "CONFIG page" gives CONFIG.
                // The item name is then cut back to "FCNT-PE".
                const std::optional<PageId> id = pageNamed(page.substr(0, page.find(' ')));
                EXPECT_TRUE(id.has_value()) << where << ": " << rule;
                // If the name is unknown, the expectation has already failed; the claim falls back
                // to the item's own page.
                claim.page = id.value_or(help.page);
                claim.item = claim.item.substr(0, on);
            }
        } else if (startsWith(clause, "with a ") || startsWith(clause, "on a ")) {
            claim.kind = Claim::WithPrinter;
            // Skips past "a " in "with a " or "on a ". For example, "on a TR2850+ whose firmware
            // is 01A or 02B" leaves "TR2850+ whose firmware is 01A or 02B".
            std::string printer = clause.substr(clause.find("a ") + 2);
            const std::size_t whose = printer.find(" whose firmware is ");
            if (whose != std::string::npos) {
                // 19 is the length of " whose firmware is ", and 11 below is that of "newer than
                // ". "01A or 02B" becomes the list {"01A", "02B"}.
                const std::string firmware = printer.substr(whose + 19);
                if (startsWith(firmware, "newer than ")) {
                    claim.newerThan = firmware.substr(11);
                } else {
                    claim.firmwares = splitWords(firmware);
                }
                printer = printer.substr(0, whose);
            }
            // The bare word "printer" means any model, so models stays empty.
            if (printer != "printer") claim.models = splitWords(printer);
        } else {
            ADD_FAILURE() << where << ": cannot read \"" << rule << "\"";
        }
    }
    EXPECT_LE(found, 1) << where << ": more than one sentence says when it can be changed";
    return claim;
}

struct Scenario {
    SettingValues values;
    PageContext context;
};

// Decides whether the claim's condition holds in the scenario, then inverts it for a "Cannot be
// changed" sentence.
bool claimsChangeable(const ModelProfile& profile, const Claim& claim, const Scenario& s) {
    const SettingCatalogue& catalogue = *profile.catalogue;
    bool holds = true;
    switch (claim.kind) {
        case Claim::Always:
            return true;
        case Claim::Never:
            return false;
        case Claim::WhileShows: {
            const SettingItem* other = nullptr;
            for (const SettingItem* item : catalogue.pageItems(claim.page))
                if (item->name == claim.item) other = item;
            EXPECT_NE(other, nullptr) << "no item " << claim.item << " on " << pageName(claim.page);
            if (other == nullptr) return false;
            const OptionText* shown =
                catalogue.optionText(other->valueIndex, s.values, s.context.panel);
            holds = shown != nullptr && shownOption(*shown) == claim.text;
            break;
        }
        case Claim::WithPrinter: {
            const std::vector<std::string>& codes = profile.firmwareCodes;
            std::string model;
            for (const NamedCode& answer : profile.modelAnswers)
                if (answer.modelCode == s.context.modelCode) model = shownOption(answer.name);
            const bool modelNamed =
                claim.models.empty() ||
                std::find(claim.models.begin(), claim.models.end(), model) != claim.models.end();
            const int level = s.context.firmwareLevel;
            const std::string code =
                level < static_cast<int>(codes.size()) ? codes[level] : std::string();
            bool firmwareNamed = true;
            if (!claim.newerThan.empty()) {
                const auto older = std::find(codes.begin(), codes.end(), claim.newerThan);
                EXPECT_NE(older, codes.end()) << "no firmware " << claim.newerThan;
                // Levels above the named code's index qualify. With codes {01A, 02B} and "newer
                // than 01A", levels 1 and 2 hold and level 0 does not. An unknown code gives the
                // index codes.size(), which no tried level exceeds.
                firmwareNamed = level > older - codes.begin();
            } else if (!claim.firmwares.empty()) {
                firmwareNamed = std::find(claim.firmwares.begin(), claim.firmwares.end(), code) !=
                                claim.firmwares.end();
            }
            holds = modelNamed && firmwareNamed;
            break;
        }
    }
    return claim.negated ? !holds : holds;
}

// The values to try on a page: the defaults, and the defaults with one item of
// the page or of CONFIG at each entry of its list, under each emulation of
// the page's menu.
std::vector<SettingValues> valuesToTry(const SettingCatalogue& catalogue, PageId page,
                                       PanelType panel) {
    std::vector<SettingValues> starts = {catalogue.defaults()};
    for (const SettingItem* item : catalogue.pageItems(page)) {
        // Only items that are their own emulation item get start points, one per emulation 1 to
        // kEmulationCount - 1.
        if (item->emulateIndex != item->valueIndex) continue;
        for (int e = 1; e < kEmulationCount; ++e) {
            SettingValues v = catalogue.defaults();
            v[item->valueIndex] = static_cast<std::uint8_t>(e);
            starts.push_back(v);
        }
    }
    std::vector<const SettingItem*> varied = catalogue.pageItems(page);
    // CONFIG items are varied too, since a sentence may name an item on the CONFIG page.
    if (page != PageId::Config) {
        const std::vector<const SettingItem*> config = catalogue.pageItems(PageId::Config);
        varied.insert(varied.end(), config.begin(), config.end());
    }
    std::vector<SettingValues> out;
    for (const SettingValues& start : starts) {
        out.push_back(start);
        for (const SettingItem* item : varied) {
            // The list can depend on the start values and the panel, so it is looked up per start.
            // Items with no list are left at their start value.
            const OptionList* list = catalogue.optionList(item->valueIndex, start, panel);
            if (list == nullptr) continue;
            for (std::size_t i = 0; i < list->size(); ++i) {
                SettingValues v = start;
                // Each variant differs from its start in exactly one item.
                v[item->valueIndex] = static_cast<std::uint8_t>(i);
                out.push_back(v);
            }
        }
    }
    return out;
}

TEST(HelpItemRules, EverySentenceAgreesWithWhatThePageEnables) {
    for (const ModelProfile* profile : allProfiles()) {
        const SettingCatalogue& catalogue = *profile->catalogue;
        const std::vector<ItemHelp> items = itemHelp(*profile);
        // One past the last code index, so refreshes also see a printer newer than every listed
        // code.
        const int newest = static_cast<int>(profile->firmwareCodes.size());
        std::vector<PanelType> panels = {PanelType::Led};
        if (profile->hasPanelType) panels.push_back(PanelType::Lcd);
        // Model code 0 is tried beside each code from the profile's model answers.
        std::vector<int> models = {0};
        for (const NamedCode& answer : profile->modelAnswers) models.push_back(answer.modelCode);

        for (int p = 0; p < kPageCount; ++p) {
            const PageId page = static_cast<PageId>(p);
            std::vector<Claim> claims;
            std::vector<std::string> names;
            for (const ItemHelp& help : items) {
                if (help.page != page) continue;
                names.push_back(profile->programStem + " " + help.pageName + " " + help.name);
                claims.push_back(readClaim(help, names.back()));
            }
            std::vector<Scenario> scenarios;
            // Value scenarios use the newest firmware and the default model. Printer scenarios
            // below keep the defaults on an LED panel and try each model at each level from 0 to
            // newest.
            for (const PanelType panel : panels)
                for (SettingValues& v : valuesToTry(catalogue, page, panel))
                    scenarios.push_back({v, {profile, panel, newest, profile->defaultModelCode}});
            for (const int model : models)
                for (int level = 0; level <= newest; ++level)
                    scenarios.push_back(
                        {catalogue.defaults(), {profile, PanelType::Led, level, model}});

            int disagreements = 0;
            for (const Scenario& s : scenarios) {
                const std::vector<ItemState> states = refreshStates(s.context, page, s.values);
                // States are matched to claims by position, so refreshStates must list the page's
                // items in the same order as itemHelp; only the counts are checked here.
                ASSERT_EQ(states.size(), claims.size());
                // The counter is never reset within a page, so after five disagreements the
                // remaining scenarios of that page are no longer compared.
                for (std::size_t i = 0; i < claims.size() && disagreements < 5; ++i) {
                    // Any state other than Disabled counts as changeable.
                    const bool enabled = states[i] != ItemState::Disabled;
                    if (enabled == claimsChangeable(*profile, claims[i], s)) continue;
                    ++disagreements;
                    ADD_FAILURE() << names[i] << ": the help says "
                                  << (enabled ? "it cannot" : "it can") << " be changed, the page "
                                  << (enabled ? "enables" : "disables") << " it (model "
                                  << s.context.modelCode << ", firmware level "
                                  << s.context.firmwareLevel << ")";
                }
            }
        }
    }
}

struct SentenceCase {
    const char* stem;
    const char* page;
    const char* item;
    const char* sentence;  // the start of one of the item's rules
};

// Checks that specific sentences start one of the item's rules, including kinds that readClaim
// skips.
TEST(HelpItemRules, NamesTheItemsValuesAndPrintersOfTheTables) {
    const SentenceCase cases[] = {
        {"PANSETA2", "MENU1", "AGM", "Can be changed only while EMULATE is XL24E."},
        {"PANSETB2", "MENU2", "15CPI", "Can be changed only while EMULATE is ESC/P2."},
        {"PANSET", "MENU2", "ZEROFNT", "Cannot be changed while EMULATE is ESC/P2."},
        {"PANSETB1", "MENU1", "PG LX10", "Can be changed only while PAGE LG is LINE."},
        {"PANSETA2", "ADJUST", "FCNTBTM",
         "Can be changed only while FCNT-PE on the CONFIG page is EDGE."},
        {"PANSETB2", "ADJUST", "CUT-CUT",
         "Cannot be changed while CUT-ARE on the CONFIG page is DISABLE."},
        {"PANSETA1", "CONFIG", "TEAR-EN", "Can be changed only while TEAROFF is AUTO."},
        {"PANSETB2", "CONFIG", "AUTO-PR",
         "Can be changed only with a printer whose firmware is newer than 04D."},
        {"PANSET", "CONFIG", "BANDCTL",
         "Cannot be changed on a TR2850+ whose firmware is 01A or 02B."},
        {"PANSET", "HARDWARE", "CSFTYPE", "Shown for information only"},
        {"PANSETB1", "ADJUST", "SETLORG", "Shown for information only"},
        {"PANSET", "ADJUST", "CSF-ADJ",
         "Written to the printer only with a TR2950+ whose firmware is newer than 01A."},
        {"PANSETA2", "MENU1", "PAGE LG", "The values offered depend on EMULATE"},
    };
    for (const SentenceCase& c : cases) {
        const ModelProfile* profile = profileByStem(c.stem);
        ASSERT_NE(profile, nullptr) << c.stem;
        bool seen = false, itemFound = false;
        for (const ItemHelp& help : itemHelp(*profile)) {
            if (help.name != c.item || help.pageName != c.page) continue;
            itemFound = true;
            // The sentence need only be a prefix of a rule, and a match in any help entry of that
            // page and item name counts.
            for (const std::string& rule : help.rules) seen = seen || startsWith(rule, c.sentence);
        }
        EXPECT_TRUE(itemFound) << c.stem << " " << c.page << " " << c.item;
        EXPECT_TRUE(seen) << c.stem << " " << c.page << " " << c.item << ": no \"" << c.sentence
                          << "\"";
    }
}

}  // namespace
}  // namespace panset::help
