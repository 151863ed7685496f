// Writes the help project of one program: the hand-written topics of
// help/topics filled in from the program's profile, one page per setting item
// generated from the catalogue, the table of contents, the index and the
// project file that chmcmd compiles into <STEM>.CHM.
//
//   panset_helpgen project <STEM> <topics folder> <output folder>
//   panset_helpgen dump <STEM>      the catalogue as the item pages show it (JSON)
//   panset_helpgen nsis <STEM>      the program's names for its installer script
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "help/help_model.h"
#include "settings/catalogue.h"
#include "settings/profile.h"

namespace {

using panset::ModelProfile;
using panset::PageId;
using panset::SettingItem;
using namespace panset::help;

// Reports in `ok` only whether the file could be opened, not whether reading succeeded; when
// opening fails, the returned text is empty.
std::string readFile(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Truncates any existing file and checks the stream after `close`, so a failed open, write or
// flush all return false with a message on stderr; callers stop the run on false.
bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "panset_helpgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// A hand-written topic: `file` is both its name in the topics folder and its name in the output,
// and `title` heads the page, its table-of-contents entry and its own index entry.
struct Topic {
    std::string file;
    std::string title;
    std::vector<std::string> keywords;  // index entries besides the title
};

// Hand-written topics in table-of-contents order (the item pages come under
// "The five pages").
const std::vector<Topic>& handTopics() {
    // Built once on first call and returned by reference; this order decides the table of contents
    // and the first entries of the project's file list.
    static const std::vector<Topic> topics = {
        {"index.htm", "What the utility does", {"overview", "utility"}},
        {"printer.htm", "Choosing the printer", {"printer selection", "refused printer", "port"}},
        {"pages.htm", "The five pages", {"pages", "tabs", "drop-down lists"}},
        {"commands.htm",
         "Reading, Transferring, Defaulting and more",
         {"Reading", "Transferring", "Defaulting", "Factory Initializing", "List Printing",
          "Initializing"}},
        {"files.htm",
         "Setting files and the working settings file",
         {"setting file", "working settings file", "File Reading", "Saving", "extension"}},
        {"offline.htm", "Working without a printer", {"offline", "no printer", "Ignore"}},
        {"lan.htm", "Printers on the LAN", {"LAN", "network printer", "TCP/IP"}},
        {"messages.htm", "Messages", {"messages", "error messages", "remedy"}},
    };
    return topics;
}

// The array holds one file per page, in the order of PageId's values 0 to 4, which is also the
// order the callers' loops up to kPageCount walk.
std::string pageTopicFile(PageId page) {
    const char* names[] = {"page-menu1.htm", "page-menu2.htm", "page-hardware.htm",
                           "page-adjust.htm", "page-config.htm"};
    return names[static_cast<int>(page)];
}

// Every written page shares this head: it declares windows-1252 text, escapes the title and links
// help.css, which `project` copies beside the pages.
std::string htmlHead(const std::string& title) {
    return "<!DOCTYPE html>\n<html>\n<head>\n<meta http-equiv=\"Content-Type\" "
           "content=\"text/html; charset=windows-1252\">\n<title>" +
           escapeHtml(title) +
           "</title>\n<link rel=\"stylesheet\" href=\"help.css\">\n</head>\n<body>\n";
}

// The same links to the contents, the pages topic and the messages close every generated page and
// every filled hand-written topic.
std::string htmlFoot() {
    return "<p class=\"nav\"><a href=\"index.htm\">Contents</a> | <a "
           "href=\"pages.htm\">The five pages</a> | <a href=\"messages.htm\">Messages</a></p>\n"
           "</body>\n</html>\n";
}

// Besides the visible text, the data-index, data-variants and data-emulation attributes carry the
// item's value index, its variants and each reset's emulation in a form a reader of the compiled
// page can pick out.
std::string itemPage(const ModelProfile& profile, const ItemHelp& help) {
    std::ostringstream out;
    out << htmlHead(help.name + " (" + help.pageName + ")");
    out << "<div class=\"item\" data-index=\"" << help.valueIndex << "\">\n";
    out << "<h1>" << escapeHtml(help.name) << "</h1>\n";
    out << "<p>Page <a href=\"" << pageTopicFile(help.page) << "\">" << help.pageName << "</a> of "
        << escapeHtml(profile.programStem) << ".</p>\n";
    out << "<h2>Meaning</h2>\n<p class=\"meaning\">" << textToHtml(help.meaning) << "</p>\n";
    out << "<h2>Values</h2>\n";
    for (const ValueTable& table : help.tables) {
        // Variants are joined with ","; an item with a single list has the one variant "", so its
        // attribute comes out empty.
        out << "<table class=\"values\" data-variants=\"" << escapeHtml(join(table.variants, ","))
            << "\">\n";
        if (!table.heading.empty())
            out << "<caption>" << escapeHtml(table.heading) << "</caption>\n";
        for (std::size_t i = 0; i < table.options.size(); ++i) {
            // A table whose defaultIndex is -1 matches no row, so it shows no "factory default" at
            // all.
            const bool isDefault = static_cast<int>(i) == table.defaultIndex;
            out << "<tr" << (isDefault ? " class=\"default\"" : "") << "><td class=\"option\">"
                << escapeHtml(shownOption(table.options[i])) << "</td><td>"
                << (isDefault ? "factory default" : "") << "</td></tr>\n";
        }
        out << "</table>\n";
    }
    // The reset list appears only when the item has resets, and it names the menu page's EMULATE
    // item as the trigger.
    if (!help.resets.empty()) {
        out << "<p>When " << escapeHtml(help.emulateName) << " changes on this page, "
            << escapeHtml(help.name) << " takes:</p>\n<ul class=\"reset\">\n";
        for (const EmulationResetLine& line : help.resets)
            out << "<li data-emulation=\"" << escapeHtml(line.emulation) << "\">"
                << escapeHtml(line.emulation) << ": <span class=\"option\">"
                << escapeHtml(shownOption(line.option)) << "</span></li>\n";
        out << "</ul>\n";
    }
    // With no rules the whole "When it can be changed" section is left out.
    if (!help.rules.empty()) {
        out << "<h2>When it can be changed</h2>\n<ul class=\"rules\">\n";
        for (const std::string& rule : help.rules) out << "<li>" << textToHtml(rule) << "</li>\n";
        out << "</ul>\n";
    }
    out << "</div>\n" << htmlFoot();
    return out.str();
}

// Receives every item and keeps only those of `page`, so the rows follow the items' page order.
std::string pageTopic(const ModelProfile& profile, PageId page,
                      const std::vector<ItemHelp>& items) {
    const std::string name = pageName(page);
    std::ostringstream out;
    out << htmlHead("The " + name + " page");
    out << "<h1>The " << name << " page</h1>\n<p>" << escapeHtml(pageIntro(page)) << "</p>\n";
    out << "<table class=\"items\">\n<tr><th>Item</th><th>Meaning</th><th>Factory "
           "default</th></tr>\n";
    for (const ItemHelp& help : items) {
        if (help.page != page) continue;
        std::string shownDefault;
        // The default column uses only the first value table; with no tables or no default row the
        // cell stays empty.
        if (!help.tables.empty() && help.tables[0].defaultIndex >= 0)
            shownDefault = shownOption(help.tables[0].options[help.tables[0].defaultIndex]);
        out << "<tr><td><a href=\"" << help.file << "\">" << escapeHtml(help.name)
            << "</a></td><td>" << textToHtml(help.meaning) << "</td><td class=\"option\">"
            << escapeHtml(shownDefault) << "</td></tr>\n";
    }
    out << "</table>\n";
    // Only rules that concern more than one item appear here; single-item rules sit on the item
    // pages.
    const std::vector<std::string> rules = pageRules(profile, page);
    if (!rules.empty()) {
        out << "<h2>Rules of this page</h2>\n<ul>\n";
        for (const std::string& rule : rules) out << "<li>" << textToHtml(rule) << "</li>\n";
        out << "</ul>\n";
    }
    out << htmlFoot();
    return out.str();
}

// One HTML Help sitemap entry; the shown name is escaped, while the local file name is written as
// it stands.
std::string sitemapObject(const std::string& name, const std::string& local) {
    return "<LI> <OBJECT type=\"text/sitemap\">\n<param name=\"Name\" value=\"" + escapeHtml(name) +
           "\">\n<param name=\"Local\" value=\"" + local + "\">\n</OBJECT>\n";
}

// Writes the hand topics in order, and under "The five pages" nests each page topic with that
// page's items below it.
std::string tableOfContents(const std::vector<ItemHelp>& items) {
    std::ostringstream out;
    out << "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n<HTML>\n<HEAD>\n</HEAD>\n<BODY>\n"
           "<OBJECT type=\"text/site properties\">\n<param name=\"Window Styles\" "
           "value=\"0x800025\">\n</OBJECT>\n<UL>\n";
    for (const Topic& topic : handTopics()) {
        out << sitemapObject(topic.title, topic.file);
        // Only the pages topic gets children; every other topic stays a single entry.
        if (topic.file != "pages.htm") continue;
        out << "<UL>\n";
        for (int p = 0; p < panset::kPageCount; ++p) {
            const PageId page = static_cast<PageId>(p);
            out << sitemapObject("The " + pageName(page) + " page", pageTopicFile(page));
            out << "<UL>\n";
            for (const ItemHelp& help : items)
                if (help.page == page) out << sitemapObject(help.name, help.file);
            out << "</UL>\n";
        }
        out << "</UL>\n";
    }
    out << "</UL>\n</BODY>\n</HTML>\n";
    return out.str();
}

// Gathers each topic's title and keywords, a "<page> page" entry for each page and each item's
// name, then writes them sorted by keyword.
std::string indexFile(const std::vector<ItemHelp>& items) {
    // Keyword -> topics; a keyword named by several topics lists each.
    std::multimap<std::string, std::pair<std::string, std::string>> entries;
    for (const Topic& topic : handTopics()) {
        entries.emplace(topic.title, std::make_pair(topic.title, topic.file));
        for (const std::string& keyword : topic.keywords)
            entries.emplace(keyword, std::make_pair(topic.title, topic.file));
    }
    for (int p = 0; p < panset::kPageCount; ++p) {
        const PageId page = static_cast<PageId>(p);
        entries.emplace(pageName(page) + " page",
                        std::make_pair("The " + pageName(page) + " page", pageTopicFile(page)));
    }
    for (const ItemHelp& help : items)
        entries.emplace(help.name,
                        std::make_pair(help.name + " (" + help.pageName + ")", help.file));

    std::ostringstream out;
    out << "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n<HTML>\n<HEAD>\n</HEAD>\n<BODY>\n"
           "<UL>\n";
    // equal_range collects every entry with the same keyword, and jumping to range.second writes
    // that keyword once. For example, a keyword named by two topics yields one entry holding two
    // Name/Local pairs. Sorting is by byte value, so capitalised keywords come before lower-case
    // ones.
    for (auto it = entries.begin(); it != entries.end();) {
        auto range = entries.equal_range(it->first);
        out << "<LI> <OBJECT type=\"text/sitemap\">\n<param name=\"Name\" value=\""
            << escapeHtml(it->first) << "\">\n";
        for (auto entry = range.first; entry != range.second; ++entry) {
            out << "<param name=\"Name\" value=\"" << escapeHtml(entry->second.first)
                << "\">\n<param name=\"Local\" value=\"" << entry->second.second << "\">\n";
        }
        out << "</OBJECT>\n";
        it = range.second;
    }
    out << "</UL>\n</BODY>\n</HTML>\n";
    return out.str();
}

// The compiled file's name comes from profile.helpFile and the window title from dialogCaption;
// [FILES] lists `files` in the order given.
std::string projectFile(const ModelProfile& profile, const std::vector<std::string>& files) {
    std::ostringstream out;
    out << "[OPTIONS]\nCompatibility=1.1 or later\nCompiled file=" << profile.helpFile
        << "\nContents file=toc.hhc\nIndex file=index.hhk\nDefault topic=index.htm\n"
        << "Default Window=main\nDisplay compile progress=No\nFull-text search=Yes\n"
        << "Language=0x409 English (United States)\nTitle=" << profile.dialogCaption
        << " Help\n\n[WINDOWS]\nmain=\"" << profile.dialogCaption
        << " Help\",\"toc.hhc\",\"index.hhk\",\"index.htm\",\"index.htm\",,,,,0x2520,,0x3006,,,,,,,"
           ",0"
        << "\n\n[FILES]\n";
    for (const std::string& file : files) out << file << "\n";
    return out.str();
}

// Writes the hand topics, help.css, the page topics and the item pages, then the contents, the
// index and lastly the project file, so that the file list it carries is complete. The first
// failure returns 1, and files written before it remain.
int project(const ModelProfile& profile, const std::string& topicsDir, const std::string& outDir) {
    const std::vector<ItemHelp> items = itemHelp(profile);
    const TemplateValues values = templateValues(profile);
    std::vector<std::string> files;

    for (const Topic& topic : handTopics()) {
        bool ok = false;
        const std::string text = readFile(topicsDir + "/" + topic.file, ok);
        if (!ok) {
            std::fprintf(stderr, "panset_helpgen: no topic %s/%s\n", topicsDir.c_str(),
                         topic.file.c_str());
            return 1;
        }
        std::string error;
        const std::string filled = fillTemplate(text, values, error);
        if (!error.empty()) {
            std::fprintf(stderr, "panset_helpgen: %s: %s\n", topic.file.c_str(), error.c_str());
            return 1;
        }
        // Topic files in the topics folder hold only body content; the shared head and foot are
        // added here.
        if (!writeFile(outDir + "/" + topic.file, htmlHead(topic.title) + filled + htmlFoot()))
            return 1;
        files.push_back(topic.file);
    }
    bool ok = false;
    // help.css is copied unchanged; if it cannot be read, the run ends with 1, and only a failed
    // write prints a message.
    const std::string css = readFile(topicsDir + "/help.css", ok);
    if (!ok || !writeFile(outDir + "/help.css", css)) return 1;
    files.push_back("help.css");

    for (int p = 0; p < panset::kPageCount; ++p) {
        const PageId page = static_cast<PageId>(p);
        if (!writeFile(outDir + "/" + pageTopicFile(page), pageTopic(profile, page, items)))
            return 1;
        files.push_back(pageTopicFile(page));
    }
    for (const ItemHelp& help : items) {
        if (!writeFile(outDir + "/" + help.file, itemPage(profile, help))) return 1;
        files.push_back(help.file);
    }
    if (!writeFile(outDir + "/toc.hhc", tableOfContents(items))) return 1;
    if (!writeFile(outDir + "/index.hhk", indexFile(items))) return 1;
    if (!writeFile(outDir + "/project.hhp", projectFile(profile, files))) return 1;
    return 0;
}

// Quotes a value for the installer script: "$" becomes "$$" and a double quote becomes $\". For
// example, A"B$ is written as "A$\"B$$".
std::string nsisString(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '$') {
            out += "$$";
        } else if (c == '"') {
            out += "$\\\"";
        } else {
            out += c;
        }
    }
    return "\"" + out + "\"";
}

