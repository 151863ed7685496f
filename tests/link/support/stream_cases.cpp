/*
 * Builds the transfer cases for the stream tests, and writes and reads the text fixture holding
 * their expected streams. streamCases gives every profile the same families of setting images and
 * contexts. writeStreamFixture renders each case with transferStream, escapes it into text lines
 * and writes a back-reference for a stream already seen in that program. readStreamFixture undoes
 * both, returning name and stream pairs in file order.
 */
#include "tests/link/support/stream_cases.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>

namespace panset {
namespace testing_support {

namespace {

// Matches page as well as name, since EMULATE and PAGE LG appear on both menus; -1 when absent.
int indexOf(const ModelProfile& profile, PageId page, const std::string& name) {
    for (const SettingItem& item : profile.catalogue->items()) {
        if (item.page == page && item.name == name) return item.valueIndex;
    }
    return -1;
}

// Items a profile lacks are skipped, so one case list serves every build.
void setItem(const ModelProfile& profile, SettingValues& values, PageId page,
             const std::string& name, int value) {
    const int index = indexOf(profile, page, name);
    if (index >= 0) values[index] = static_cast<std::uint8_t>(value);
}

// The "LINE   " entry of PAGE LG under an emulation.
int lineEntry(int emulation) { return emulation == 2 ? 37 : 14; }

// Small deterministic generator, the same on every machine.
class Lcg {
  public:
    explicit Lcg(std::uint32_t seed) : state_(seed) {}
    // Unsigned arithmetic wraps modulo 2^32; dropping the low 8 bits leaves 24-bit results.
    std::uint32_t next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }

  private:
    std::uint32_t state_;
};

// Each byte drawn from its item's list under the defaults, with one or two
// indices past the end so that some bytes have no entry.
SettingValues randomImage(const ModelProfile& profile, std::uint32_t seed) {
    const SettingCatalogue& catalogue = *profile.catalogue;
    const SettingValues defaults = catalogue.defaults();
    SettingValues values = defaults;
    Lcg random(seed);
    for (const SettingItem& item : catalogue.items()) {
        // Lists are looked up under the defaults and the LED panel, whatever context the case
        // later gets.
        const OptionList* list = catalogue.optionList(item.valueIndex, defaults, PanelType::Led);
        const std::uint32_t size = list == nullptr ? 1 : static_cast<std::uint32_t>(list->size());
        // Modulo size + 2 allows the two indices past the list. A 4-entry list gives 0 to 5, and
        // an item with no list counts as size 1, giving 0 to 2.
        values[item.valueIndex] = static_cast<std::uint8_t>(random.next() % (size + 2));
    }
    // Emulations mostly valid, so the dependent lines vary.
    for (PageId menu : {PageId::Menu1, PageId::Menu2}) {
        setItem(profile, values, menu, "EMULATE", static_cast<int>(random.next() % 3));
    }
    return values;
}

}  // namespace

// Each profile gets 118 cases. There are 48 default images (2 panels × 8 levels × 3 model codes),
// 27 from the 3 × 3 emulation grid, 30 fills (5 × 2 panels × 3 levels), one out-of-range emulation
// and 12 random images.
std::vector<StreamCase> streamCases() {
    std::vector<StreamCase> cases;
    const int firmwareLevels[] = {0, 1, 2, 3, 4, 6, 7, 8};
    const int modelCodes[] = {16, 17, 19};
    for (const ModelProfile* profile : allProfiles()) {
        const SettingValues defaults = profile->catalogue->defaults();
        const TransferContext base{PanelType::Led, 0, profile->defaultModelCode};
        auto add = [&](const std::string& name, const SettingValues& values,
                       const TransferContext& context) {
            cases.push_back({profile->programStem, name, profile, values, context});
        };

        for (PanelType panel : {PanelType::Led, PanelType::Lcd}) {
            for (int level : firmwareLevels) {
                for (int code : modelCodes) {
                    add(std::string("defaults ") + (panel == PanelType::Lcd ? "lcd" : "led") +
                            " fw" + std::to_string(level) + " model" + std::to_string(code),
                        defaults, {panel, level, code});
                }
            }
        }

        for (int e1 = 0; e1 < 3; ++e1) {
            for (int e2 = 0; e2 < 3; ++e2) {
                SettingValues values = defaults;
                setItem(*profile, values, PageId::Menu1, "EMULATE", e1);
                setItem(*profile, values, PageId::Menu2, "EMULATE", e2);
                const std::string name =
                    "emulation menu1=" + std::to_string(e1) + " menu2=" + std::to_string(e2);
                add(name, values, base);
                for (PageId menu : {PageId::Menu1, PageId::Menu2}) {
                    const int e = menu == PageId::Menu1 ? e1 : e2;
                    // values carries over from the plain emulation case, so this one differs only
                    // in PAGE LG.
                    setItem(*profile, values, menu, "PAGE LG", lineEntry(e));
                }
                add(name + " page length in lines", values, base);
                // The other list's line entry: a length, or no entry.
                for (PageId menu : {PageId::Menu1, PageId::Menu2}) {
                    const int e = menu == PageId::Menu1 ? e1 : e2;
                    // Emulation 2 takes entry 14 and the others take 37, swapping the choice
                    // above.
                    setItem(*profile, values, menu, "PAGE LG", lineEntry(e == 2 ? 0 : 2));
                }
                add(name + " page length other line entry", values, base);
            }
        }

        for (int fill : {0, 1, 2, 3, 0xFF}) {
            const SettingValues values(defaults.size(), static_cast<std::uint8_t>(fill));
            for (PanelType panel : {PanelType::Led, PanelType::Lcd}) {
                for (int level : {0, 4, 7}) {
                    add("all " + std::to_string(fill) +
                            (panel == PanelType::Lcd ? " lcd" : " led") + " fw" +
                            std::to_string(level),
                        values, {panel, level, profile->defaultModelCode});
                }
            }
        }

        {
            SettingValues values = defaults;
            setItem(*profile, values, PageId::Menu1, "EMULATE", 3);
            setItem(*profile, values, PageId::Menu2, "EMULATE", 200);
            add("emulation with no entry", values, base);
        }

        for (std::uint32_t seed = 1; seed <= 12; ++seed) {
            // Odd seeds use LED and even seeds LCD. Seed 1 gives level 1 and model 17, and seed 2
            // gives level 2 and model 19. The image seed is seed × 7919.
            const TransferContext context{seed % 2 == 0 ? PanelType::Lcd : PanelType::Led,
                                          firmwareLevels[seed % 8], modelCodes[seed % 3]};
            add("random " + std::to_string(seed), randomImage(*profile, seed * 7919u), context);
        }
    }
    return cases;
}

// A carriage return ends a text line, and a backslash is doubled. Every other byte outside
// 0x20–0x7E, newline included, becomes \xHH, so 0x1B reads \x1B.
std::string escapeStream(const std::string& stream) {
    std::string out;
    for (char c : stream) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\r') {
            out += "\\r\n";
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        }
    }
    return out;
}

// Newlines are skipped because escapeStream writes them only after \r. A final lone backslash
// stays literal, \x without two more characters yields x, and any other escaped character stands
// for itself.
std::string unescapeStream(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') continue;
        if (c != '\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const char kind = text[++i];
        if (kind == 'r') {
            out += '\r';
        } else if (kind == 'x' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += kind;
        }
    }
    return out;
}

std::string writeStreamFixture(const std::vector<StreamCase>& cases) {
    std::string out;
    std::map<std::string, std::string> firstCaseOfStream;  // program + stream -> case name
    for (const StreamCase& c : cases) {
        const std::string stream = transferStream(*c.profile, c.values, c.context);
        out += "== " + c.program + " " + c.name + "\n";
        // The NUL separator keeps different program/stream splits from forming the same key.
        const std::string key = c.program + '\0' + stream;
        const auto earlier = firstCaseOfStream.find(key);
        if (earlier != firstCaseOfStream.end()) {
            // A stream repeated within one program is written once, with later cases pointing back
            // by name.
            out += "=> " + earlier->second + "\n";
            continue;
        }
        firstCaseOfStream.emplace(key, c.name);
        out += escapeStream(stream);
        // An empty stream leaves only the header, which already ends in a newline.
        if (out.back() != '\n') out += '\n';
    }
    return out;
}

// Any line before the first header fails the parse. A case's program is its header text up to the
// first space.
bool readStreamFixture(const std::string& text,
                       std::vector<std::pair<std::string, std::string>>& streams) {
    std::map<std::string, std::string> byCase;
    std::istringstream in(text);
    std::string line;
    std::string current;
    std::string program;
    std::string body;
    bool open = false;
    auto close = [&]() {
        if (!open) return true;
        std::string stream;
        // substr drops "=> " and the appended newline, leaving the case name. A reference to a
        // case not read earlier fails.
        if (body.rfind("=> ", 0) == 0) {
            const std::string other = program + " " + body.substr(3, body.size() - 4);
            const auto found = byCase.find(other);
            if (found == byCase.end()) return false;
            stream = found->second;
        } else {
            stream = unescapeStream(body);
        }
        byCase[current] = stream;
        streams.emplace_back(current, stream);
        return true;
    };
    while (std::getline(in, line)) {
        if (line.rfind("== ", 0) == 0) {
            if (!close()) return false;
            current = line.substr(3);
            program = current.substr(0, current.find(' '));
            body.clear();
            open = true;
        } else if (open) {
            body += line + "\n";
        } else {
            return false;
        }
    }
    // The last case closes at end of input; empty text yields true with no streams.
    return close();
}

}  // namespace testing_support
}  // namespace panset