// A product name as a shortcut's file name: a "/" between two printers
// reads " and ", and what else no file name may hold becomes "-".
std::string shortcutName(const std::string& product) {
    std::string out;
    for (const char c : product) {
        // For example, "A/B" becomes "A and B".
        if (c == '/') {
            out += " and ";
        } else if (std::string("\\:*?\"<>|").find(c) != std::string::npos) {
            out += '-';
        } else {
            out += c;
        }
    }
    return out;
}

// Each line defines one name for the installer script, and every text value passes through
// nsisString.
std::string installerDefines(const ModelProfile& profile) {
    // Reads four numbers from the version block; FILE_VERSION is written without nsisString
    // because it holds only these numbers and dots.
    const int* v = profile.versionBlock.fileVersion;
    std::ostringstream out;
    out << "!define STEM " << nsisString(profile.programStem) << "\n"
        << "!define STEM_LOWER " << nsisString(profile.programStemLower) << "\n"
        << "!define PRODUCT " << nsisString(profile.versionBlock.comments) << "\n"
        << "!define SHORTCUT " << nsisString(shortcutName(profile.versionBlock.comments)) << "\n"
        << "!define VERSION " << nsisString(profile.versionBlock.fileVersionText) << "\n"
        << "!define FILE_VERSION \"" << v[0] << "." << v[1] << "." << v[2] << "." << v[3] << "\"\n"
        << "!define HELP_FILE " << nsisString(profile.helpFile) << "\n"
        << "!define EXECUTION_LEVEL "
        << (profile.elevation == "requireAdministrator" ? "admin" : "user") << "\n";
    // The older programs load a LAN library that is not part of this system.
    if (profile.lan.library == "nplink.dll")
        out << "!define LAN_LIBRARY " << nsisString(profile.lan.library) << "\n";
    return out.str();
}

}  // namespace

// Exit code 0 means done, 1 means a failed project run, and 2 means anything that matched no
// command.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The stem is looked up only when there are at least two arguments; when profileByStem gives
    // null, no command runs and the usage text follows.
    const ModelProfile* profile = args.size() >= 2 ? profileByStem(args[1]) : nullptr;
    // dump and nsis take exactly two arguments and write to stdout; project takes exactly four.
    if (args.size() == 2 && args[0] == "dump" && profile != nullptr) {
        std::fputs(catalogueDump(*profile).c_str(), stdout);
        return 0;
    }
    if (args.size() == 2 && args[0] == "nsis" && profile != nullptr) {
        std::fputs(installerDefines(*profile).c_str(), stdout);
        return 0;
    }
    if (args.size() == 4 && args[0] == "project" && profile != nullptr)
        return project(*profile, args[2], args[3]);
    std::fprintf(stderr,
                 "usage: panset_helpgen project <STEM> <topics folder> <output folder>\n"
                 "       panset_helpgen dump <STEM>\n"
                 "       panset_helpgen nsis <STEM>\n");
    return 2;
}
